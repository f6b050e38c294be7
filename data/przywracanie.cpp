/*
 * Picks the way back by the kind of file: entries are merged in, anything else is overwritten
 * whole.
 */
#include "data/przywracanie.h"

#include "data/one_record_file.h"
#include "data/plik_wpisow.h"

void przywrocZmiane(const dziennikPlikow::Wersja &w)
{
    if (plikWpisow::jestPlikiemWpisow(w.plik))
        plikWpisow::przywroc(w.plik);
    else
        writeRecordFile(w.plik, w.tresc.constData(), w.tresc.size());
}
