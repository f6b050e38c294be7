// "zaloz": a new data folder with the four folders the programs never create.

#include "data/data_path.h"
#include "data/pliki.h"
#include "rachunki/polecenia.h"

#include <QDir>
#include <QFileInfo>

int zaloz(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {}, {});
    requireWords(a, 1, QStringLiteral("zaloz KATALOG"));
    const QString katalog = QDir::cleanPath(QDir::current().absoluteFilePath(a.words[0]));
    if (QFileInfo(katalog).exists() && !QFileInfo(katalog).isDir())
        throw Notice(QDir::toNativeSeparators(katalog) + u" nie jest katalogiem.");
    for (const QString &nazwa : pliki::foldery) {
        // An existing folder of another spelling ("ADMINI") serves as it is.
        const QString folder = dataPath(katalog, nazwa);
        if (!QDir().mkpath(folder))
            throw Notice(u"Nie udało się utworzyć katalogu " + QDir::toNativeSeparators(folder) + u'.');
    }
    k.out << "Katalog danych gotowy: " << QDir::toNativeSeparators(katalog) << Qt::endl;
    return 0;
}
