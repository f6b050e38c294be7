/*
 * Splits a command's argument list into words and options in one pass, and checks the number of
 * words afterwards. An option's name must match the caller's lists exactly, with dashes and
 * underscores kept distinct. Unknown options and missing values end the pass with a Notice.
 */
#include "rachunki/argumenty.h"

#include "data/notice.h"

Argumenty rozbierz(const QStringList &argumenty, const QStringList &zWartoscia, const QStringList &przelaczniki)
{
    Argumenty wynik;
    bool opcjeSkonczone = false;
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        const QString &arg = argumenty[i];
        if (opcjeSkonczone || !arg.startsWith(u"--")) {
            wynik.slowa << arg;
            continue;
        }
        if (arg == u"--") {
            opcjeSkonczone = true;
            continue;
        }
        const qsizetype rowna = arg.indexOf(u'=');
        // In "--rok=2026" the "=" is at 5, so three characters from position 2 give "rok"; without
        // "=", -1 takes the rest.
        const QString nazwa = arg.mid(2, rowna < 0 ? -1 : rowna - 2);
        if (zWartoscia.contains(nazwa)) {
            if (rowna >= 0)
                wynik.opcje[nazwa] = arg.mid(rowna + 1);
            else if (i + 1 < argumenty.size())
                wynik.opcje[nazwa] = argumenty[++i];
            else
                throw Notice(u"Opcja --" + nazwa + u" wymaga wartości.");
        } else if (przelaczniki.contains(nazwa) && rowna < 0) {
            wynik.opcje[nazwa] = QString();
        } else {
            throw Notice(u"Nieznana opcja " + arg + u". Pomoc: rachunki --help");
        }
    }
    return wynik;
}

void wymagajSlow(const Argumenty &a, qsizetype ile, const QString &uzycie)
{
    if (a.slowa.size() != ile)
        throw Notice(u"Użycie: rachunki " + uzycie);
}
