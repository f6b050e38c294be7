#include "data/rejestr.h"

#include "data/atomic_file_writer.h"
#include "data/dziennik.h"
#include "data/io_error.h"
#include "data/links.h"
#include "data/notice.h"
#include "data/numery_rejestru.h"
#include "data/one_record_file.h"
#include "data/ostrzezenia.h"
#include "data/record_file.h"
#include "data/share_retry.h"
#include "data/zmiany_rejestru.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace rejestr {

namespace {

constexpr qint64 rozmiar = sizeof(TDokument);
constexpr qint64 blokKopii = 320; // per write of a copy in place: about 1 MB, each after a check of the lock

// Records per read in a scan of `n` records: about 128 KB for a register of
// up to some hundred thousand bills, where the first touch of a buffer's
// memory costs more than the reads a bigger one saves (on a virtual machine,
// 6-12 us a page), else about 1 MB, where the reads and hand-overs between
// threads cost more.
qint64 blok(qint64 n)
{
    return n <= 200000 ? 40 : 320;
}

bool takiSam(const TDokument &a, const TDokument &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The rebuilt register of a delete, "dokumenty_r.old" beside the register,
// complete before the register is replaced by it.
QString przebudowany(const QString &path)
{
    return obok(path, "old");
}

// The rebuilt register of a delete that copies it over the register in
// place (where a replacement would not keep the register's rights),
// "dokumenty_r.nowy": until it is gone the copy is not finished.
QString doPrzepisania(const QString &path)
{
    return obok(path, "nowy");
}

// Copies the rebuilt register `nowy` from byte `od` over the register in
// place, cuts the register to its length, counts the copy ended and removes
// it. The rebuilt register is open only while a piece of it is read: a share
// refuses to remove a file open anywhere, and whoever takes the lock after
// this workstation stopped must finish the copy and remove it.
void przepisz(const QString &nowy, const QString &path, qint64 od, const std::function<void()> &przedZapisem)
{
    const qint64 dlugosc = RecordFile(nowy, 1, RecordFile::Mode::Read).size();
    std::vector<char> bufor(std::size_t(std::min<qint64>(std::max<qint64>(dlugosc - od, 0), blokKopii * rozmiar)));
    for (qint64 gdzie = od, n = 0; gdzie < dlugosc; gdzie += n) {
        {
            RecordFile z(nowy, 1, RecordFile::Mode::Read);
            n = z.readAt(gdzie, bufor.data(), std::min<qint64>(qint64(bufor.size()), dlugosc - gdzie));
            if (n <= 0)
                throw IoError(IoError::ReadBeyondEnd, nowy);
        }
        writeInPlace(path, gdzie, bufor.data(), n, przedZapisem, gdzie + n == dlugosc);
    }
    if (od >= dlugosc)
        writeInPlace(path, dlugosc, nullptr, 0, przedZapisem);
    if (const qint64 licznik = licznikPrzepisan(path); licznik % 2 != 0)
        ustawLicznikPrzepisan(path, licznik + 1, przedZapisem);
    if (const int err = removeFile(QFile::encodeName(nowy)))
        throw IoError::fromErrno(err, nowy);
}

// Whether the file is there, asked by opening it: a network client still
// lists a file for a while after another workstation removed it. Anything but
// "no such file" counts as there.
bool jest(const QString &path)
{
    const int fd = openOnShare(ShareCall::Note, QFile::encodeName(path), O_RDONLY | O_CLOEXEC);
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

// Every whole record from the first, a block at a time, up to the length the
// server gave: a network client may otherwise stop at the length it saw
// before another workstation appended.
void czytajBlokamiOdPoczatku(RecordFile &file, qint64 zostalo,
                             const std::function<void(qint64, const TDokument *, qint64)> &each)
{
    const qint64 naRaz = blok(zostalo);
    const auto bufor = std::make_unique_for_overwrite<TDokument[]>(std::size_t(naRaz));
    qint64 pozycja = 1;
    for (qint64 n; zostalo > 0 && (n = file.readMany(bufor.get(), std::min(naRaz, zostalo))) > 0; zostalo -= n) {
        each(pozycja, bufor.get(), n);
        pozycja += n;
    }
}

// The same a record at a time.
void czytajOdPoczatku(RecordFile &file, qint64 zostalo, const std::function<void(qint64, const TDokument &)> &each)
{
    czytajBlokamiOdPoczatku(file, zostalo, [&](qint64 pierwsza, const TDokument *dokumenty, qint64 ile) {
        for (qint64 i = 0; i < ile; ++i)
            each(pierwsza + i, dokumenty[i]);
    });
}

// Notes `ile` records stored from `pierwsza` on in this workstation's
// journal. Without the note the bills are stored all the same, only not
// guarded against a late write of another workstation: the user is told.
void zapamietaj(const Lock &lock, const QString &path, qint64 pierwsza, const TDokument *dokumenty, qint64 ile)
{
    if (ile <= 0)
        return;
    try {
        Dziennik(path, lock.nadajTozsamosc(path)).zapamietaj(pierwsza, dokumenty, ile);
    } catch (const IoError &e) {
        ostrzezenia::zglos(QStringLiteral("Rachunek zapisano w rejestrze, ale nie w dzienniku tego stanowiska "
                                          "(%1: %2), który pozwala go przywrócić, gdyby nadpisał go spóźniony "
                                          "zapis innego stanowiska.")
                               .arg(QDir::toNativeSeparators(e.path()), e.message()));
    }
}

// After a change of the register from position `pierwsza` (`ile` records):
// when its lock was taken over meanwhile, the write may have landed after
// another workstation's, over its records, or theirs over these. The late
// write is noted beside the register, so that every workstation checks what
// it stored from there on at its next change, and the user is told.
void poZapisie(const Lock &lock, const QString &path, qint64 pierwsza, qint64 ile, const QString &coZapisano)
{
    if (lock.notTakenOver())
        return;
    QString zgloszenie;
    try {
        zglosKolizje(followedPath(path), pierwsza, ile);
    } catch (const IoError &e) {
        zgloszenie = QStringLiteral(" Nie udało się też tego odnotować przy rejestrze (%1: %2): inne stanowiska "
                                    "sprawdzą swoje rachunki poleceniem „rachunki sprawdz --napraw”.")
                         .arg(QDir::toNativeSeparators(e.path()), e.message());
    }
    ostrzezenia::zglos(
        coZapisano
        + QStringLiteral(" Blokadę rejestru dokumentów przejęło jednak w tym czasie inne stanowisko (przerwa w sieci "
                         "albo uśpiony komputer), więc zapis mógł dotrzeć do pliku po zapisie tamtego stanowiska i "
                         "nadpisać jego rachunki albo zostać przez nie nadpisany. Każde stanowisko przywróci swoje "
                         "rachunki przy najbliższej zmianie rejestru; numery nadane w tym czasie mogą się powtórzyć – "
                         "sprawdź rejestr poleceniem „rachunki sprawdz”.")
        + zgloszenie);
}

QString zapisaneRachunki(const TDokument *dokumenty, qint64 ile)
{
    if (ile == 1)
        return u"Rachunek nr "_s + numerDokumentu(dokumenty[0]) + u" zapisano.";
    return u"Rachunki nr "_s + numerDokumentu(dokumenty[0]) + u" – " + numerDokumentu(dokumenty[ile - 1])
        + u" zapisano.";
}

// Before a delete that copies over the register in place is decided: once
// decided, a copy this user may not write could only be finished by another.
void mozeZapisac(const QString &path)
{
    try {
        RecordFile(path, rozmiar).close();
    } catch (const IoError &e) {
        if (e.code() != IoError::AccessDenied)
            throw;
        throw Notice(QStringLiteral("Brak prawa zapisu do pliku %1 (należy do innego użytkownika albo jest tylko do "
                                    "odczytu). Nic nie usunięto – poproś administratora o prawo zapisu dla wszystkich, "
                                    "którzy wystawiają rachunki.")
                         .arg(QDir::toNativeSeparators(path)));
    }
}

// The rebuilt register `nowy` of a delete could not be put in place (the
// failure `err`) beside the register: nothing was deleted, and it goes.
[[noreturn]] void nieUsunieto(const QString &nowy, int err, const QString &path)
{
    // A station that took the lock over meanwhile may have removed it as a
    // delete that never happened.
    const bool przebudowanyJest = jest(nowy);
    (void)removeFile(QFile::encodeName(nowy));
    if (err == EEXIST || err == EBUSY)
        throw Notice(QStringLiteral("Rejestr dokumentów jest otwarty na innym stanowisku. "
                                    "Nic nie usunięto – spróbuj ponownie za chwilę."));
    if (!przebudowanyJest)
        throw Notice(QStringLiteral("Blokadę rejestru dokumentów przejęło w tym czasie inne stanowisko. "
                                    "Nic nie usunięto – spróbuj ponownie."));
    throw IoError::fromErrno(err, path);
}

const QString zmienianyWTrakcie = QStringLiteral(
    "Rejestr dokumentów był w trakcie odczytu zmieniany na innym stanowisku (usuwanie rachunku). Spróbuj ponownie.");

// Reads the register with `czytaj` (given the file and its length) as no
// delete in place changes it: one under way is finished first, holding the
// lock (where this user may take it; otherwise the decided register it
// copies is read); one begun or ended during the read makes the read run
// again holding the lock when `ponow` allows (the caller has kept nothing of
// the first), else a notice.
void czytajSpojnie(const QString &path, bool ponow, const std::function<void(RecordFile &, qint64)> &czytaj)
{
    const QString rejestr = followedPath(path);
    const auto raz = [&] {
        const qint64 przed = licznikPrzepisan(rejestr);
        std::optional<RecordFile> file;
        qint64 n = 0;
        try {
            if (przed % 2 == 0) {
                n = otworz(file, path);
            } else {
                file.emplace(doPrzepisania(rejestr), rozmiar, RecordFile::Mode::Read);
                n = file->size();
            }
            czytaj(*file, n);
        } catch (const IoError &e) {
            // The copy ended and its source went, or the register was cut
            // under the read: read again.
            if (e.code() != IoError::ReadBeyondEnd && (przed % 2 == 0 || e.code() != IoError::FileNotFound))
                throw;
            return false;
        }
        const bool spojny = file->size() == n && licznikPrzepisan(rejestr) == przed;
        file->close();
        return spojny;
    };
    const auto podBlokada = [&] {
        bool spojny = false;
        Lock::waitFor(path, [&] { spojny = raz(); });
        return spojny;
    };
    if (licznikPrzepisan(rejestr) % 2 != 0 || jest(doPrzepisania(rejestr))) {
        try {
            if (podBlokada())
                return;
        } catch (const Notice &) {
            // Busy for long, or a folder this user may only read: as it is.
        } catch (const IoError &) {
            // A register this user may not write: the copy waits for one
            // who may, the decided register is read meanwhile.
        }
    }
    if (raz())
        return;
    if (!ponow || !podBlokada())
        throw Notice(zmienianyWTrakcie);
}

} // namespace

Lock::Lock(const QString &path)
    : Lock(path,
           QStringLiteral("Rejestr dokumentów jest zajęty przez inne stanowisko. "
                          "Nic nie zapisano – spróbuj ponownie za chwilę."))
{}

void Lock::waitFor(const QString &path, const std::function<void()> &then)
{
    const Lock lock(path,
                    QStringLiteral("Rejestr dokumentów jest właśnie zmieniany na innym stanowisku. "
                                   "Spróbuj ponownie za chwilę."));
    then();
}

Lock::Lock(const QString &linked, const QString &busyText)
    : m_lock(linked, busyText)
{
    const QString path = followedPath(linked);
    dokonczUsuwanie(path);
    try {
        m_tozsamosc = rejestr::tozsamosc(path, false);
        uzgodnij(*this, path);
    } catch (const IoError &e) {
        ostrzezenia::zglos(
            QStringLiteral("Nie udało się porównać rejestru dokumentów z dziennikiem tego stanowiska (%1: %2). "
                           "Nic nie przywrócono; sprawdź rejestr poleceniem „rachunki sprawdz”.")
                .arg(QDir::toNativeSeparators(e.path()), e.message()));
    } catch (const Notice &) {
        // The lock was lost meanwhile: the change that took it says so.
    }
}

const QByteArray &Lock::nadajTozsamosc(const QString &path) const
{
    if (m_tozsamosc.isEmpty())
        m_tozsamosc = rejestr::tozsamosc(followedPath(path), true);
    return m_tozsamosc;
}

void Lock::dokonczUsuwanie(const QString &path)
{
    // A delete copying in place that was stopped is finished. Counted as
    // begun, its rebuilt register is there, though a network client may not
    // list it at once.
    const QString doKonca = doPrzepisania(path);
    bool zaczete = jest(doKonca);
    const qint64 licznik = licznikPrzepisan(path);
    for (int proba = 0; !zaczete && licznik % 2 != 0 && proba < 30; ++proba) {
        QThread::msleep(100);
        zaczete = jest(doKonca);
    }
    if (zaczete) {
        if (jest(path))
            przepisz(doKonca, path, 0, [&] { confirm("rejestr.dokoncz"); });
        else if (const int err = replaceFile(QFile::encodeName(doKonca), QFile::encodeName(path),
                                             [&] { confirm("rejestr.dokoncz"); }))
            throw IoError::fromErrno(err, path);
        else if (licznik % 2 != 0)
            ustawLicznikPrzepisan(path, licznik + 1, [&] { confirm("rejestr.dokoncz"); });
    } else if (licznik % 2 != 0) {
        // Removed by hand: nothing is left to finish.
        ustawLicznikPrzepisan(path, licznik + 1, [&] { confirm("rejestr.dokoncz"); });
    }
    // A rebuilt register left beside a missing one is complete: the
    // workstation putting it in place was stopped after the share had removed
    // the old one. Beside a register it is a delete that never happened.
    const QString nowy = przebudowany(path);
    if (!fileExists(nowy))
        return;
    if (jest(path)) {
        (void)removeFile(QFile::encodeName(nowy), [&] { confirm("rejestr.porzuc"); });
        return;
    }
    if (const int err =
            replaceFile(QFile::encodeName(nowy), QFile::encodeName(path), [&] { confirm("rejestr.dokoncz"); }))
        throw IoError::fromErrno(err, path);
}

DokumentNaPozycji czytajOstatni(const QString &path)
{
    DokumentNaPozycji wpis;
    czytajSpojnie(path, true, [&](RecordFile &file, qint64 n) {
        file.seek(n - 1);
        wpis.pozycja = n;
        file.read(&wpis.dokument);
    });
    return wpis;
}

TDokument czytaj(const QString &path, qint64 pozycja)
{
    TDokument dokument{};
    czytajSpojnie(path, true, [&](RecordFile &file, qint64) {
        file.seek(pozycja - 1);
        file.read(&dokument);
    });
    return dokument;
}

void czytajPozycje(const QString &path, const std::vector<qint64> &pozycje,
                   const std::function<void(qint64, const TDokument &)> &each)
{
    czytajSpojnie(path, true, [&](RecordFile &file, qint64 n) {
        TDokument dokument;
        for (const qint64 pozycja : pozycje) {
            if (pozycja >= 1 && pozycja <= n && file.readAt(pozycja - 1, &dokument, 1) == 1)
                each(pozycja, dokument);
        }
    });
}

void czytajWszystkie(const QString &path, const std::function<void(qint64, const TDokument &)> &each)
{
    czytajSpojnie(path, false, [&](RecordFile &file, qint64 n) { czytajOdPoczatku(file, n, each); });
}

void czytajWszystkie(const Lock &, const QString &path, const std::function<void(qint64, const TDokument &)> &each)
{
    // Under the lock nothing is being replaced: a missing register is missing.
    RecordFile file(path, rozmiar, RecordFile::Mode::Read);
    czytajOdPoczatku(file, file.size(), each);
}

void czytajBlokami(const QString &path, const std::function<void(qint64, const TDokument *, qint64)> &each)
{
    czytajSpojnie(path, false, [&](RecordFile &file, qint64 n) { czytajBlokamiOdPoczatku(file, n, each); });
}

void czytajBlokamiWDwochWatkach(const QString &path,
                                const std::function<void(qint64, qint64, const TDokument *, qint64)> &each,
                                const std::function<void()> &przerwij)
{
    czytajSpojnie(path, false, [&](RecordFile &file, qint64 n) {
        const qint64 naRaz = blok(n);
        const qint64 bloki = (n + naRaz - 1) / naRaz;
        std::atomic<bool> przerwane = false;
        // Every other block from `od`; false after a failure, kept in `blad`.
        const auto coDrugi = [&](qint64 od, std::exception_ptr &blad) {
            try {
                const auto bufor = std::make_unique_for_overwrite<TDokument[]>(std::size_t(naRaz));
                for (qint64 b = od; b < bloki && !przerwane; b += 2) {
                    const qint64 pierwszy = b * naRaz;
                    const qint64 ile = file.readAt(pierwszy, bufor.get(), std::min(naRaz, n - pierwszy));
                    each(b, pierwszy + 1, bufor.get(), ile);
                }
            } catch (...) {
                blad = std::current_exception();
                przerwane = true;
                przerwij();
            }
        };
        std::exception_ptr bladTego, bladDrugiego;
        std::thread drugi([&] { coDrugi(1, bladDrugiego); });
        coDrugi(0, bladTego);
        drugi.join();
        if (bladTego)
            std::rethrow_exception(bladTego);
        if (bladDrugiego)
            std::rethrow_exception(bladDrugiego);
    });
}

std::vector<TDokument> czytajOd(const QString &path, qint64 od, qint64 ile)
{
    std::vector<TDokument> dokumenty;
    czytajSpojnie(path, true, [&](RecordFile &file, qint64 n) {
        dokumenty.resize(std::size_t(std::clamp<qint64>(n - od + 1, 0, ile)));
        if (dokumenty.empty())
            return;
        file.seek(od - 1);
        dokumenty.resize(std::size_t(file.readMany(dokumenty.data(), qint64(dokumenty.size()))));
    });
    return dokumenty;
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
    Dopisane dopisane;
    dopisz(lock, path, &dokument, 1, dopisane);
    return dopisane.pierwsza;
}

void dopisz(const Lock &lock, const QString &path, const TDokument *dokumenty, qint64 ile, Dopisane &dopisane)
{
    RecordFile file(path, rozmiar);
    file.guardWrites([&] { lock.confirm("rejestr.dopisz"); });
    const qint64 n = file.size();
    dopisane = {n + 1, 0};
    file.seek(n);
    try {
        file.writeMany(dokumenty, ile);
        file.flush();
    } catch (const IoError &) {
        // A full disk may have taken part of a record: the register goes
        // back to its whole records, keeping those that fitted when they
        // reach the disk. Should the cut fail too, readers skip the
        // incomplete tail and the next append writes over it.
        qint64 cale = n;
        try {
            cale = std::clamp<qint64>(file.size(), n, n + ile);
            (void)file.cutTo(cale);
            if (cale > n)
                file.flush();
        } catch (const IoError &) {
            if (file.cutTo(n))
                cale = n;
        }
        dopisane.ile = cale - n;
        zapamietaj(lock, path, n + 1, dokumenty, dopisane.ile);
        throw;
    } catch (const Notice &) {
        // Nothing may be cut without the lock: the records that are there
        // are said to be.
        try {
            std::vector<TDokument> zapisane(std::size_t(std::clamp<qint64>(file.size() - n, 0, ile)));
            file.seek(n);
            zapisane.resize(std::size_t(file.readMany(zapisane.data(), qint64(zapisane.size()))));
            while (dopisane.ile < qint64(zapisane.size()) && takiSam(zapisane[dopisane.ile], dokumenty[dopisane.ile]))
                ++dopisane.ile;
        } catch (const IoError &) {
            // Unreadable now: none are said to be there.
        }
        zapamietaj(lock, path, n + 1, dokumenty, dopisane.ile);
        // Those may have landed after the lock was taken over.
        if (dopisane.ile > 0)
            poZapisie(lock, path, n + 1, ile, zapisaneRachunki(dokumenty, dopisane.ile));
        throw;
    }
    file.close();
    dopisane.ile = ile;
    zapamietaj(lock, path, n + 1, dokumenty, ile);
    poZapisie(lock, path, n + 1, ile, zapisaneRachunki(dokumenty, ile));
}

void zapiszNaMiejscu(const QString &path, qint64 pozycja, const TDokument &pokazany, const TDokument &dokument)
{
    const Lock lock(path);
    RecordFile file(path, rozmiar);
    file.guardWrites([&] { lock.confirm("rejestr.zapisz"); });
    sprawdzPokazany(file, pozycja, pokazany);
    if (numerWpisu(pokazany) != numerWpisu(dokument))
        zapomnijNumery(lock, path);
    zapiszUsuniety(followedPath(path), pokazany, [&] { lock.confirm("rejestr.usuniety"); });
    file.seek(pozycja - 1);
    file.write(&dokument);
    file.flush();
    file.close();
    zapamietaj(lock, path, pozycja, &dokument, 1);
    poZapisie(lock, path, pozycja, 1, u"Rachunek nr "_s + numerDokumentu(dokument) + u" zapisano.");
}

void usun(const QString &linked, qint64 pozycja, const TDokument &pokazany)
{
    const Lock lock(linked);
    // Rebuilt beside the target of a link, and put in its place.
    const QString path = followedPath(linked);
    RecordFile file(path, rozmiar, RecordFile::Mode::Read);
    sprawdzPokazany(file, pozycja, pokazany);

    // The records before and after the one deleted, copied unchanged (by
    // the kernel where it can), up to the length the server gives.
    const QString nowy = przebudowany(path);
    AtomicFileWriter zapis(nowy, path);
    if (!zapis.rightsKept())
        mozeZapisac(path);
    const qint64 wpisy = file.size();
    zapis.copyFrom(file.descriptor(), 0, (pozycja - 1) * rozmiar);
    zapis.copyFrom(file.descriptor(), pozycja * rozmiar, (wpisy - pozycja) * rozmiar);
    file.close();
    zapis.commit([&] { lock.confirm("rejestr.usun.kopia"); });
    // The delete is decided. A note of the numbers that cannot go (its lock
    // lost, the folder refusing) covers more records than the register now
    // holds, and is read no more.
    try {
        zapomnijNumery(lock, path);
    } catch (const IoError &) {
    } catch (const Notice &) {
    }
    const QString usunieto = u"Rachunek nr "_s + numerDokumentu(pokazany) + u" usunięto.";
    zapiszUsuniety(path, pokazany, [&] { lock.confirm("rejestr.usuniety"); });
    if (!zapis.rightsKept()) {
        // Renamed to "dokumenty_r.nowy", the rebuilt register says that the
        // delete is decided: from then on whoever takes the lock, or reads
        // the register, first finishes the copy. So a copy this workstation
        // cannot finish (its lock taken over after a stall, the share gone)
        // is finished by the next one, before anybody sees the register.
        const QString doKonca = doPrzepisania(path);
        if (const int err = replaceFile(QFile::encodeName(nowy), QFile::encodeName(doKonca),
                                        [&] { lock.confirm("rejestr.usun"); }))
            nieUsunieto(nowy, err, path);
        // Whether a write of the copy was let through: it may land late.
        bool pisano = false;
        const auto przedZapisem = [&] {
            lock.confirm("rejestr.przepisz");
            pisano = true;
        };
        try {
            // Counted as begun, the copy makes readers read the decided
            // register until it has ended.
            if (const qint64 licznik = licznikPrzepisan(path); licznik % 2 == 0)
                ustawLicznikPrzepisan(path, licznik + 1, przedZapisem);
            przepisz(doKonca, path, (pozycja - 1) * rozmiar, przedZapisem);
        } catch (const IoError &) {
            // Decided and kept: finished by the next reader or writer.
        } catch (const Notice &) {
            // Taken over: the new holder finished it first.
        }
        if (pisano)
            poZapisie(lock, path, pozycja, wpisy - pozycja, usunieto);
        return;
    }

    const int err =
        replaceFile(QFile::encodeName(nowy), QFile::encodeName(path), [&] { lock.confirm("rejestr.usun"); });
    if (err == 0) {
        poZapisie(lock, path, pozycja, wpisy - pozycja, usunieto);
        return;
    }
    // Still the old register: nothing was deleted. Without one, the rebuilt
    // register is put in place by whoever takes the lock next.
    if (jest(path))
        nieUsunieto(nowy, err, path);
    throw IoError::fromErrno(err, path);
}

} // namespace rejestr
