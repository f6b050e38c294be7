#pragma once

#include <QString>

#include <functional>

// Replaces a whole file without ever leaving it empty or short: the new content
// goes to a temporary file in the same folder (named as temporary_files.h
// says), which is flushed and renamed over the old file on commit(). Until
// then, and after any failure, the old file is untouched; the temporary file
// is removed unless committed. Failures throw IoError.
//
// The new file is given the rights of the file it replaces (`rightsOf`, the
// file itself unless said otherwise): its mode and group, and its owner where
// this user may set it. On a shared folder every user who could write the old
// file must be able to write the new one. Where the file system does not keep
// what it is given (a network share that sets modes and owners itself), or
// somebody would lose a right, rightsKept() says so and the caller writes the
// old file in place instead.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path, const QString &rightsOf = {});
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    void write(const void *data, qint64 size);
    // Appends `length` bytes of the open file `fd` from `offset`, copied by
    // the kernel where the file systems allow it. Failures (the source
    // shorter than asked included) throw IoError.
    void copyFrom(int fd, qint64 offset, qint64 length);
    // `beforeRename` runs before each attempt to put the file in place (a
    // lock holder's check); what it throws leaves the old file as it was.
    // Put in place as `asPath` where given, instead of the path it was made for.
    void commit(const std::function<void()> &beforeRename = {}, const QString &asPath = {});
    bool rightsKept() const { return m_rightsKept; }

private:
    [[noreturn]] void fail(int err);

    QString m_path;
    QByteArray m_tempName;
    int m_fd = -1;
    bool m_rightsKept = true;
};

// Renames `from` over `to` (and flushes the folder, so that the rename
// survives a power cut), or removes `path`, waiting a little while a network
// share refuses because the file is open elsewhere; `before` runs before each
// attempt. Return 0 or the errno of the failure; a file already gone is
// removed.
[[nodiscard]] int replaceFile(const QByteArray &from, const QByteArray &to, const std::function<void()> &before = {});
[[nodiscard]] int removeFile(const QByteArray &path, const std::function<void()> &before = {});
// Flushes the folder holding `path`; 0 or the errno.
[[nodiscard]] int syncFolderOf(const QByteArray &path);

// The whole file at `path` becomes exactly these bytes (`beforeRename` as
// for commit()): through a replacement where it keeps the file's rights, in
// place otherwise (`beforeRename` then runs before each write).
void writeWholeFile(const QString &path, const void *data, qint64 size, const std::function<void()> &beforeRename = {});
// Writes `size` bytes from `data` into the existing file `path` at `offset`,
// then cuts the file where they end (unless `cut` is false) and flushes it;
// `before` runs before each write.
void writeInPlace(const QString &path, qint64 offset, const void *data, qint64 size,
                  const std::function<void()> &before, bool cut = true);
