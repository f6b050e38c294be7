#include "data/rejestr.h"

#include "data/atomic_file_writer.h"
#include "data/io_error.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/record_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace rejestr {

namespace {

constexpr qint64 rozmiar = sizeof(TDokument);
constexpr qint64 blok = 320; // records per read: about 1 MB

bool takiSam(const TDokument &a, const TDokument &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The rebuilt register of a delete, "dokumenty_r.old" beside the register,
// complete before the register is replaced by it.
QString przebudowany(const QString &path)
{
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".old");
}

// Whether the file is there, asked by opening it: a network client still
// lists a file for a while after another workstation removed it. Anything but
// "no such file" counts as there.
bool jest(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0 || errno != ENOENT;
}

// Under the lock: the record at `pozycja` must still be the one shown.
void sprawdzPokazany(RecordFile &file, qint64 pozycja, const TDokument &pokazany)
{
    TDokument teraz{};
    if (pozycja >= 1 && pozycja <= file.size()) {
        file.seek(pozycja - 1);
        file.read(&teraz);
        if (takiSam(teraz, pokazany))
            return;
    }
    throw Notice(QStringLiteral("Ten rachunek został w międzyczasie zmieniony lub przesunięty na innym stanowisku. "
                                "Nic nie zapisano – wczytaj rachunek ponownie."));
}

// Opens the register to read it and returns its number of records. A reader
// that finds none waits for a delete putting the rebuilt one in place, or
// finishes one that was stopped. A network client also asks the server for
// an open file's length by its name, and finds none while a delete elsewhere
// replaces it; the file opened keeps reading as it was. (Whether the lock is
// there cannot be asked: a network client answers from a cache.)
qint64 otworz(std::optional<RecordFile> &file, const QString &path)
{
    qint64 n = 0;
    const auto open = [&] {
        file.emplace(path, rozmiar, RecordFile::Mode::Read);
        n = file->size();
    };
    openWaitingForChange(open, [&](const std::function<void()> &again) { Lock::waitFor(path, again); });
    return n;
}

// Every whole record from the first, up to the length the server gave: a
// network client may otherwise stop at the length it saw before another
// workstation appended.
void czytajOdPoczatku(RecordFile &file, qint64 zostalo, const std::function<void(qint64, const TDokument &)> &each)
{
    std::vector<TDokument> bufor(blok);
    qint64 pozycja = 0;
    for (qint64 n; zostalo > 0 && (n = file.readMany(bufor.data(), std::min(blok, zostalo))) > 0; zostalo -= n) {
        for (qint64 i = 0; i < n; ++i)
            each(++pozycja, bufor[i]);
    }
    file.close();
}

} // namespace

Lock::Lock(const QString &path)
    : Lock(path,
              QStringLiteral("Rejestr dokumentów jest zajęty przez inne stanowisko. "
                             "Nic nie zapisano – spróbuj ponownie za chwilę."))
{
}

void Lock::waitFor(const QString &path, const std::function<void()> &then)
{
    const Lock lock(path,
                          QStringLiteral("Rejestr dokumentów jest właśnie zmieniany na innym stanowisku. "
                                         "Spróbuj ponownie za chwilę."));
    then();
}

Lock::Lock(const QString &path, const QString &busyText)
    : m_lock(path, busyText)
{
    // A rebuilt register left beside a missing one is complete: the
    // workstation putting it in place was stopped after the share had removed
    // the old one. Beside a register it is a delete that never happened.
    const QString nowy = przebudowany(path);
    if (!fileExists(nowy))
        return;
    if (jest(path)) {
        removeFile(QFile::encodeName(nowy), [&] { confirm("rejestr.porzuc"); });
        return;
    }
    if (const int err = replaceFile(QFile::encodeName(nowy), QFile::encodeName(path), [&] { confirm("rejestr.dokoncz"); }))
        throw IoError::fromErrno(err, path);
}

Wpis czytajOstatni(const QString &path)
{
    std::optional<RecordFile> file;
    const qint64 n = otworz(file, path);
    Wpis wpis;
    file->seek(n - 1);
    wpis.pozycja = n;
    file->read(&wpis.dokument);
    file->close();
    return wpis;
}

TDokument czytaj(const QString &path, qint64 pozycja)
{
    std::optional<RecordFile> file;
    otworz(file, path);
    TDokument dokument{};
    file->seek(pozycja - 1);
    file->read(&dokument);
    file->close();
    return dokument;
}

void czytajWszystkie(const QString &path, const std::function<void(qint64, const TDokument &)> &each)
{
    std::optional<RecordFile> file;
    const qint64 n = otworz(file, path);
    czytajOdPoczatku(*file, n, each);
}

void czytajWszystkie(const Lock &, const QString &path, const std::function<void(qint64, const TDokument &)> &each)
{
    // Under the lock nothing is being replaced: a missing register is missing.
    RecordFile file(path, rozmiar, RecordFile::Mode::Read);
    czytajOdPoczatku(file, file.size(), each);
}

qint64 liczbaWpisow(const QString &path)
{
    std::optional<RecordFile> file;
    const qint64 n = otworz(file, path);
    file->close();
    return n;
}

// Every change takes the lock before opening the file: a delete elsewhere
// replaces the file, and a file opened before the lock could be the replaced
// one. The length comes from the server (RecordFile::size), never from what
// this workstation saw before the lock.

qint64 dopisz(const QString &path, const TDokument &dokument)
{
    const Lock lock(path);
    return dopisz(lock, path, dokument);
}

qint64 dopisz(const Lock &lock, const QString &path, const TDokument &dokument)
{
    RecordFile file(path, rozmiar);
    file.guardWrites([&] { lock.confirm("rejestr.dopisz"); });
    const qint64 n = file.size();
    file.seek(n);
    try {
        file.write(&dokument);
        file.flush();
    } catch (const IoError &) {
        // A full disk may have taken part of the record: the register goes
        // back to its whole records. Should the cut fail too, readers skip
        // the incomplete tail and the next append writes over it.
        file.cutTo(n);
        throw;
    }
    file.close();
    return n + 1;
}

void zapiszNaMiejscu(const QString &path, qint64 pozycja, const TDokument &pokazany, const TDokument &dokument)
{
    const Lock lock(path);
    RecordFile file(path, rozmiar);
    file.guardWrites([&] { lock.confirm("rejestr.zapisz"); });
    sprawdzPokazany(file, pozycja, pokazany);
    file.seek(pozycja - 1);
    file.write(&dokument);
    file.flush();
    file.close();
}

void usun(const QString &path, qint64 pozycja, const TDokument &pokazany)
{
    const Lock lock(path);
    RecordFile file(path, rozmiar, RecordFile::Mode::Read);
    sprawdzPokazany(file, pozycja, pokazany);

    // The records before and after the one deleted, copied unchanged (by
    // the kernel where it can), up to the length the server gives.
    const QString nowy = przebudowany(path);
    AtomicFileWriter zapis(nowy);
    const qint64 wpisy = file.size();
    zapis.copyFrom(file.descriptor(), 0, (pozycja - 1) * rozmiar);
    zapis.copyFrom(file.descriptor(), pozycja * rozmiar, (wpisy - pozycja) * rozmiar);
    file.close();
    zapis.commit([&] { lock.confirm("rejestr.usun.kopia"); });

    const int err = replaceFile(QFile::encodeName(nowy), QFile::encodeName(path), [&] { lock.confirm("rejestr.usun"); });
    if (err == 0)
        return;
    // Still the old register: nothing was deleted. Without one, the rebuilt
    // register is put in place by whoever takes the lock next.
    if (jest(path)) {
        removeFile(QFile::encodeName(nowy));
        if (err == EEXIST || err == EBUSY)
            throw Notice(QStringLiteral("Rejestr dokumentów jest otwarty na innym stanowisku. "
                                        "Nic nie usunięto – spróbuj ponownie za chwilę."));
    }
    throw IoError::fromErrno(err, path);
}

} // namespace rejestr
