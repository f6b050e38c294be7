// "zaloz": a new data folder ready for the first bill.

#include "data/nowy_katalog_danych.h"
#include "data/pole_tekstowe.h"
#include "rachunki/polecenia.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

int zaloz(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"miejscowosc"_s, u"podpis"_s}, {});
    requireWords(a, 1, u"zaloz KATALOG [--miejscowosc TEKST] [--podpis TEKST]"_s);
    // Made absolute against the current folder, then tidied: "../dane/" given in /srv/a becomes
    // /srv/dane.
    const QString katalog = QDir::cleanPath(QDir::current().absoluteFilePath(a.words[0]));
    // The limits come from the record's own fields, so they follow a change of their size. A text
    // too long only draws a warning, and the folder is still created.
    for (const auto &[opcja, pojemnosc] : {std::pair{u"miejscowosc"_s, decltype(TRachunekParam::miejscowosc)::capacity},
                                           std::pair{u"podpis"_s, decltype(TRachunekParam::podpis)::capacity}}) {
        if (const QString strata = strataPola(a.option(opcja), pojemnosc); !strata.isEmpty())
            k.warn(u"pole "_s + opcja + u' ' + strata + u"; zapisano przycięte.");
    }
    // The texts go on as given; the shortening the warning speaks of is not done here.
    zalozKatalogDanych(katalog, {a.option(u"miejscowosc"_s), a.option(u"podpis"_s)}, QDate::currentDate());
    k.out << "Katalog danych gotowy: " << QDir::toNativeSeparators(katalog) << Qt::endl;
    return 0;
}
