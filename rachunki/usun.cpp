// "usun": a stored bill deleted, as the bill window's "Usuń" deletes it.

#include "data/pliki.h"
#include "rachunek/core/zmiany_rachunku.h"
#include "rachunki/console.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"
#include "rachunki/wskazany.h"

using namespace Qt::Literals::StringLiterals;

int usun(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"numer"_s}, {});
    requireWords(a, a.has(u"numer"_s) ? 0 : 1, u"usun POZYCJA|--numer NUMER"_s);
    const Katalogi kat = katalogi(a);
    const WskazanyRachunek w = wskazanyRachunek(a, kat);
    const QString plik = kat.plik(pliki::rejestr);
    // Deleted only if the register still holds at the position the bill
    // just read: a bill another workstation wrote meanwhile stays.
    namingFile(plik, [&] { usunRachunek(plik, w.pozycja, w.dokument); });
    k.out << "Usunięto rachunek " << numerDokumentu(w.dokument) << " z pozycji " << w.pozycja << '.' << Qt::endl;
    return 0;
}
