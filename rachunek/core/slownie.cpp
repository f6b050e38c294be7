/*
 * Spells numbers and amounts in Polish words for a bill. KwotaSlownie splits the figures
 * formatMoney gives into złote and grosze, slowoWaluty picks the form of the currency word, and
 * Slownie spells the number in front of it. For that Slownie cuts the number into groups of
 * digits, which slowaGrupy spells from the digit tables.
 */
#include "rachunek/core/slownie.h"

#include "rachunek/core/kwoty.h"

#include <QStringView>

#include <cmath>

namespace {

const char16_t *const jednosci[10] = {u"",     u"jeden", u"dwa",    u"trzy",  u"cztery",
                                      u"pięć", u"sześć", u"siedem", u"osiem", u"dziewięć"};
// The stem a unit word takes before "naście".
const char16_t *const rdzenie[10] = {u"",     u"jede", u"dwa",    u"trzy",  u"czter",
                                     u"pięt", u"szes", u"siedem", u"osiem", u"dziewięt"};
const char16_t *const dziesiatki[10] = {u"",
                                        u"",
                                        u"dwadzieścia ",
                                        u"trzydzieści ",
                                        u"czterdzieści ",
                                        u"pięćdziesiąt ",
                                        u"sześćdziesiąt ",
                                        u"siedemdziesiąt ",
                                        u"osiemdziesiąt ",
                                        u"dziewięćdziesiąt "};
const char16_t *const setki[10] = {u"",         u"sto ",      u"dwieście ",  u"trzysta ",  u"czterysta ",
                                   u"pięćset ", u"sześćset ", u"siedemset ", u"osiemset ", u"dziewięćset "};

struct Grupa
{
    int first;
    int last; // positions in the 11-character field, counted from 0
    const char16_t *pojedyncza;
    const char16_t *mnoga;
};

// The positions add up to the 11 of the field, and a signed 32-bit number has at most ten digits.
// The last group has no scale word, which its null pointers tell Slownie.
const Grupa grupy[4] = {
    {0, 1, u" miliard ", u" miliardów "},
    {2, 4, u" milion ", u" milionów "},
    {5, 7, u" tysiąc ", u" tysięcy "},
    {8, 10, nullptr, nullptr},
};

// Takes one to three digits without blanks and works from the last one back. For "215" it starts
// with "pięć", replaces that by "piętnaście" on seeing the 1, and puts "dwieście " in front. "000"
// gives an empty text.
QString slowaGrupy(QStringView d)
{
    const int n = d.size();
    const int ostatnia = d[n - 1].digitValue();
    QString w = QString::fromUtf16(jednosci[ostatnia]);
    if (n >= 2) {
        const int przedostatnia = d[n - 2].digitValue();
        if (przedostatnia == 1) {
            w = ostatnia == 0 ? QStringLiteral("dziesięć") : QString::fromUtf16(rdzenie[ostatnia]) + u"naście";
        } else if (przedostatnia >= 2) {
            w.prepend(QString::fromUtf16(dziesiatki[przedostatnia]));
        }
    }
    if (n == 3)
        w.prepend(QString::fromUtf16(setki[d[0].digitValue()]));
    return w;
}

QString slowoWaluty(qint32 value, const char16_t *one, const char16_t *few, const char16_t *many)
{
    if (value <= 0)
        return QString();
    const char16_t *word = value == 1 ? one : value <= 4 ? few : many;
    return Slownie(value, QString::fromUtf16(word));
}

} // namespace

QString Slownie(qint32 n, const QString &word)
{
    switch (n) {
    case 10:
        return u"dziesięć " + word;
    case 100:
        return u"sto " + word;
    case 1000:
        return u"tysiąc " + word;
    case 10000:
        return u"dziesięćtysiecy " + word;
    case 100000:
        return u"stotysiecy " + word;
    default:
        break;
    }

    // 1234 becomes seven blanks and its digits, so the thousands group reads "1" and the last
    // group "234".
    const QString field = QString::number(n).rightJustified(11, u' ');
    QString result;
    for (const Grupa &g : grupy) {
        const QString digits = QStringView(field).mid(g.first, g.last - g.first + 1).trimmed().toString();
        if (digits.isEmpty())
            continue;
        // Only a group of exactly 1 takes the singular: 21 is "dwadzieścia jeden" and gets the
        // other form. A group of zeros, as the thousands of 1000005, has no words and so gets no
        // scale word.
        const QString w = slowaGrupy(digits);
        if (!g.pojedyncza)
            result += w;
        else if (w == u"jeden")
            result += w + QStringView(g.pojedyncza);
        else if (!w.isEmpty())
            result += w + QStringView(g.mnoga);
    }
    return result + u' ' + word;
}

KwotaSlowami KwotaSlownie(double amount)
{
    // The złote and grosze of the amount as the figures show it, rounded to
    // grosze the same way, so that the words never state another amount
    // (9.999 is "10.00" and ten złote, never nine złote and a hundred grosze).
    if (!std::isfinite(amount))
        return {};
    const QString figures = formatMoney(amount, 0);
    const qsizetype point = figures.indexOf(u'.');
    bool ok = false;
    const qint64 whole = figures.left(point).toLongLong(&ok);
    // The whole part must fit the signed 32-bit range; beyond it there are no words.
    if (!ok || whole > 2147483647)
        return {};
    // A negative whole part gets no words, so raising it to the lowest 32-bit value loses nothing
    // and keeps the cast in range.
    const auto zlote = static_cast<qint32>(std::max<qint64>(whole, -2147483648LL));
    // The sign is read from the text, since "-0.50" has a whole part of 0 and would otherwise be
    // spelt as fifty grosze.
    const qint32 grosze = figures.mid(point + 1).toInt() * (figures.startsWith(u'-') ? -1 : 1);
    return {slowoWaluty(zlote, u"złoty", u"złote", u"złotych"), slowoWaluty(grosze, u"grosz", u"grosze", u"groszy")};
}
