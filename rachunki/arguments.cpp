/*
 * Splits a command's raw argument list into positional words and named options, then helps the
 * commands check them. parseArguments walks the list once from left to right and fills an
 * Arguments; requireWords and dateOption work on that finished result. Bad input leaves as a
 * Notice with Polish text, so a caller gets a usable result or an exception.
 */
#include "rachunki/arguments.h"

#include "data/notice.h"

Arguments parseArguments(const QStringList &argumenty, const QStringList &zWartoscia, const QStringList &przelaczniki)
{
    Arguments wynik;
    bool opcjeSkonczone = false;
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        const QString &arg = argumenty[i];
        // "-V" is an option no command has; "-5" may be a word.
        if (!opcjeSkonczone && arg.size() > 1 && arg[0] == u'-' && arg[1] != u'-' && !arg[1].isDigit())
            throw Notice(u"Nieznana opcja " + arg + u". Pomoc: rachunki --help");
        // A lone "-" and "-5" arrive here as words, and after "--" so does a text like "--pdf".
        if (opcjeSkonczone || !arg.startsWith(u"--")) {
            wynik.words << arg;
            continue;
        }
        if (arg == u"--") {
            opcjeSkonczone = true;
            continue;
        }
        const qsizetype rowna = arg.indexOf(u'=');
        // "--nip-sprzedawcy" is "--nip_sprzedawcy", as people type it.
        const QString nazwa = arg.mid(2, rowna < 0 ? -1 : rowna - 2).replace(u'-', u'_');
        if (zWartoscia.contains(nazwa)) {
            // Only the first "=" splits, so "--pdf=a=b" gives "a=b". Without "=", the next
            // argument is taken whatever it looks like, and ++i keeps the loop from reading it
            // again. A repeated option keeps its last value.
            if (rowna >= 0)
                wynik.options[nazwa] = arg.mid(rowna + 1);
            else if (i + 1 < argumenty.size())
                wynik.options[nazwa] = argumenty[++i];
            else
                throw Notice(u"Opcja --" + nazwa + u" wymaga wartości.");
        } else if (przelaczniki.contains(nazwa) && rowna < 0) {
            // The key alone marks the switch as given, so callers must ask has(), not look at the
            // value.
            wynik.options[nazwa] = QString();
        } else {
            throw Notice(u"Nieznana opcja " + arg + u". Pomoc: rachunki --help");
        }
    }
    return wynik;
}

void requireWords(const Arguments &a, qsizetype ile, const QString &uzycie)
{
    if (a.words.size() != ile)
        throw Notice(u"Użycie: rachunki " + uzycie);
}

QDate dateOption(const Arguments &a, const QString &name, const QDate &domyslna)
{
    if (!a.has(name))
        return domyslna;
    const QDate data = QDate::fromString(a.option(name), QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid())
        throw Notice(QStringLiteral("Datę podaje się jako RRRR-MM-DD, np. 2026-12-17, nie „%1”.").arg(a.option(name)));
    return data;
}
