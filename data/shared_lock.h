#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A lock on one data file that every workstation sharing the data folder
// respects, on a local disk and on a network share alike. The lock is a file
// beside the data file, made with O_EXCL, the one step that excludes across
// workstations on every share. The holder rewrites the lock file's beat about
// once a second; a lock whose content has not changed for a few seconds
// belongs to a holder that is gone, and a waiter takes it over by writing its
// own name into it and checking, after a pause, that its name is still there.
// A share may refuse to delete a file that anyone has open, so the holder
// keeps trying when it lets go, and waiters look into the lock file only now
// and then.
class SharedLock
{
public:
    // The lock of `file`: the file's name followed by ".lck".
    static QString pathFor(const QString &file);
    static bool isLockFileName(const QString &fileName);
    // True while someone holds, or left behind, the lock of `file`.
    static bool isHeld(const QString &file);

    // Waits for another holder; throws Notice(busyText) when the lock is still
    // held after the longest wait, IoError when the lock file cannot be made.
    SharedLock(const QString &file, QString busyText);
    ~SharedLock();
    SharedLock(const SharedLock &) = delete;
    SharedLock &operator=(const SharedLock &) = delete;

    // Throws Notice(busyText) when another workstation took the lock over
    // because this holder was silent too long: nothing may be written then.
    void confirm() const;

private:
    void acquire();
    bool create();
    bool takeOver(const QByteArray &seen);
    QByteArray content() const;
    void beat();
    void remove();

    QString m_file;
    QByteArray m_path;
    QString m_busyText;
    QByteArray m_owner; // host, process and a random token: the start of the content
    qint64 m_beats = 0;
    std::atomic<bool> m_lost = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_beater;
};
