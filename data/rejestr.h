#pragma once

#include "data/dokument.h"
#include "data/shared_lock.h"

#include <QString>

#include <functional>
#include <vector>

// The document register "\Uslugi\dokumenty_r.dat". Reading needs no lock;
// every change is made under a lock shared by every workstation using the
// data folder, and a record is changed or removed only while it is still the
// one the caller showed. Failures throw IoError or Notice.
namespace rejestr {

// The lock every change of the register is made under, held while the object
// lives; a backup takes it too. Waits for another workstation (see
// SharedLock), then throws Notice. Taking it finishes a delete that a
// workstation killed half-way left undone, and puts back what this
// workstation stored and a late write of another overwrote (uzgodnij).
//
// Every record a change stores is noted in the workstation's journal
// (Dziennik) once it is in the register. A change that finds, after its
// write, that its lock was taken over meanwhile notes the late write beside
// the register (see zmiany_rejestru.h) and tells the user (ostrzezenia): its
// write may have landed over another workstation's, or theirs over it.
class Lock
{
public:
    explicit Lock(const QString &path);
    // Waits until no change of the register is under way, then runs `then`
    // before another can begin.
    static void waitFor(const QString &path, const std::function<void()> &then);
    // Right before a write step: throws Notice unless the lock is still
    // this workstation's (see SharedLock::confirm).
    void confirm(const char *step) const { m_lock.confirm(step); }
    // After a write step: see SharedLock::notTakenOver.
    bool notTakenOver() const { return m_lock.notTakenOver(); }
    // The register's name (see zmiany_rejestru.h), empty while it has none:
    // nothing is journaled for it then. It is given one when a change first
    // journals what it stored (nadajTozsamosc). Throws IoError.
    const QByteArray &tozsamosc() const { return m_tozsamosc; }
    const QByteArray &nadajTozsamosc(const QString &path) const;

private:
    Lock(const QString &path, const QString &busyText);
    // Finishes a delete that was stopped between deciding and putting the
    // rebuilt register in place.
    void dokonczUsuwanie(const QString &path);

    SharedLock m_lock;
    mutable QByteArray m_tozsamosc;
};

// Position (from 1) and content of a record.
struct DokumentNaPozycji
{
    qint64 pozycja = 0;
    TDokument dokument{};
};

DokumentNaPozycji czytajOstatni(const QString &path);
TDokument czytaj(const QString &path, qint64 pozycja);
// Calls `each` for every whole record in file order, with its position.
void czytajWszystkie(const QString &path, const std::function<void(qint64, const TDokument &)> &each);
// The same under the register's lock that the caller holds.
void czytajWszystkie(const Lock &lock, const QString &path, const std::function<void(qint64, const TDokument &)> &each);
// As czytajWszystkie(path, each), a block of whole records at a time, for a
// scan that looks at a few cells of each: `each` gets the position of the
// block's first record, the records and how many there are. Blocks of 128 KB
// to 1 MB, read into one buffer that is not cleared first.
void czytajBlokami(const QString &path, const std::function<void(qint64, const TDokument *, qint64)> &each);
// The same on two threads at once, each reading its blocks into its own
// buffer: this one the even blocks (counted from 0), a second one the odd
// ones. `each` gets the block's number first, and runs for every block of
// the length the register had, with no records where it ended sooner. When
// one thread fails, `przerwij` is called, so that the other does not wait
// for it, and the other stops after its block; the failure is thrown.
void czytajBlokamiWDwochWatkach(const QString &path,
                                const std::function<void(qint64, qint64, const TDokument *, qint64)> &each,
                                const std::function<void()> &przerwij);
qint64 liczbaWpisow(const QString &path);
// Each record at the positions `pozycje` (ascending; those past the end
// skipped) in one read of the register as czytaj() makes it; `each` may be
// called again for the same position when a delete elsewhere made the read
// run again.
void czytajPozycje(const QString &path, const std::vector<qint64> &pozycje,
                   const std::function<void(qint64, const TDokument &)> &each);
// Up to `ile` whole records from position `od` (from 1), as czytaj() reads
// one; fewer, or none, where the register ends sooner.
std::vector<TDokument> czytajOd(const QString &path, qint64 od, qint64 ile);

// Appends the record; returns its position.
qint64 dopisz(const QString &path, const TDokument &dokument);
// The same under the register's lock that the caller holds.
qint64 dopisz(const Lock &lock, const QString &path, const TDokument &dokument);
// Where appended records are: the position of the first and how many.
struct Dopisane
{
    qint64 pierwsza = 0;
    qint64 ile = 0;
};
// Appends the `ile` records in one write and one flush, filling `dopisane`
// also when it throws: the records written whole before a failure stay (a
// full disk, or the lock lost part-way when a write was retried after the
// workstation stalled); a piece of one after them is cut off while the
// lock is held, and else skipped by readers.
void dopisz(const Lock &lock, const QString &path, const TDokument *dokumenty, qint64 ile, Dopisane &dopisane);
// Writes `dokument` at `pozycja` if the record there is still `pokazany`.
void zapiszNaMiejscu(const QString &path, qint64 pozycja, const TDokument &pokazany, const TDokument &dokument);
// Removes the record at `pozycja` if it is still `pokazany`: the register is
// rebuilt beside the old one as "dokumenty_r.old" and put in its place by a
// rename; where a new file would not keep the register's rights, it is
// rebuilt as "dokumenty_r.nowy" and copied over the register in place.
void usun(const QString &path, qint64 pozycja, const TDokument &pokazany);

// A bill this workstation stored that the register no longer holds, and
// nobody deleted or saved anew on purpose.
struct Brakujacy
{
    TDokument dokument{};
    qint64 czas = 0; // when it was stored, in ms since 1970
    bool numerZajety = false; // another bill in the register carries its number
};
// Checks, with the register's lock held, the bills this workstation's
// journal holds against the register: those stored in the last minutes, and
// those at or after the first position of every late write noted since the
// last check (all of them with `wszystkie`). What is missing is put back at
// the end of the register, the user is told (ostrzezenia), and it is
// returned. Throws IoError or Notice.
std::vector<Brakujacy> uzgodnij(const Lock &lock, const QString &path, bool wszystkie = false);
// All the bills of this workstation's journal that the register is missing,
// without a lock and putting nothing back.
std::vector<Brakujacy> brakujace(const QString &path);

} // namespace rejestr
