#include "data/shared_lock.h"

#include "data/atomic_file_writer.h"
#include "data/io_error.h"
#include "data/links.h"
#include "data/notice.h"
#include "data/prawa_zapisu.h"
#include "data/share_retry.h"
#include "data/temporary_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A holder beats every second; a waiter that sees the same owner file for six
// seconds takes the lock over, so a killed holder blocks the others for about
// seven seconds. Nobody waits longer than ten. A takeover writes, waits a
// second and reads again; one that took more than half of that between its
// check and its write does not trust its check. A holder whose last beat is
// four seconds old writes nothing more: the earliest takeover comes six
// seconds after that beat and is trusted a second later, which leaves a write
// checked in time three seconds to reach the file.
SharedLock::Timings timingsInForce;
SharedLock::StepHook stepHook = nullptr;

// Processes ("host pid ") whose lock this process took over in the last half
// minute because they were silent too long. A process that stopped holding
// one lock stopped holding its others: another lock of it that stays silent
// for longer than a beat is taken over without the whole wait again, so that
// a program killed holding two locks does not hold the next one up twice as
// long. (Were it only frozen, it writes nothing on waking all the same.)
constexpr auto goneFor = std::chrono::seconds(30);
std::mutex goneMutex;
std::map<QByteArray, Clock::time_point> gone;

QByteArray processOf(const QByteArray &owner)
{
    const qsizetype host = owner.indexOf(' ');
    const qsizetype pid = host < 0 ? -1 : owner.indexOf(' ', host + 1);
    return pid < 0 ? QByteArray() : owner.left(pid + 1);
}

bool knownGone(const QByteArray &owner)
{
    const QByteArray process = processOf(owner);
    const std::lock_guard guard(goneMutex);
    const auto it = gone.find(process);
    return !process.isEmpty() && it != gone.end() && Clock::now() - it->second < goneFor;
}
constexpr auto lookEvery = 200ms;
constexpr auto readOnlyAfter = 1000ms;

constexpr qsizetype contentSize = 128;

void pause(std::chrono::milliseconds ms)
{
    std::this_thread::sleep_for(ms);
}

// A clock that goes on while the machine is suspended, unlike steady_clock.
qint64 sinceBoot()
{
    timespec ts;
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The start of a small file, or the errno of the failure.
[[nodiscard]] int readSmall(int fd, QByteArray &content)
{
    char buffer[512];
    ssize_t n;
    while ((n = ::pread(fd, buffer, sizeof buffer, 0)) < 0 && errno == EINTR) {}
    if (n < 0)
        return errno;
    content = QByteArray(buffer, n);
    return 0;
}

[[nodiscard]] int readSmallFile(const QByteArray &path, QByteArray &content)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = readSmall(fd, content);
    ::close(fd);
    return err;
}

// Replaces the content of an open file; 0 or the errno of the failure.
[[nodiscard]] int writeAll(int fd, const QByteArray &content)
{
    qint64 done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(fd, content.constData() + done, content.size() - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return ::ftruncate(fd, content.size()) == 0 ? 0 : errno;
}

} // namespace

// The holder's beating thread, and how it is told to stop.
struct SharedLock::Beating
{
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};

void SharedLock::setTimings(const Timings &timings)
{
    timingsInForce = timings;
}

void SharedLock::setStepHook(StepHook hook)
{
    stepHook = hook;
}

QString SharedLock::pathFor(const QString &file)
{
    return file + QStringLiteral(".lck");
}

bool SharedLock::isLockName(const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".lck"), Qt::CaseInsensitive);
}

SharedLock::SharedLock(const QString &file, QString busyText)
    : m_file(file)
    , m_folder(QFile::encodeName(pathFor(followedPath(file))))
    , m_ownerFile(m_folder + "/wlasciciel")
    , m_busyText(std::move(busyText))
{
    struct stat above;
    const qsizetype slash = m_folder.lastIndexOf('/');
    if (::stat(slash < 0 ? "." : slash == 0 ? "/" : m_folder.left(slash).constData(), &above) == 0)
        m_folderMode = above.st_mode & 02777;
    const QByteArray host = QSysInfo::machineHostName().toUtf8().replace(' ', '_');
    m_owner = (host.isEmpty() ? QByteArrayLiteral("?") : host) + ' ' + QByteArray::number(::getpid()) + ' '
        + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ' ';
    acquire();
    cleanUpMovedAside();
    m_beating = std::make_unique<Beating>();
    m_beating->thread = std::thread([this] { beat(); });
}

SharedLock::~SharedLock()
{
    {
        const std::lock_guard guard(m_beating->mutex);
        m_beating->stop = true;
    }
    m_beating->wake.notify_all();
    m_beating->thread.join();
    if (stepHook)
        stepHook("zwolnij");
    // A holder that was taken over, or may be right now, leaves the lock to
    // its new owner or to the next waiter.
    if (stillOurs())
        remove();
}

void SharedLock::confirm(const char *step) const
{
    if (stepHook)
        stepHook(step);
    if (!stillOurs())
        throw Notice(m_busyText);
    if (stepHook)
        stepHook(QByteArray(QByteArrayLiteral("po:") + step).constData());
}

bool SharedLock::notTakenOver() const
{
    QByteArray now;
    const int err = onShare(ShareCall::LockLook, m_ownerFile, [&] {
        errno = readSmallFile(m_ownerFile, now);
        return errno == 0 ? 0 : -1;
    });
    return err == 0 && now.startsWith(m_owner);
}

bool SharedLock::stillOurs() const
{
    if (m_lost)
        return false;
    QByteArray now;
    const int err = onShare(ShareCall::LockCheck, m_ownerFile, [&] {
        errno = readSmallFile(m_ownerFile, now);
        return errno == 0 ? 0 : -1;
    });
    if ((err == 0 && !now.startsWith(m_owner)) || err == ENOENT) {
        m_lost = true;
        return false;
    }
    // Looked at before the clock is read: a look that stalled counts.
    return err == 0 && beatTrusted(sinceBoot());
}

bool SharedLock::beatTrusted(qint64 now) const
{
    return std::chrono::nanoseconds(now - m_lastBeat) < timingsInForce.trustFor;
}

QByteArray SharedLock::content() const
{
    QByteArray c = m_owner + QByteArray::number(m_beats);
    c.resize(contentSize - 1, ' ');
    return c + '\n';
}

void SharedLock::acquire()
{
    const Timings t = timingsInForce;
    const auto deadline = Clock::now() + t.longestWait;
    QByteArray seen;
    auto seenSince = Clock::now();
    auto nextLook = Clock::now();
    bool seenOnce = false;
    auto backoff = 1ms;
    std::optional<Clock::time_point> deniedSince;
    for (;;) {
        const int refused = create();
        if (refused == 0)
            return;
        const auto now = Clock::now();
        // A share refuses for a moment while another workstation removes the
        // lock; a refusal that lasts is a folder this user may only read.
        if (refused != EACCES)
            deniedSince.reset();
        else if (!deniedSince)
            deniedSince = now;
        else if (now - *deniedSince >= readOnlyAfter)
            throw Notice(brakPrawaZapisu(QFileInfo(QFile::decodeName(m_folder)).absolutePath(),
                                         QStringLiteral("Nic nie zapisano.")));
        if (now >= nextLook) {
            nextLook = now + lookEvery;
            QByteArray c;
            bool leftover = false;
            const int err = look(c, leftover);
            if (err == ENOENT || err == EIO || err == EACCES) {
                // Just let go, or going right now: try again soon.
                nextLook = now;
                backoff = 1ms;
            } else if (err != 0) {
                throw IoError::fromErrno(err, m_file);
            } else if (!seenOnce || c != seen) {
                seen = c;
                seenSince = now;
                seenOnce = true;
            } else if (now - seenSince >= (knownGone(seen) ? t.beatEvery * 3 / 2 : t.staleAfter)) {
                // A lock file of an older version of the programs, left by a
                // killed one, simply goes; unlink() never removes a folder.
                if (leftover)
                    ::unlink(m_folder.constData());
                else if (takeOver(seen))
                    return;
                seenOnce = false;
            }
        }
        if (Clock::now() >= deadline) {
            if (seenOnce || refused == EEXIST)
                throw Notice(m_busyText);
            throw IoError::fromErrno(refused, m_file);
        }
        pause(backoff + std::chrono::milliseconds(QRandomGenerator::global()->bounded(int(backoff.count()) + 1)));
        backoff = std::min(backoff * 2, 32ms);
    }
}

// One attempt to make the lock: 0, or EEXIST when someone has it. A network
// client may answer EIO or EACCES instead while another workstation is
// making or removing the lock at the same moment.
int SharedLock::create()
{
    if (::mkdir(m_folder.constData(), 0777) != 0) {
        const int err = errno;
        if (err == EEXIST || err == EIO || err == EACCES)
            return err;
        if (err == EROFS)
            throw Notice(brakPrawaZapisu(QFileInfo(QFile::decodeName(m_folder)).absolutePath(),
                                         QStringLiteral("Nic nie zapisano.")));
        // A share may also say "no such file" while another workstation
        // removes the lock; only a missing folder above it is a failure.
        struct stat st;
        const QByteArray above = m_folder.left(m_folder.lastIndexOf('/'));
        if (err == ENOENT && ::stat(above.isEmpty() ? "." : above.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return EIO;
        throwFileError(err, m_file);
    }
    // The rights of the folder, not those this user's umask leaves (a share
    // may keep its own: what it refuses is moved aside when stale).
    if (m_folderMode != 0)
        ::chmod(m_folder.constData(), m_folderMode | 0700);
    const int fd = ::open(m_ownerFile.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0 && m_folderMode != 0)
        ::fchmod(fd, (m_folderMode & 0666) | 0600);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR || errno == EACCES)) {
        // The folder is gone already, or going: a holder letting go removed
        // it as we made it (its first removal was refused, its repeat took
        // ours; a share refuses a file in a folder being removed), or the
        // share answered for a moment as if it were. Not ours: again.
        ::rmdir(m_folder.constData());
        return EIO;
    }
    m_lastBeat = sinceBoot();
    int err = fd < 0 ? errno : writeAll(fd, content());
    if (fd >= 0 && ::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        (void)removeFile(m_ownerFile);
        ::rmdir(m_folder.constData());
        throw IoError::fromErrno(err, m_file);
    }
    return 0;
}

// What the lock holds now: its owner file, empty while the folder has none
// yet, or the content of a lock file left by an older version (`leftover`).
// ENOENT when there is no lock; a network client may say EIO or EACCES while
// the lock is being removed.
int SharedLock::look(QByteArray &seen, bool &leftover) const
{
    leftover = false;
    seen.clear();
    int err = readSmallFile(m_ownerFile, seen);
    if (err != ENOENT && err != ENOTDIR)
        return err;
    // A share may answer "not a folder" for a moment while the lock folder
    // is being made or removed: only a file is a leftover.
    struct stat st;
    if (::stat(m_folder.constData(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return err == ENOTDIR ? EIO : 0;
    leftover = true;
    return readSmallFile(m_folder, seen);
}

// The lock still holds `seen`, silent for too long: write our name over it,
// and hold it if nobody else wrote theirs meanwhile.
bool SharedLock::takeOver(const QByteArray &seen)
{
    const auto start = Clock::now();
    const int fd = ::open(m_ownerFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM))
        moveAside(seen);
    if (fd < 0)
        return false;
    QByteArray now;
    const QByteArray mine = content();
    m_lastBeat = sinceBoot();
    const bool written = readSmall(fd, now) == 0 && now == seen && writeAll(fd, mine) == 0;
    ::close(fd);
    const auto settle = timingsInForce.settle;
    if (!written || Clock::now() - start > settle / 2)
        return false;
    pause(settle);
    if (readSmallFile(m_ownerFile, now) != 0 || now != mine)
        return false;
    if (const QByteArray process = processOf(seen); !process.isEmpty()) {
        const std::lock_guard guard(goneMutex);
        gone[process] = Clock::now();
    }
    return true;
}

namespace {

// "." + the lock's name + ".stara-" + a random suffix, beside it.
QByteArray movedAsidePrefix(const QByteArray &lock)
{
    const qsizetype slash = lock.lastIndexOf('/');
    return lock.left(slash + 1) + '.' + lock.mid(slash + 1) + ".stara-";
}

} // namespace

void SharedLock::moveAside(const QByteArray &seen)
{
    const QByteArray aside =
        movedAsidePrefix(m_folder) + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    if (::rename(m_folder.constData(), aside.constData()) != 0)
        return;
    QByteArray there;
    if (readSmallFile(aside + "/wlasciciel", there) != 0 || there != seen) {
        // Another waiter made a lock of its own meanwhile, and that was moved:
        // it goes back unless yet another has been made since. (Its holder,
        // finding its lock gone for that moment, writes nothing.)
        ::rename(aside.constData(), m_folder.constData());
        return;
    }
    if (const QByteArray process = processOf(seen); !process.isEmpty()) {
        const std::lock_guard guard(goneMutex);
        gone[process] = Clock::now();
    }
    (void)removeTree(aside);
}

// Locks moved aside that this user may remove.
void SharedLock::cleanUpMovedAside() const
{
    const QByteArray prefix = movedAsidePrefix(m_folder);
    const qsizetype slash = prefix.lastIndexOf('/');
    const QByteArray folder = prefix.left(slash + 1);
    const QByteArray start = prefix.mid(slash + 1);
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return;
    std::vector<QByteArray> found;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, start.constData(), size_t(start.size())) == 0)
            found.push_back(folder + e->d_name);
    }
    ::closedir(dir);
    for (const QByteArray &aside : found)
        (void)removeTree(aside);
}

// Keeps the lock fresh until told to stop; notices a takeover.
void SharedLock::beat()
{
    std::unique_lock guard(m_beating->mutex);
    while (!m_beating->wake.wait_for(guard, timingsInForce.beatEvery, [this] { return m_beating->stop; })) {
        const int fd = ::open(m_ownerFile.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            // Gone means taken over and let go; anything else may pass.
            if (errno == ENOENT) {
                m_lost = true;
                return;
            }
            continue;
        }
        QByteArray now;
        if (readSmall(fd, now) == 0) {
            if (!now.startsWith(m_owner)) {
                ::close(fd);
                m_lost = true;
                return;
            }
            if (stepHook)
                stepHook("bicie");
            // A beat is a write like any other: one held up since the last
            // (the machine stopped between the look and the write) could
            // put our name back over that of a waiter who has taken the
            // lock over meanwhile, and make the lock ours again while we act
            // on what we read before. The lock is given up instead.
            const qint64 at = sinceBoot();
            if (!beatTrusted(at)) {
                ::close(fd);
                m_lost = true;
                return;
            }
            ++m_beats;
            if (writeAll(fd, content()) == 0)
                m_lastBeat = at;
        }
        ::close(fd);
    }
}

void openWaitingForChange(const std::function<void()> &open,
                          const std::function<void(const std::function<void()> &)> &underLock)
{
    try {
        open();
        return;
    } catch (const IoError &missing) {
        if (missing.code() != IoError::FileNotFound)
            throw;
        bool locked = false;
        try {
            underLock([&] {
                locked = true;
                open();
            });
        } catch (const IoError &) {
            if (!locked)
                throw missing;
            throw;
        }
    }
}

// Left behind if it cannot go: the others take it over once it is silent.
void SharedLock::remove()
{
    if (removeFile(m_ownerFile) == 0)
        (void)onShare(ShareCall::LockRemove, m_folder, [&] { return ::rmdir(m_folder.constData()); });
}
