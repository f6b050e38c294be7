#include "rachunek/core/numeracja.h"

#include "data/leading_integer.h"
#include "data/rejestr.h"

#include <QRegularExpression>

#include <map>

namespace {

bool tylkoCyfry(const QString &tekst)
{
    return !tekst.isEmpty()
        && std::all_of(tekst.cbegin(), tekst.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A record is a bill with a number when it is of one of the two kinds; the
// start of the pad is none.
bool maNumer(const TDokument &d)
{
    return (d.isZwykly() || d.isKorekta()) && !isStartOfPad(d);
}

} // namespace

QString kluczNumeru(const QString &numer)
{
    const QString t = numer.trimmed();
    if (!tylkoCyfry(t))
        return t;
    qsizetype zera = 0;
    while (zera < t.size() - 1 && t[zera] == u'0')
        ++zera;
    return t.mid(zera);
}

void Numeracja::dodaj(const QString &numer)
{
    uzyte.insert(kluczNumeru(numer));
    najwyzszy = std::max<qint64>(najwyzszy, leadingInteger(numer));
}

Numeracja numeracja(const rejestr::Lock &lock, const QString &plik, bool korekta, const QString &rozszerzenie)
{
    Numeracja n;
    const QString ext = rozszerzenie.trimmed();
    rejestr::czytajWszystkie(lock, plik, [&](qint64, const TDokument &d) {
        if (!maNumer(d) || d.isKorekta() != korekta || d.rozszerzenie.text().trimmed() != ext)
            return;
        n.dodaj(d.numerator.text());
    });
    return n;
}

QString PrzegladNumerow::klucz(bool korekta, const QString &rozszerzenie)
{
    return (korekta ? QStringLiteral("K/") : QStringLiteral("F/")) + rozszerzenie.trimmed();
}

PrzegladNumerow
przejrzyjNumery(const std::function<void(const std::function<void(qint64, const TDokument &)> &)> &czytaj)
{
    PrzegladNumerow p;
    std::map<QString, PowtorzonyNumer> wszystkie; // by kind, extension and number, in that order
    czytaj([&](qint64 pozycja, const TDokument &d) {
        if (!maNumer(d))
            return;
        const QString rodzaj = PrzegladNumerow::klucz(d.isKorekta(), d.rozszerzenie.text());
        qint64 &najwyzszy = p.najwyzsze[rodzaj];
        najwyzszy = std::max<qint64>(najwyzszy, leadingInteger(d.numerator.text()));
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
    if (!rok.match(liczba).hasMatch() || liczba.toInt() >= dzisiaj.year())
        return QString();
    return przedrostek + QString::number(dzisiaj.year());
}
