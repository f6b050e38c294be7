// "kopia" and "odtworz": the whole data folder as one compressed tar archive,
// and back.

#include "data/atomic_file_writer.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "data/shared_lock.h"
#include "data/siec.h"
#include "rachunki/katalogi.h"
#include "rachunki/liczebnik.h"
#include "rachunki/polecenia.h"
#include "rachunki/tar_archive.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The files to keep: everything below the root but the locks and the
// temporary files of writers that are still busy or were killed.
QStringList plikiDanych(const QString &root)
{
    QStringList pliki;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString nazwa = QDir(root).relativeFilePath(info.filePath());
        const QStringList czesci = nazwa.split(u'/');
        if (std::any_of(czesci.cbegin(), czesci.cend(), SharedLock::isLockName)
            || (info.isFile() && isTemporaryFileName(info.fileName())))
            continue;
        if (info.isFile() || info.isDir())
            pliki << nazwa;
    }
    pliki.sort();
    return pliki;
}

} // namespace

int kopia(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s}, {});
    requireWords(a, 1, u"kopia CEL"_s);
    const Katalogi kat = katalogi(a);
    const QString cel = QDir::cleanPath(QDir::current().absoluteFilePath(a.words[0]));
    if (!QFileInfo(cel).isDir())
        throw Notice(u"Nie ma katalogu "_s + QDir::toNativeSeparators(cel) + u" na kopię.");
    const QString root = QFileInfo(kat.dane).canonicalFilePath();
    if (QString(QFileInfo(cel).canonicalFilePath() + u'/').startsWith(QString(root + u'/')))
        throw Notice(u"Kopię zapisz poza katalogiem danych "_s + QDir::toNativeSeparators(root) + u'.');
    const QString archiwum = QDir(cel).filePath(u"kopia-rachunki-"_s
                                                + QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss"_s)
                                                + u".tar.gz");

    // No workstation changes the register while it is copied; every other
    // file is replaced whole by a rename, so each is read either old or new.
    const QString plikRejestru = kat.plik(pliki::rejestr);
    std::optional<rejestr::Lock> lock;
    if (QFileInfo(QFileInfo(plikRejestru).absolutePath()).isDir())
        lock.emplace(plikRejestru);

    const QStringList pliki = plikiDanych(root);
    namingFile(archiwum, [&] { writeTarGz(archiwum, root, pliki); });
    k.out << "Zapisano kopię katalogu danych ("
          << liczebnik(pliki.size(), u"plik lub katalog"_s, u"pliki i katalogi"_s, u"plików i katalogów"_s) << "): "
          << QDir::toNativeSeparators(archiwum) << Qt::endl;
    return 0;
}

int odtworz(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {}, {});
    requireWords(a, 2, u"odtworz ARCHIWUM KATALOG"_s);
    const QString archiwum = QDir::current().absoluteFilePath(a.words[0]);
    const QString katalog = QDir::cleanPath(QDir::current().absoluteFilePath(a.words[1]));
    const QFileInfo info(katalog);
    if (info.exists() && (!info.isDir() || !QDir(katalog).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)))
        throw Notice(u"Katalog "_s + QDir::toNativeSeparators(katalog)
                     + u" nie jest pusty. Kopię odtwarza się do nowego albo pustego katalogu.");
    const QString nadrzedny = info.absolutePath();
    if (!QDir().mkpath(nadrzedny))
        throw Notice(u"Nie udało się utworzyć katalogu "_s + QDir::toNativeSeparators(nadrzedny) + u'.');

    // Unpacked aside and renamed into place: a broken archive leaves nothing.
    QTemporaryDir roboczy(QDir(nadrzedny).filePath(u".odtwarzanie-XXXXXX"_s));
    if (!roboczy.isValid())
        throw Notice(u"Nie udało się utworzyć katalogu w "_s + QDir::toNativeSeparators(nadrzedny) + u'.');
    extractTarGz(archiwum, roboczy.path());
    if (info.exists())
        QDir().rmdir(katalog);
    if (!QDir().rename(roboczy.path(), katalog))
        throw Notice(u"Nie udało się utworzyć katalogu "_s + QDir::toNativeSeparators(katalog) + u'.');
    roboczy.setAutoRemove(false);
    k.out << "Odtworzono kopię w " << QDir::toNativeSeparators(katalog) << Qt::endl;

    // The pointer file came from the original folder and may still send the
    // programs there.
    Arguments start;
    start.options[u"katalog"_s] = katalog;
    const Katalogi kat = katalogi(start);
    if (QDir(kat.dane) != QDir(katalog))
        k.warn(u"Admini"_s + QDir::separator() + u"siec.dat wskazuje katalog danych "
                + QDir::toNativeSeparators(kat.dane) + u", więc programy uruchomione w odtworzonym katalogu użyją tamtego. "
                + u"Aby pracowały na odtworzonych danych, usuń ten plik: programy utworzą go na nowo.");
    return 0;
}
