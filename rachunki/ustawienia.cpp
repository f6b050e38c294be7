// "firma": the seller data, shown or changed field by field.

#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/pola.h"
#include "rachunki/katalogi.h"
#include "rachunki/pole.h"
#include "rachunki/polecenia.h"

#include <algorithm>

namespace {

QStringList nazwyPol()
{
    QStringList nazwy;
    TFirma f{};
    pola(f, [&](const char *nazwa, auto &) { nazwy << QString::fromLatin1(nazwa); });
    return nazwy;
}

} // namespace

int firma(const QStringList &argumenty, Console &k)
{
    const QStringList nazwy = nazwyPol();
    const Arguments opcje = parseArguments(argumenty, QStringList(nazwy) << QStringLiteral("katalog"), {});
    requireWords(opcje, 0, QStringLiteral("firma [--sprzedawca1 TEKST] ... [--konto TEKST]"));
    const Katalogi kat = katalogi(opcje);
    const QString plik = kat.plik(pliki::firma);

    QStringList uwagi;
    const auto wpisz = [&](TFirma &f) {
        uwagi.clear();
        pola(f, [&](const char *nazwa, auto &pole) {
            const QString opcja = QString::fromLatin1(nazwa);
            if (!opcje.has(opcja))
                return;
            bool blad = false;
            const QString strata = wpiszPole(pole, nazwa, opcje.option(opcja), true, blad);
            if (!strata.isEmpty())
                uwagi << strata + u"; zapisano przycięte.";
        });
    };
    const bool zmiana = std::any_of(nazwy.cbegin(), nazwy.cend(), [&](const QString &n) { return opcje.has(n); });
    // The fields given are written onto the file as it is under its lock, so
    // that another workstation's change of other fields stays.
    const TFirma f = namingFile(plik, [&] {
        return zmiana ? changeRecordFile<TFirma>(plik, wpisz) : readOrEmpty<TFirma>(plik);
    });
    for (const QString &uwaga : uwagi)
        k.warn(uwaga);

    pola(f, [&](const char *nazwa, const auto &pole) {
        k.out << QString::fromLatin1(nazwa).leftJustified(16) << pole.text() << Qt::endl;
    });
    return 0;
}
