/*
 * Works out what a Windows-1250 field of limited length would lose of a text, and words it for the
 * user. The foreign characters and the excess length are checked separately, so one answer can
 * name both.
 */
#include "data/pole_tekstowe.h"

#include "data/liczebnik.h"
#include "data/windows1250.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

QString strataPola(const QString &tekst, int pojemnosc)
{
    QStringList straty;
    // Stored composed: "e" with a combining accent is the one character "é".
    const QString zlozony = tekst.normalized(QString::NormalizationForm_C);
    if (!fitsWindows1250(zlozony)) {
        QString obce;
        for (qsizetype i = 0; i < zlozony.size();) {
            // A surrogate pair is taken as one character, so that it is named whole and not as two
            // halves; a lone surrogate goes by itself.
            const qsizetype dlugosc = zlozony[i].isHighSurrogate() && i + 1 < zlozony.size() ? 2 : 1;
            const QString znak = zlozony.mid(i, dlugosc);
            if (!fitsWindows1250(znak) && !obce.contains(znak))
                obce += znak;
            i += dlugosc;
        }
        straty << u"zawiera znaki spoza strony kodowej Windows-1250 („" + obce + u"”)";
    }
    // Measured on the composed, converted text: "e" with a combining accent counts as 1, not 2.
    const qsizetype dlugosc = toWindows1250(zlozony).size();
    if (dlugosc > pojemnosc)
        straty << u"ma " + liczebnik(dlugosc, u"znak"_s, u"znaki"_s, u"znaków"_s) + u", a mieści "
                + QString::number(pojemnosc);
    return straty.join(u", ");
}

QString powodNiedopasowania(const QString &tekst, int pojemnosc)
{
    const QString strata = strataPola(tekst, pojemnosc);
    return strata.isEmpty() ? QString() : QStringLiteral("Tekst się nie mieści: ") + strata + u'.';
}
