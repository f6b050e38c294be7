#include "data/whole_file.h"

#include "data/io_error.h"
#include "data/share_retry.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray readWholeFile(const QString &path)
{
    const int fd = openOnShare(ShareCall::Open, QFile::encodeName(path), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw IoError::fromErrno(errno, path);
    return readWholeFile(fd, path);
}

QByteArray readWholeFile(int fd, const QString &path)
{
    QByteArray content;
    char buffer[1 << 16];
    const QByteArray name = QFile::encodeName(path);
    // A share's client may keep the length the file had before another
    // workstation put a longer one in place, and read no further: the length
    // is asked of the file server first. A system that cannot be asked so
    // (no statx) reads as it would.
    struct statx dlugosc;
    if (const int err = onShare(ShareCall::Size, name, [&] {
            return ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &dlugosc);
        });
        err != 0 && err != ENOSYS && err != EINVAL) {
        ::close(fd);
        throw IoError::fromErrno(err, path);
    }
    for (;;) {
        ssize_t n = 0;
        if (const int err = onShare(ShareCall::Read, name, [&] {
                n = ::read(fd, buffer, sizeof buffer);
                return n < 0 ? -1 : 0;
            })) {
            ::close(fd);
            throw IoError::fromErrno(err, path);
        }
        if (n == 0)
            break;
        content.append(buffer, n);
    }
    ::close(fd);
    return content;
}
