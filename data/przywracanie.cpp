#include "data/przywracanie.h"

#include "data/one_record_file.h"
#include "data/zaplaty.h"

void przywrocZmiane(const dziennikPlikow::Wersja &w)
{
    if (zaplaty::toPlikZaplat(w.plik))
        zaplaty::przywroc(w.plik);
    else
        writeRecordFile(w.plik, w.tresc.constData(), w.tresc.size());
}
