#include "data/atomic_file_writer.h"

#include "data/io_error.h"
#include "data/links.h"
#include "data/share_retry.h"
#include "data/temporary_files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

bool hasMode(int fd, mode_t mode)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && (st.st_mode & 07777) == mode;
}

// Whether the user `uid` belongs to the group `gid`.
bool inGroup(uid_t uid, gid_t gid)
{
    std::vector<char> buffer(16384);
    passwd pw;
    passwd *found = nullptr;
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    if (pw.pw_gid == gid)
        return true;
    int count = 64;
    std::vector<gid_t> groups(count);
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
        groups.resize(count);
        if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0)
            return false;
    }
    return std::find(groups.begin(), groups.begin() + count, gid) != groups.begin() + count;
}

// Gives the new file `fd` the mode, group and owner of `old`, and tells
// whether nobody loses a right by the replacement. The file system is asked
// back after each change: a share may accept a change and keep its own
// (first a mode no share derives from its own attributes).
bool giveRightsOf(int fd, const struct stat &old)
{
    const mode_t mode = old.st_mode & 07777;
    if (::fchmod(fd, 0600) != 0 || !hasMode(fd, 0600))
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    if (st.st_gid != old.st_gid
        && (::fchown(fd, uid_t(-1), old.st_gid) != 0 || ::fstat(fd, &st) != 0 || st.st_gid != old.st_gid))
        return false;
    // Only the administrator may give a file away.
    if (st.st_uid != old.st_uid && ::fchown(fd, old.st_uid, gid_t(-1)) == 0 && ::fstat(fd, &st) != 0)
        return false;
    if (::fchmod(fd, mode) != 0 || !hasMode(fd, mode))
        return false;
    if (st.st_uid == old.st_uid)
        return true;
    // The old owner keeps through the group or the others what it had.
    const mode_t owner = (mode >> 6) & 7;
    return ((mode & 7) & owner) == owner || (((mode >> 3) & 7 & owner) == owner && inGroup(old.st_uid, old.st_gid));
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &path, const QString &rightsOf)
    : m_path(followedPath(path))
{
    const QFileInfo target(m_path);
    // Left by a killed writer of this file: gone before it leaves another.
    removeAbandoned(target.absolutePath(), [&](const QString &name) { return name == target.fileName(); });
    // A name of our own choosing rather than mkstemp(): created 0666 less the
    // umask, as the file itself would have been.
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_tempName = temporaryPath(QFile::encodeName(target.absolutePath()), QFile::encodeName(target.fileName()));
        m_fd = ::open(m_tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100))
            throwFileError(errno, path);
    }
    struct stat st;
    if (::stat(QFile::encodeName(rightsOf.isEmpty() ? path : rightsOf).constData(), &st) == 0 && S_ISREG(st.st_mode))
        m_rightsKept = giveRightsOf(m_fd, st);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        (void)removeFile(m_tempName);
    }
}

void AtomicFileWriter::fail(int err)
{
    ::close(m_fd);
    m_fd = -1;
    (void)removeFile(m_tempName);
    throw IoError::fromErrno(err, m_path);
}

void AtomicFileWriter::write(const void *data, qint64 size)
{
    const auto *in = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, in, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        in += n;
        size -= n;
    }
}

void AtomicFileWriter::copyFrom(int fd, qint64 offset, qint64 length)
{
    off_t from = offset;
    bool inKernel = true;
    std::vector<char> buffer;
    while (length > 0) {
        ssize_t n = -1;
        if (inKernel) {
            n = ::copy_file_range(fd, &from, m_fd, nullptr, size_t(length), 0);
            // Not between these file systems (a share, an older kernel): by hand.
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                inKernel = false;
                continue;
            }
        } else {
            buffer.resize(1 << 20);
            n = ::pread(fd, buffer.data(), size_t(std::min<qint64>(length, qint64(buffer.size()))), from);
            if (n > 0) {
                write(buffer.data(), n);
                from += n;
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        length -= n;
    }
}

void AtomicFileWriter::commit(const std::function<void()> &beforeRename, const QString &asPath)
{
    if (!asPath.isEmpty())
        m_path = asPath;
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (::close(m_fd) != 0) {
        const int err = errno;
        m_fd = -1;
        (void)removeFile(m_tempName);
        throw IoError::fromErrno(err, m_path);
    }
    m_fd = -1;
    int err = 0;
    try {
        err = replaceFile(m_tempName, QFile::encodeName(m_path), beforeRename);
    } catch (...) {
        (void)removeFile(m_tempName);
        throw;
    }
    if (err != 0) {
        (void)removeFile(m_tempName);
        throw IoError::fromErrno(err, m_path);
    }
}

int replaceFile(const QByteArray &from, const QByteArray &to, const std::function<void()> &before)
{
    const int err = onShare(ShareCall::Replace, to, [&] {
        if (before)
            before();
        return ::rename(from.constData(), to.constData());
    });
    return err != 0 ? err : syncFolderOf(to);
}

int syncFolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".")
        : slash == 0                    ? QByteArrayLiteral("/")
                                        : path.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = 0;
    if (::fsync(fd) != 0)
        err = errno;
    ::close(fd);
    // A file system that keeps no folder of its own to flush (a network
    // share through FUSE) says so; its server has the rename already.
    return err == EINVAL || err == EROFS || err == ENOTSUP || err == ENOSYS ? 0 : err;
}

int removeFile(const QByteArray &path, const std::function<void()> &before)
{
    const int err = onShare(ShareCall::Remove, path, [&] {
        if (before)
            before();
        return ::unlink(path.constData());
    });
    return err == ENOENT ? 0 : err;
}

void writeWholeFile(const QString &path, const void *data, qint64 size, const std::function<void()> &beforeRename)
{
    {
        AtomicFileWriter writer(path);
        if (writer.rightsKept()) {
            writer.write(data, size);
            writer.commit(beforeRename);
            return;
        }
    }
    writeInPlace(path, 0, data, size, beforeRename);
}

void writeInPlace(const QString &path, qint64 offset, const void *data, qint64 size,
                  const std::function<void()> &before, bool cut)
{
    // Read and write: a network client may refuse to cut a file opened for writing only.
    const QByteArray name = QFile::encodeName(path);
    const int fd = openOnShare(ShareCall::Open, name, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw IoError::fromErrno(errno, path);
    const auto *in = static_cast<const char *>(data);
    int err = 0;
    const auto check = [&] {
        if (!before)
            return;
        try {
            before();
        } catch (...) {
            ::close(fd);
            throw;
        }
    };
    for (qint64 done = 0; done < size && err == 0;) {
        ssize_t n = 0;
        err = onShare(ShareCall::Write, name, [&] {
            check();
            n = ::pwrite(fd, in + done, size_t(std::min<qint64>(size - done, 1 << 20)), offset + done);
            return n < 0 ? -1 : 0;
        });
        if (err == 0 && n == 0)
            err = ENOSPC;
        done += n;
    }
    if (err == 0)
        check();
    if (err == 0 && cut)
        err = onShare(ShareCall::Cut, name, [&] { return ::ftruncate(fd, offset + size); });
    if (err == 0)
        err = onShare(ShareCall::Flush, name, [&] { return ::fsync(fd); });
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        throw IoError::fromErrno(err, path);
}
