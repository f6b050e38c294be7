// "firma": the seller data, shown or changed field by field.

#include "katalogi.h"
#include "one_record_file.h"
#include "pola.h"
#include "pole.h"
#include "polecenia.h"

namespace {

// The option names come from the same pola() walk that reads and shows the fields, over a zeroed
// record whose values are ignored, so options and fields cannot drift apart.
QStringList nazwyPol()
{
    QStringList nazwy;
    TFirma f{};
    pola(f, [&](const char *nazwa, auto &) { nazwy << QString::fromLatin1(nazwa); });
    return nazwy;
}

} // namespace

int firma(const QStringList &argumenty, Konsola &k)
{
    const Argumenty opcje = rozbierz(argumenty, nazwyPol() << QStringLiteral("katalog"), {});
    wymagajSlow(opcje, 0, QStringLiteral("firma [--sprzedawca1 TEKST] ... [--konto TEKST]"));
    const Katalogi kat = katalogi(opcje);
    const QString plik = kat.plik(plikFirmy);

    TFirma f = wPliku(plik, [&] { return readOrEmpty<TFirma>(plik); });
    bool zmiana = false;
    pola(f, [&](const char *nazwa, auto &pole) {
        const QString opcja = QString::fromLatin1(nazwa);
        if (!opcje.ma(opcja))
            return;
        bool blad = false;
        // A non-empty result says what was lost by cutting. It is only a warning: the shortened
        // text stays in `f` and is written below.
        const QString strata = wpiszPole(pole, nazwa, opcje.opcja(opcja), true, blad);
        if (!strata.isEmpty())
            k.uwaga(strata + u"; zapisano przycięte.");
        zmiana = true;
    });
    // Without a field option the file is not written, and the command just shows the data.
    if (zmiana)
        wPliku(plik, [&] { writeRecordFile(plik, f); });

    // Shown from `f` after the write, so cut texts appear as they were stored.
    pola(f, [&](const char *nazwa, const auto &pole) {
        k.out << QString::fromLatin1(nazwa).leftJustified(16) << pole.text() << Qt::endl;
    });
    return 0;
}
