#include "shared_lock.h"

#include "io_error.h"
#include "notice.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A holder beats every second; a waiter that sees the same content for six
// seconds takes the lock over, so a killed holder blocks the others for at
// most about seven seconds. Nobody waits longer than ten.
constexpr auto beatEvery = 1000ms;
constexpr auto staleAfter = 6000ms;
constexpr auto longestWait = 10000ms;
// A takeover writes, waits this long and reads again; one that took more than
// half of it between its check and its write does not trust its check.
constexpr auto settle = 1000ms;
constexpr auto lookEvery = 200ms;
constexpr auto longestRemove = 5000ms;

constexpr qsizetype contentSize = 128;

void pause(std::chrono::milliseconds ms)
{
    std::this_thread::sleep_for(ms);
}

// The whole small file, or the errno of the failure.
int readSmallFile(const QByteArray &path, QByteArray &content)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    const int err = n < 0 ? errno : 0;
    ::close(fd);
    if (err == 0)
        content = QByteArray(buffer, n);
    return err;
}

// 0 or the errno of the failure.
int writeAt0(int fd, const QByteArray &content)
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
    return 0;
}

} // namespace

QString SharedLock::pathFor(const QString &file)
{
    return file + QStringLiteral(".lck");
}

bool SharedLock::isLockFileName(const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".lck"), Qt::CaseInsensitive);
}

bool SharedLock::isHeld(const QString &file)
{
    struct stat st;
    return ::lstat(QFile::encodeName(pathFor(file)).constData(), &st) == 0;
}

SharedLock::SharedLock(const QString &file, QString busyText)
    : m_file(file)
    , m_path(QFile::encodeName(pathFor(file)))
    , m_busyText(std::move(busyText))
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8().replace(' ', '_');
    m_owner = (host.isEmpty() ? QByteArrayLiteral("?") : host) + ' ' + QByteArray::number(::getpid()) + ' '
        + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ' ';
    acquire();
    m_beater = std::thread([this] { beat(); });
}

SharedLock::~SharedLock()
{
    {
        const std::lock_guard guard(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_beater.join();
    // A holder that was taken over leaves the lock to its new owner.
    if (!m_lost)
        remove();
}

void SharedLock::confirm() const
{
    if (m_lost)
        throw Notice(m_busyText);
}

QByteArray SharedLock::content() const
{
    QByteArray c = m_owner + QByteArray::number(m_beats);
    c.resize(contentSize - 1, ' ');
    return c + '\n';
}

void SharedLock::acquire()
{
    const auto deadline = Clock::now() + longestWait;
    QByteArray seen;
    auto seenSince = Clock::now();
    auto nextLook = Clock::now();
    bool seenOnce = false;
    auto backoff = 1ms;
    for (;;) {
        if (create())
            return;
        const auto now = Clock::now();
        if (now >= nextLook) {
            nextLook = now + lookEvery;
            QByteArray c;
            const int err = readSmallFile(m_path, c);
            if (err == ENOENT)
                continue; // just let go: try again at once
            if (err != 0)
                throw IoError::fromErrno(err, QString::fromLocal8Bit(m_path));
            if (!seenOnce || c != seen) {
                seen = c;
                seenSince = now;
                seenOnce = true;
            } else if (now - seenSince >= staleAfter) {
                if (takeOver(seen))
                    return;
                seenOnce = false;
            }
        }
        if (Clock::now() >= deadline)
            throw Notice(m_busyText);
        pause(backoff + std::chrono::milliseconds(QRandomGenerator::global()->bounded(int(backoff.count()) + 1)));
        backoff = std::min(backoff * 2, 32ms);
    }
}

// One attempt to make the lock file; false when it exists.
bool SharedLock::create()
{
    const int fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw IoError::fromErrno(errno, QString::fromLocal8Bit(m_path));
    }
    int err = writeAt0(fd, content());
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        ::unlink(m_path.constData());
        throw IoError::fromErrno(err, QString::fromLocal8Bit(m_path));
    }
    return true;
}

// The lock still holds `seen`, silent for too long: write our name over it,
// and hold it if nobody else wrote theirs meanwhile.
bool SharedLock::takeOver(const QByteArray &seen)
{
    const auto start = Clock::now();
    const int fd = ::open(m_path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[512];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    const bool same = n >= 0 && QByteArray(buffer, n) == seen;
    const QByteArray mine = content();
    const bool written = same && writeAt0(fd, mine) == 0 && ::ftruncate(fd, mine.size()) == 0;
    ::close(fd);
    if (!written || Clock::now() - start > settle / 2)
        return false;
    pause(settle);
    QByteArray now;
    return readSmallFile(m_path, now) == 0 && now == mine;
}

// Keeps the lock fresh until told to stop; notices a takeover.
void SharedLock::beat()
{
    std::unique_lock guard(m_mutex);
    while (!m_wake.wait_for(guard, beatEvery, [this] { return m_stop; })) {
        const int fd = ::open(m_path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            // Gone means taken over and let go; anything else may pass.
            if (errno == ENOENT) {
                m_lost = true;
                return;
            }
            continue;
        }
        char buffer[512];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        if (n >= 0 && !QByteArray(buffer, n).startsWith(m_owner)) {
            ::close(fd);
            m_lost = true;
            return;
        }
        if (n < 0) {
            ::close(fd);
            continue;
        }
        ++m_beats;
        writeAt0(fd, content());
        ::close(fd);
    }
}

// A share refuses to delete a file that is open anywhere, even by a waiter
// looking into it or by the server still closing our own handle.
void SharedLock::remove()
{
    const auto deadline = Clock::now() + longestRemove;
    auto backoff = 2ms;
    while (::unlink(m_path.constData()) != 0) {
        if ((errno != EBUSY && errno != ETXTBSY) || Clock::now() >= deadline)
            return; // left behind: the others take it over once it is silent
        pause(backoff);
        backoff = std::min(backoff * 2, 100ms);
    }
}
