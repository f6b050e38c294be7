#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sys/types.h>

// A lock on one data file that every workstation sharing the data folder
// respects, on a local disk and on a network share alike. The lock is a
// folder beside the data file: making a folder is the one step that a share
// refuses to two workstations at once (a file made with O_EXCL is not: a
// network client may check only its own cache). The holder writes its name
// into a file in the folder and rewrites its beat there about once a second;
// a lock whose owner file has not changed for a few seconds belongs to a
// holder that is gone, and a waiter takes it over by writing its own name
// and checking, after a pause, that its name is still there. A share may
// refuse to remove a file that anyone has open, so the holder keeps trying
// when it lets go, and waiters look into the lock only now and then.
//
// On a folder shared by several users the lock is made with the folder's own
// group rights, whatever the holder's umask, so that any of them may take it
// over. A silent lock this user still may not write (an older one, or one a
// share gave its own rights) is moved aside, which needs rights on the folder
// only, and removed later by whoever may.
//
// A holder may be frozen at any moment (a laptop lid closed, a network
// stalled, a debugger) and wake after another workstation took the lock
// over. So a holder writes nothing unless, right before each write step and
// on the thread that writes, a fresh look at the owner file shows it still
// there and its own last beat is recent enough (counting time the machine
// spent suspended) that no waiter can yet have taken it over; it beats, and
// lets go, only while its lock passes the same test.
class SharedLock
{
public:
    // How often a holder beats, how long a silent lock lasts before it is
    // taken over, how long a waiter waits, how long a takeover waits before
    // trusting itself, and how old its last beat may be for a holder to
    // write. Every workstation must use the same; tests set shorter ones.
    struct Timings
    {
        std::chrono::milliseconds beatEvery{1000}, staleAfter{6000}, longestWait{10000}, settle{1000}, trustFor{4000};
    };
    static void setTimings(const Timings &timings);

    // Called with the name of each write step (and "zwolnij" before letting
    // go) right before the holder checks its lock, with "po:" and the name
    // right after a check that passed (the write is on its way then), and
    // with "bicie" on the beating thread between its look at the lock and
    // its check before it writes the beat; tests stop the whole process there.
    using StepHook = void (*)(const char *step);
    static void setStepHook(StepHook hook);

    // The lock of `file`: the file's name followed by ".lck".
    static QString pathFor(const QString &file);
    static bool isLockName(const QString &fileName);

    // Waits for another holder; throws Notice(busyText) when the lock is still
    // held after the longest wait, IoError when the lock cannot be made.
    SharedLock(const QString &file, QString busyText);
    ~SharedLock();
    SharedLock(const SharedLock &) = delete;
    SharedLock &operator=(const SharedLock &) = delete;

    // Right before a write step: throws Notice(busyText) unless the lock is
    // still this holder's and was refreshed recently enough that nobody can
    // have taken it over. Nothing may be written after it throws.
    void confirm(const char *step) const;
    // After a write step: whether the write reached the file before anybody
    // else could write, because nobody has taken the lock over since (the
    // owner file still holds this holder's name, whatever its beat). False
    // also when that cannot be told: a write held up past its check (a
    // network that stalled, a machine suspended) may have landed over
    // another workstation's.
    bool notTakenOver() const;

private:
    void acquire();
    [[nodiscard]] int create();
    [[nodiscard]] int look(QByteArray &seen, bool &leftover) const;
    bool takeOver(const QByteArray &seen);
    void moveAside(const QByteArray &seen);
    void cleanUpMovedAside() const;
    QByteArray content() const;
    void beat();
    void remove();
    // The lock is ours now and trusted: see confirm(). False with `lost`
    // set when it belongs to another.
    bool stillOurs() const;
    // Whether the last beat, seen at `now` (sinceBoot), is recent enough to act on.
    bool beatTrusted(qint64 now) const;

    // The file locked, named in errors; its lock is the folder beside it.
    QString m_file;
    QByteArray m_folder;
    QByteArray m_ownerFile;
    mode_t m_folderMode = 0; // of the folder holding the lock, which it follows
    QString m_busyText;
    QByteArray m_owner; // host, process and a random token: the start of the content
    qint64 m_beats = 0;
    mutable std::atomic<bool> m_lost = false;
    // When the content now in the owner file was written, on a clock that
    // runs on while the machine sleeps, in nanoseconds.
    std::atomic<qint64> m_lastBeat = 0;
    struct Beating;
    std::unique_ptr<Beating> m_beating;
};

// Runs `open`; when it finds no file ("File not found"), runs it once more
// through `underLock`, which takes the lock of a workstation replacing the
// file (on a network share a file being replaced is missing for a moment)
// and runs what it is given while holding it, so that the next replacement
// cannot begin in between. Where the lock cannot be taken (a folder this user
// cannot change), nothing is under way and the file is missing.
void openWaitingForChange(const std::function<void()> &open,
                          const std::function<void(const std::function<void()> &)> &underLock);
