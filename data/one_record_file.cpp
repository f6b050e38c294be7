#include "data/one_record_file.h"

#include "data/dziennik_plikow.h"
#include "data/io_error.h"
#include "data/links.h"
#include "data/ostrzezenia.h"
#include "data/record_file.h"
#include "data/share_retry.h"
#include "data/shared_lock.h"
#include "data/whole_file.h"
#include "data/zmiany_rejestru.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString busyText(const QString &path)
{
    return QStringLiteral("Plik %1 jest właśnie zmieniany na innym stanowisku. Spróbuj ponownie za chwilę.")
        .arg(QFileInfo(path).fileName());
}

void readUnlocked(const QString &path, void *record, qint64 size)
{
    // Read aside first: a failed read leaves the caller's record as it was.
    std::vector<char> buffer(size);
    RecordFile file(path, size, RecordFile::Mode::Read);
    file.read(buffer.data());
    file.close();
    std::memcpy(record, buffer.data(), size);
}

// The whole file as it is now, read past a share's passing refusals.
QByteArray czytajCaly(const QString &path)
{
    const int fd = openOnShare(ShareCall::Open, QFile::encodeName(path), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw IoError::fromErrno(errno, path);
    return readWholeFile(fd, path);
}

// After the file was written: kept as this workstation's last version of it;
// when its lock was taken over meanwhile, the write may have replaced a
// change another workstation made then: noted beside the file, so that the
// other workstation can name it and bring it back, and told to the user.
void poZapisie(const SharedLock &lock, const QString &path, const QByteArray &tresc)
{
    const QString plik = followedPath(path);
    if (!lock.notTakenOver()) {
        QString zgloszenie;
        try {
            rejestr::zanotujKolizje(dziennikPlikow::notatki(plik), 0, 0);
        } catch (const IoError &e) {
            zgloszenie = QStringLiteral(" Nie udało się też tego odnotować przy pliku (%1: %2).")
                             .arg(QDir::toNativeSeparators(e.path()), e.message());
        }
        ostrzezenia::zglos(QStringLiteral("Zmianę pliku %1 zapisano. Blokadę tego pliku przejęło jednak w tym czasie "
                                          "inne stanowisko (przerwa w sieci albo uśpiony komputer), więc zapis mógł "
                                          "dotrzeć do pliku po zmianie zapisanej tam i ją zastąpić. Tamto stanowisko "
                                          "zobaczy to w „rachunki sprawdz” i może swoją zmianę przywrócić poleceniem "
                                          "„rachunki sprawdz --napraw”.")
                               .arg(QDir::toNativeSeparators(plik))
                           + zgloszenie);
    }
    try {
        dziennikPlikow::zapamietaj(plik, tresc);
    } catch (const IoError &) {
        // Only the means to bring this change back after a late write is missing.
    }
}

// Writes the whole file with the check `krok` before each write step, then
// as poZapisie. A check that fails once a write was let through (a share
// writes in place: the cut after the content is checked again) leaves what
// that write did: where the file holds this content, it counts as written,
// late.
void zapiszPodBlokada(const SharedLock &lock, const QString &path, const QByteArray &tresc, const char *krok)
{
    bool wpuszczony = false;
    try {
        writeWholeFile(path, tresc.constData(), tresc.size(), [&] {
            lock.confirm(krok);
            wpuszczony = true;
        });
    } catch (const Notice &) {
        bool jest = false;
        if (wpuszczony) {
            try {
                jest = czytajCaly(path) == tresc;
            } catch (const IoError &) {
                // Unreadable now: not said to be written.
            }
        }
        if (!jest)
            throw;
    }
    poZapisie(lock, path, tresc);
}

// The same for a file of one record; one longer than the record is refused.
void zapiszRekordPodBlokada(const SharedLock &lock, const QString &path, const void *record, qint64 size,
                            const char *krok)
{
    // What the programs do not read of a longer file may be another's.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > size)
        throw Notice(QStringLiteral("Plik %1 ma %2 bajtów, a powinien mieć %3. Nic nie zapisano, żeby nie uciąć jego "
                                    "reszty – sprawdź go: rachunki sprawdz.")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(st.st_size)
                         .arg(size));
    zapiszPodBlokada(lock, path, QByteArray(static_cast<const char *>(record), size), krok);
}

} // namespace

void readRecordFile(const QString &path, void *record, qint64 size)
{
    openWaitingForChange([&] { readUnlocked(path, record, size); },
                         [&](const std::function<void()> &again) {
        const SharedLock lock(path, busyText(path));
        again();
    });
}

bool fileExists(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool brakPliku(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return false;
    const int err = errno;
    if (err != ENOENT)
        throw IoError::fromErrno(err, path);
    return QFileInfo(QFileInfo(path).path()).isDir();
}

bool UtworzJesliBrak(const QString &path, const void *record, qint64 size)
{
    // A folder of that name does not count, and makes the creation fail.
    if (fileExists(path))
        return false;
    // Nothing is made in a folder this user may only read.
    if (::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0
        && (errno == EACCES || errno == EROFS))
        return false;
    const SharedLock lock(path, busyText(path));
    if (fileExists(path))
        return false;
    zapiszRekordPodBlokada(lock, path, record, size, "plik.utworz");
    return true;
}

void writeRecordFile(const QString &path, const void *record, qint64 size)
{
    const SharedLock lock(path, busyText(path));
    zapiszRekordPodBlokada(lock, path, record, size, "plik.zapisz");
}

void changeRecordFile(const QString &path, void *record, qint64 size, const std::function<void()> &change)
{
    const SharedLock lock(path, busyText(path));
    changeRecordFile(lock, path, record, size, change);
}

void changeRecordFile(const SharedLock &lock, const QString &path, void *record, qint64 size,
                      const std::function<void()> &change)
{
    std::memset(record, 0, size);
    if (fileExists(path))
        readUnlocked(path, record, size);
    change();
    zapiszRekordPodBlokada(lock, path, record, size, "plik.zmien");
}

void changeWholeFile(const QString &path, const std::function<QByteArray(const QByteArray &)> &change)
{
    const SharedLock lock(path, busyText(path));
    // Asked of the file server, not of a client's listing, which on a share
    // may miss a file another workstation has just put in place: read as
    // missing, everything it held would be written over.
    const QByteArray teraz = rejestr::przeczytaj(path);
    const QByteArray nowa = change(teraz);
    if (nowa != teraz)
        zapiszPodBlokada(lock, path, nowa, "plik.zmien");
}

QString recordFileBusyText(const QString &path)
{
    return busyText(path);
}
