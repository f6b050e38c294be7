/*
 * Checks bill numbers over a whole register in one pass and works out the extension for a new
 * year. Records without a number are left out of both the duplicates and the highest numbers.
 */
#include "rachunek/core/numeracja.h"

#include "data/leading_integer.h"

#include <QRegularExpression>

#include <map>

PrzegladNumerow
przejrzyjNumery(const std::function<void(const std::function<void(qint64, const TDokument &)> &)> &czytaj)
{
    PrzegladNumerow p;
    std::map<QString, PowtorzonyNumer> wszystkie; // by kind, extension and number, in that order
    czytaj([&](qint64 pozycja, const TDokument &d) {
        if (!maNumer(d))
            return;
        const QString rodzaj = kluczRodzaju(d.isKorekta(), d.rozszerzenie.text());
        qint64 &najwyzszy = p.najwyzsze[rodzaj];
        najwyzszy = std::max<qint64>(najwyzszy, leadingInteger(d.numerator.text()));
        // The line break keeps the two parts of the key apart. An entry just made has no
        // positions, which marks the first record of a number; that one gives the text shown.
        PowtorzonyNumer &n = wszystkie[rodzaj + u'\n' + kluczNumeru(d.numerator.text())];
        if (n.pozycje.empty()) {
            n.korekta = d.isKorekta();
            n.numer = numerDokumentu(d);
        }
        n.pozycje.push_back(pozycja);
    });
    for (auto &[klucz, n] : wszystkie) {
        if (n.pozycje.size() > 1)
            p.powtorzone.push_back(std::move(n));
    }
    return p;
}

QString rozszerzenieNowegoRoku(const QString &rozszerzenie, bool korekta, const QDate &dzisiaj)
{
    static const QRegularExpression rok(QStringLiteral("^[0-9]{4}$"));
    const QString przedrostek = korekta ? QStringLiteral("K/") : QString();
    if (!dzisiaj.isValid() || !rozszerzenie.startsWith(przedrostek))
        return QString();
    const QString liczba = rozszerzenie.mid(przedrostek.size());
    // An extension of this year or a later one is left alone: in 2026 "2025" is replaced, "2026"
    // and "2027" are not.
    if (!rok.match(liczba).hasMatch() || liczba.toInt() >= dzisiaj.year())
        return QString();
    return przedrostek + QString::number(dzisiaj.year());
}
