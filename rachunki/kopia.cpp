// "kopia" and "odtworz": the whole data folder as one compressed tar archive,
// and back.

#include "data/atomic_file_writer.h"
#include "data/data_path.h"
#include "data/dokument.h"
#include "data/katalog_danych.h"
#include "data/liczebnik.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "data/shared_lock.h"
#include "data/siec.h"
#include "data/temporary_files.h"
#include "data/zmiany_rejestru.h"
#include "rachunki/katalogi.h"
#include "rachunki/kopia_codzienna.h"
#include "rachunki/polecenia.h"
#include "rachunki/tar_archive.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The files to keep: everything below the root but the locks, the temporary
// files of writers that are still busy or were killed, and the register's
// name (a restored register is another).
std::vector<FileEntry> plikiDanych(const QString &root)
{
    return listFiles(root, [](const QString &nazwa) {
        return SharedLock::isLockName(nazwa) || temporaryFile(nazwa) || rejestr::plikTozsamosci(nazwa);
    });
}

// The pointer file of a copy unpacked at `rozpakowany` came from the
// original folder and would send the programs there, to the live data: it
// points at the copy's final place `katalog` now (or, where the field cannot
// hold that path, makes the folder the programs start in the data root).
// Returns the folder it pointed at, empty when it pointed at the copy already.
QString wskazNaKopie(const QString &rozpakowany, const QString &katalog)
{
    const QString wskaznik = dataPath(rozpakowany, pliki::siec);
    if (!fileExists(wskaznik))
        return QString();
    TSiec siec{};
    namingFile(wskaznik, [&] { readRecordFile(wskaznik, siec); });
    const QString wczesniej = katalogWskazany(siec, rozpakowany);
    if (QDir(wczesniej) == QDir(rozpakowany))
        return QString();
    wskazNa(siec, katalog);
    namingFile(wskaznik, [&] { writeRecordFile(wskaznik, siec); });
    return wczesniej;
}

} // namespace

QString zapiszKopie(const Katalogi &kat, const QString &cel, qint64 *ilePlikow, qint64 *ileRachunkow)
{
    if (!QFileInfo(cel).isDir())
        throw Notice(u"Nie ma katalogu "_s + QDir::toNativeSeparators(cel) + u" na kopię.");
    const QString root = QFileInfo(kat.dane).canonicalFilePath();
    if (QString(QFileInfo(cel).canonicalFilePath() + u'/').startsWith(QString(root + u'/')))
        throw Notice(u"Kopię zapisz poza katalogiem danych "_s + QDir::toNativeSeparators(root) + u'.');
    const QString archiwum = QDir(cel).filePath(
        u"kopia-rachunki-"_s + QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss"_s) + u".tar.gz");

    // No workstation changes the register while it is copied; every other
    // file is replaced whole by a rename, so each is read either old or new.
    const QString plikRejestru = kat.plik(pliki::rejestr);
    std::optional<rejestr::Lock> lock;
    if (QFileInfo(QFileInfo(plikRejestru).absolutePath()).isDir())
        lock.emplace(plikRejestru);

    removeAbandoned(cel, [](const QString &nazwa) { return nazwa.startsWith(u"kopia-rachunki-"); });
    // The data folder itself first, so that a restore gives it its rights.
    std::vector<FileEntry> pliki{{QByteArrayLiteral("."), {}}};
    if (::stat(QFile::encodeName(root).constData(), &pliki.front().st) != 0)
        throw Notice(QDir::toNativeSeparators(root) + u": "_s + describeError(IoError::fromErrno(errno, root)));
    const std::vector<FileEntry> ponizej = plikiDanych(root);
    pliki.insert(pliki.end(), ponizej.begin(), ponizej.end());
    writeTarGz(archiwum, root, pliki);
    if (ilePlikow)
        *ilePlikow = qint64(pliki.size());
    // Under the lock: the register copied, without the start of the pad.
    if (ileRachunkow)
        *ileRachunkow = std::max<qint64>(0, QFileInfo(plikRejestru).size() / qint64(sizeof(TDokument)) - 1);
    return archiwum;
}

int kopia(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"do"_s}, {u"automatyczna"_s});
    if (a.has(u"automatyczna"_s)) {
        requireWords(a, 0, u"kopia --automatyczna [--do KATALOG]"_s);
        return kopiaCodzienna(katalogi(a), a.has(u"do"_s) ? QDir::current().absoluteFilePath(a.option(u"do"_s)) : QString(), k);
    }
    requireWords(a, 1, u"kopia CEL | kopia --automatyczna [--do KATALOG]"_s);
    if (a.has(u"do"_s))
        throw Notice(u"Użycie: rachunki kopia CEL | kopia --automatyczna [--do KATALOG]"_s);
    qint64 ile = 0;
    const QString archiwum = zapiszKopie(katalogi(a), QDir::cleanPath(QDir::current().absoluteFilePath(a.words[0])), &ile);
    k.out << "Zapisano kopię katalogu danych ("
          << liczebnik(ile, u"plik lub katalog"_s, u"pliki i katalogi"_s, u"plików i katalogów"_s)
          << ", odczytana i sprawdzona): " << QDir::toNativeSeparators(archiwum) << Qt::endl;
    return 0;
}

int odtworz(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {}, {});
    requireWords(a, 2, u"odtworz ARCHIWUM KATALOG"_s);
    const QString archiwum = QDir::current().absoluteFilePath(a.words[0]);
    const QString katalog = QDir::cleanPath(QDir::current().absoluteFilePath(a.words[1]));
    const QFileInfo info(katalog);
    if (info.exists()
        && (!info.isDir()
            || !QDir(katalog).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)))
        throw Notice(u"Katalog "_s + QDir::toNativeSeparators(katalog)
                     + u" nie jest pusty. Kopię odtwarza się do nowego albo pustego katalogu.");
    const QString nadrzedny = info.absolutePath();
    if (!QDir().mkpath(nadrzedny))
        throw Notice(u"Nie udało się utworzyć katalogu "_s + QDir::toNativeSeparators(nadrzedny) + u'.');

    // Unpacked aside and renamed into place: a broken archive, or a disk
    // too small for it, leaves nothing. A folder left by a killed restore
    // into the same place goes first.
    const QByteArray cel = QFile::encodeName(katalog);
    removeAbandoned(nadrzedny, [&](const QString &nazwa) { return nazwa == info.fileName(); });
    const QByteArray roboczy = temporaryPath(QFile::encodeName(nadrzedny), QFile::encodeName(info.fileName()));
    if (::mkdir(roboczy.constData(), 0777) != 0)
        throw Notice(u"Nie udało się utworzyć katalogu w "_s + QDir::toNativeSeparators(nadrzedny) + u": "
                     + describeError(IoError::fromErrno(errno, nadrzedny)));
    auto sprzatanie = qScopeGuard([&] { (void)removeTree(roboczy); });
    extractTarGz(archiwum, QFile::decodeName(roboczy));
    // A backup holds the bill register or the bill parameters, whatever else.
    if (!fileExists(dataPath(QFile::decodeName(roboczy), pliki::rejestr))
        && !fileExists(dataPath(QFile::decodeName(roboczy), pliki::rachunek)))
        throw Notice(u"Archiwum "_s + QDir::toNativeSeparators(archiwum)
                     + u" nie jest kopią katalogu danych: nie ma w nim rejestru rachunków ani parametrów rachunków. "
                       u"Nic nie odtworzono.");
    const QString wczesniej = wskazNaKopie(QFile::decodeName(roboczy), katalog);
    // An empty folder at the target is replaced by the rename.
    if (const int err = replaceFile(roboczy, cel))
        throw Notice(u"Nie udało się utworzyć katalogu "_s + QDir::toNativeSeparators(katalog) + u": "
                     + describeError(IoError::fromErrno(err, katalog)));
    sprzatanie.dismiss();
    k.out << "Odtworzono kopię w " << QDir::toNativeSeparators(katalog) << Qt::endl;
    if (!wczesniej.isEmpty())
        k.out << "Admini" << QDir::separator() << "siec.dat kopii wskazywał katalog danych "
              << QDir::toNativeSeparators(wczesniej) << "; teraz wskazuje odtworzony katalog, więc programy "
              << "uruchomione w nim pracują na odtworzonych danych." << Qt::endl;
    return 0;
}
