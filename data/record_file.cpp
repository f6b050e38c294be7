#include "data/record_file.h"

#include "data/io_error.h"
#include "data/links.h"
#include "data/share_retry.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RecordFile::RecordFile(const QString &path, qint64 recordSize, Mode mode)
    : m_path(path)
    , m_name(QFile::encodeName(path))
    , m_recordSize(recordSize)
    , m_readOnly(mode == Mode::Read)
{
    // Not blocking: a pipe put where a data file should be must not hold
    // the program up; it is refused below.
    int flags = (mode == Mode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    if (mode == Mode::Create)
        flags |= O_CREAT | O_TRUNC;
    m_fd = openOnShare(ShareCall::Open, m_name, flags, 0666);
    if (m_fd < 0)
        throwFileError(errno, path);
    // Only a regular file is a record file: a folder, a pipe or a device
    // (a link to /dev/zero would read forever) is refused as a folder is.
    struct stat st;
    const int statErr = ::fstat(m_fd, &st) == 0 ? 0 : errno;
    if (statErr != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        fail(statErr != 0 ? statErr : EISDIR);
    }
}

RecordFile::~RecordFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RecordFile::fail(int err) const
{
    throw IoError::fromErrno(err, m_path);
}

qint64 RecordFile::readMany(void *records, qint64 count)
{
    const qint64 whole = readAt(m_position, records, count);
    m_position += whole;
    return whole;
}

qint64 RecordFile::readAt(qint64 recordNumber, void *records, qint64 count) const
{
    auto *out = static_cast<char *>(records);
    const qint64 wanted = count * m_recordSize;
    qint64 done = 0;
    while (done < wanted) {
        ssize_t n = 0;
        if (const int err = onShare(ShareCall::Read, m_name, [&] {
                n = ::pread(m_fd, out + done, wanted - done, recordNumber * m_recordSize + done);
                return n < 0 ? -1 : 0;
            }))
            fail(err);
        if (n == 0)
            break;
        done += n;
    }
    return done / m_recordSize;
}

void RecordFile::read(void *record)
{
    if (readMany(record, 1) != 1)
        throw IoError(IoError::ReadBeyondEnd, m_path);
}

void RecordFile::write(const void *record)
{
    writeMany(record, 1);
}

void RecordFile::writeMany(const void *records, qint64 count)
{
    const auto *in = static_cast<const char *>(records);
    const qint64 wanted = count * m_recordSize;
    qint64 done = 0;
    while (done < wanted) {
        // The same bytes at the same place: a write repeated after a failure
        // changes nothing that the first one may have done.
        ssize_t n = 0;
        if (const int err = onShare(ShareCall::Write, m_name, [&] {
                if (m_guard)
                    m_guard();
                n = ::pwrite(m_fd, in + done, size_t(wanted - done), m_position * m_recordSize + done);
                return n < 0 ? -1 : 0;
            }))
            fail(err);
        if (n == 0)
            fail(ENOSPC);
        done += n;
    }
    m_position += count;
}

void RecordFile::flush()
{
    if (const int err = onShare(ShareCall::Flush, m_name, [&] { return ::fdatasync(m_fd); }))
        fail(err);
}

bool RecordFile::cutTo(qint64 records)
{
    return onShare(ShareCall::Cut, m_name,
                   [&] {
        if (m_guard)
            m_guard();
        return ::ftruncate(m_fd, records * m_recordSize);
                   })
        == 0;
}

void RecordFile::seek(qint64 recordNumber)
{
    if (recordNumber < 0)
        throw IoError(IoError::NegativeSeek, m_path);
    m_position = recordNumber;
}

qint64 RecordFile::size() const
{
    // Asked of the file server itself: a network client may answer fstat()
    // from what it saw a second ago, before another workstation appended.
    struct statx st;
    const int err = onShare(ShareCall::Size, m_name, [&] { return ::statx(m_fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &st); });
    if (err == 0)
        return qint64(st.stx_size) / m_recordSize;
    // A reader's file that another workstation is replacing right now is
    // asked for by a name that is going (access denied, not found): the
    // file it has open keeps reading as it was, at the length it had. A
    // writer holds the lock, and must not append at a length a client
    // remembers, so it fails.
    const bool replaced = m_readOnly && (err == EACCES || err == ENOENT);
    if (err != ENOSYS && err != EINVAL && !replaced)
        fail(err);
    struct stat old;
    if (::fstat(m_fd, &old) != 0)
        fail(errno);
    return old.st_size / m_recordSize;
}

void RecordFile::close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail(errno);
}
