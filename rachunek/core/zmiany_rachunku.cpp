/*
 * Builds the record a save stores and deletes a stored bill, leaving the file to the rejestr
 * functions.
 */
#include "rachunek/core/zmiany_rachunku.h"

#include "data/notice.h"
#include "rachunek/core/wystawienie.h"

TDokument rekordZFormularza(TDokument d, Formularz f, bool korekta, const QString &dotyczy, const QString &dzisiaj)
{
    // Must come before the copy into `d`, which takes the cells and payment term as prepared here.
    przygotujDoZapisu(f, dzisiaj);
    formularzDoDokumentu(f, dotyczy, korekta, d);
    return d;
}

bool moznaUsunac(const QString &rejestr)
{
    return rejestr::liczbaWpisow(rejestr) > 1;
}

void usunRachunek(const QString &sciezka, qint64 pozycja, const TDokument &pokazany)
{
    if (!moznaUsunac(sciezka))
        throw Notice(QStringLiteral("Nie można usunąć ostatniego wpisu"));
    rejestr::usun(sciezka, pozycja, pokazany);
}
