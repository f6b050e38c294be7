#include "data/atomic_file_writer.h"

#include "data/io_error.h"
#include "data/share_retry.h"
#include "data/temporary_files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : m_path(path)
{
    const QFileInfo target(path);
    // Left by a killed writer of this file: gone before it leaves another.
    removeAbandoned(target.absolutePath(), [&](const QString &name) { return name == target.fileName(); });
    // A name of our own choosing rather than mkstemp(): created 0666 less the
    // umask, as the file itself would have been.
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_tempName = temporaryPath(QFile::encodeName(target.absolutePath()), QFile::encodeName(target.fileName()));
        m_fd = ::open(m_tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100))
            throw IoError::fromErrno(errno, path);
    }
    // Keep the permissions of the file being replaced: on a shared folder other
    // users must still be able to write it.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        removeFile(m_tempName);
    }
}

void AtomicFileWriter::fail(int err)
{
    ::close(m_fd);
    m_fd = -1;
    removeFile(m_tempName);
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

void AtomicFileWriter::commit(const std::function<void()> &beforeRename)
{
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (::close(m_fd) != 0) {
        const int err = errno;
        m_fd = -1;
        removeFile(m_tempName);
        throw IoError::fromErrno(err, m_path);
    }
    m_fd = -1;
    int err = 0;
    try {
        err = replaceFile(m_tempName, QFile::encodeName(m_path), beforeRename);
    } catch (...) {
        removeFile(m_tempName);
        throw;
    }
    if (err != 0) {
        removeFile(m_tempName);
        throw IoError::fromErrno(err, m_path);
    }
}

int replaceFile(const QByteArray &from, const QByteArray &to, const std::function<void()> &before)
{
    using namespace std::chrono_literals;
    const int err = retryOnShare(10s, {EEXIST, EBUSY, ETXTBSY, EIO, EACCES}, [&] {
        if (before)
            before();
        return ::rename(from.constData(), to.constData());
    });
    return err != 0 ? err : syncFolderOf(to);
}

int syncFolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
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
    using namespace std::chrono_literals;
    const int err = retryOnShare(5s, {EBUSY, ETXTBSY, EIO, EACCES}, [&] {
        if (before)
            before();
        return ::unlink(path.constData());
    });
    return err == ENOENT ? 0 : err;
}

void writeWholeFile(const QString &path, const void *data, qint64 size, const std::function<void()> &beforeRename)
{
    AtomicFileWriter writer(path);
    writer.write(data, size);
    writer.commit(beforeRename);
}
