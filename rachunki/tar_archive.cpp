#include "rachunki/tar_archive.h"

#include "data/atomic_file_writer.h"
#include "rachunki/console.h"
#include "rachunki/gzip_check.h"

#include <QFile>
#include <QScopeGuard>

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <clocale>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Archive = std::unique_ptr<archive, int (*)(archive *)>;
using Entry = std::unique_ptr<archive_entry, void (*)(archive_entry *)>;

// libarchive converts names through the character set of the C locale. With
// UTF-8 there, names written by earlier versions (UTF-8 in the archive) come
// back as they were, and the byte names written now pass unchanged. On this
// thread only, while this lives.
class Utf8Names
{
public:
    Utf8Names()
        : m_utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)))
        , m_before(m_utf8 ? uselocale(m_utf8) : locale_t(nullptr))
    {}
    ~Utf8Names()
    {
        if (m_utf8) {
            uselocale(m_before);
            freelocale(m_utf8);
        }
    }
    Utf8Names(const Utf8Names &) = delete;
    Utf8Names &operator=(const Utf8Names &) = delete;

private:
    locale_t m_utf8;
    locale_t m_before;
};

QString archiveError(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : u"nieznany błąd archiwum"_s;
}

// Any status but OK stops: a warning may mean a name or a size was not kept.
void check(archive *a, la_ssize_t status, const QString &what)
{
    if (status != ARCHIVE_OK)
        throw Notice(what + u": " + archiveError(a) + u'.');
}

// A failed read or write of a file, named.
[[noreturn]] void fileFailed(const QByteArray &name, int err)
{
    throw Notice(displayName(name) + u": " + describeError(IoError::fromErrno(err, displayName(name))));
}

[[noreturn]] void notABackup(const QString &what)
{
    throw Notice(u"Archiwum nie jest kopią katalogu danych: zawiera „"_s + what + u"”.");
}

[[noreturn]] void notWhole(const QByteArray &name)
{
    throw Notice(u"Archiwum nie jest kopią katalogu danych: plik „"_s + QFile::decodeName(name)
                 + u"” ma w nim luki albo inną długość, niż zapowiada.");
}

// Archive writing through an AtomicFileWriter, so the archive appears whole
// or not at all.
struct Output
{
    explicit Output(const QString &path)
        : file(path)
    {}

    AtomicFileWriter file;
    std::optional<IoError> error;

    static la_ssize_t write(archive *, void *data, const void *buffer, size_t size)
    {
        auto *o = static_cast<Output *>(data);
        try {
            o->file.write(buffer, qint64(size));
            return la_ssize_t(size);
        } catch (const IoError &e) {
            o->error = e;
            return -1;
        }
    }
};

void addFile(archive *a, const QString &root, const FileEntry &f)
{
    const QString name = displayName(f.name);
    const Entry entry(archive_entry_new(), archive_entry_free);
    archive_entry_copy_stat(entry.get(), &f.st);
    archive_entry_copy_pathname(entry.get(), f.name.constData());
    check(a, archive_write_header(a, entry.get()), name);
    if (!S_ISREG(f.st.st_mode))
        return;
    const QByteArray path = QFile::encodeName(root) + '/' + f.name;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fileFailed(f.name, errno);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fileFailed(f.name, errno);
        if (n == 0)
            break;
        if (total + n > f.st.st_size)
            break;
        if (archive_write_data(a, buffer.constData(), size_t(n)) != n)
            throw Notice(name + u": " + archiveError(a) + u'.');
        total += n;
    }
    // A file that changed its length while being read would make a broken archive.
    if (total != f.st.st_size)
        throw Notice(name + u": plik zmienił się w trakcie kopiowania. Spróbuj ponownie.");
}

// Reads the archive at `path` entry by entry; `each` gets the entry's name
// as the file system will hold it, and reads or skips its data.
template<typename Each>
void readTarGz(const QString &path, Each &&each)
{
    const Archive r(archive_read_new(), archive_read_free);
    archive_read_support_filter_gzip(r.get());
    archive_read_support_format_tar(r.get());
    const QString shown = QDir::toNativeSeparators(path);
    check(r.get(), archive_read_open_filename(r.get(), QFile::encodeName(path).constData(), 1 << 16), shown);
    archive_entry *entry = nullptr;
    int status;
    while ((status = archive_read_next_header(r.get(), &entry)) == ARCHIVE_OK) {
        const char *name = archive_entry_pathname(entry);
        if (!name)
            notABackup(u"nazwę, której nie da się odczytać"_s);
        each(r.get(), entry, QByteArray(name));
    }
    if (status != ARCHIVE_EOF)
        check(r.get(), status, shown);
}

// What an archive holds, as a list of files would: name, kind and size.
struct Held
{
    QByteArray name;
    mode_t kind;
    qint64 size;
    bool operator==(const Held &) const = default;
};

Held held(const FileEntry &f)
{
    return {f.name, mode_t(f.st.st_mode & S_IFMT), S_ISREG(f.st.st_mode) ? qint64(f.st.st_size) : 0};
}

// A name inside the archive split into the folders on its way and its last
// part, refused when it would reach outside the folder it is restored to or
// name the folder itself (".").
QList<QByteArray> safeParts(const QByteArray &name)
{
    QList<QByteArray> parts;
    for (const QByteArray &part : name.split('/')) {
        if (part == "..")
            notABackup(QFile::decodeName(name));
        if (!part.isEmpty() && part != ".")
            parts << part;
    }
    if (name.startsWith('/') || parts.isEmpty())
        notABackup(QFile::decodeName(name));
    return parts;
}

// Unpacks into a folder nobody else writes. Only files and folders are made
// (never a link), so a name inside can never be led outside.
class Unpacking
{
public:
    explicit Unpacking(const QString &folder)
        : m_root(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_root < 0)
            fileFailed(QFile::encodeName(folder), errno);
    }
    ~Unpacking() { ::close(m_root); }
    Unpacking(const Unpacking &) = delete;
    Unpacking &operator=(const Unpacking &) = delete;

    void entry(archive *r, archive_entry *e, const QByteArray &name)
    {
        const auto kind = archive_entry_filetype(e);
        // A backup holds files and folders only: a link or device would
        // reach outside the restored folder.
        if ((kind != AE_IFREG && kind != AE_IFDIR) || archive_entry_hardlink(e))
            notABackup(QFile::decodeName(name));
        // The data folder itself ("./"): its bits and times go to the folder
        // unpacked into.
        if (kind == AE_IFDIR && (name == "./" || name == ".")) {
            m_folders.insert(m_folders.begin(),
                             {QByteArrayLiteral("."),
                              mode_t(archive_entry_perm(e) & 0777),
                              {archive_entry_mtime(e), archive_entry_mtime_nsec(e)}});
            return;
        }
        QList<QByteArray> parts = safeParts(name);
        const QByteArray last = parts.takeLast();
        const QByteArray relative = parts.isEmpty() ? last : parts.join('/') + '/' + last;
        const int parent = folderOnTheWay(parts);
        const auto closing = qScopeGuard([&] {
            if (parent != m_root)
                ::close(parent);
        });
        // Never set-uid, set-gid or sticky from an archive.
        const mode_t mode = archive_entry_perm(e) & 0777;
        const timespec modified{archive_entry_mtime(e), archive_entry_mtime_nsec(e)};
        if (kind == AE_IFDIR) {
            if (::mkdirat(parent, last.constData(), 0700) != 0 && errno != EEXIST)
                fileFailed(relative, errno);
            m_folders.push_back({relative, mode, modified});
            return;
        }
        const int fd = ::openat(parent, last.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            throw Notice(u"Archiwum nie jest kopią katalogu danych: zawiera „"_s + QFile::decodeName(name)
                         + u"” dwa razy.");
        if (fd < 0)
            fileFailed(relative, errno);
        const auto closingFile = qScopeGuard([fd] { ::close(fd); });
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        qint64 written = 0;
        int status;
        const qint64 length = archive_entry_size(e);
        // A backup holds every byte of its files: one with holes (a sparse
        // member) would unpack into more than the archive can hold.
        while ((status = archive_read_data_block(r, &block, &size, &offset)) == ARCHIVE_OK) {
            if (offset != written || written + qint64(size) > length)
                notWhole(name);
            writeAt(fd, relative, static_cast<const char *>(block), size, offset);
            written += qint64(size);
        }
        if (status != ARCHIVE_EOF)
            check(r, status, QFile::decodeName(name));
        if (written != length)
            notWhole(name);
        struct stat st;
        if (::ftruncate(fd, length) != 0 || ::fsync(fd) != 0 || ::fchmod(fd, mode) != 0)
            fileFailed(relative, errno);
        const timespec times[2] = {{0, UTIME_OMIT}, modified};
        if (::futimens(fd, times) != 0 || ::fstat(fd, &st) != 0)
            fileFailed(relative, errno);
        if (st.st_size != length)
            fileFailed(relative, EIO);
    }

    // Folders get their bits and times once nothing more is written into
    // them, the deepest first, and are flushed with what they hold.
    void finish()
    {
        for (auto f = m_folders.crbegin(); f != m_folders.crend(); ++f) {
            const int fd = ::openat(m_root, f->name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                fileFailed(f->name, errno);
            const timespec times[2] = {{0, UTIME_OMIT}, f->modified};
            const bool done = ::fsync(fd) == 0 && ::fchmod(fd, f->mode) == 0 && ::futimens(fd, times) == 0;
            const int err = errno;
            ::close(fd);
            if (!done)
                fileFailed(f->name, err);
        }
        if (::fsync(m_root) != 0)
            fileFailed(QByteArray("."), errno);
    }

private:
    struct Folder
    {
        QByteArray name;
        mode_t mode;
        timespec modified;
    };

    // The folder the parts lead to, made where missing.
    int folderOnTheWay(const QList<QByteArray> &parts)
    {
        int fd = m_root;
        QByteArray relative;
        for (const QByteArray &part : parts) {
            relative += (relative.isEmpty() ? "" : "/") + part;
            if (::mkdirat(fd, part.constData(), 0700) != 0 && errno != EEXIST)
                fileFailed(relative, errno);
            const int next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int err = errno;
            if (fd != m_root)
                ::close(fd);
            if (next < 0)
                fileFailed(relative, err);
            fd = next;
        }
        return fd;
    }

    static void writeAt(int fd, const QByteArray &name, const char *data, size_t size, off_t offset)
    {
        while (size > 0) {
            const ssize_t n = ::pwrite(fd, data, size, offset);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fileFailed(name, n < 0 ? errno : ENOSPC);
            data += n;
            size -= size_t(n);
            offset += n;
        }
    }

    int m_root;
    std::vector<Folder> m_folders;
};

} // namespace

void writeTarGz(const QString &path, const QString &root, const std::vector<FileEntry> &entries)
{
    const Utf8Names names;
    {
        Output output(path);
        const Archive tar(archive_write_new(), archive_write_free);
        const QString shown = QDir::toNativeSeparators(path);
        try {
            check(tar.get(), archive_write_add_filter_gzip(tar.get()), shown);
            check(tar.get(), archive_write_set_format_pax_restricted(tar.get()), shown);
            // Names that are not UTF-8 (a list named on Windows) go in as bytes.
            check(tar.get(), archive_write_set_format_option(tar.get(), "pax", "hdrcharset", "BINARY"), shown);
            // No padding after the compressed data: the archive ends where gzip does.
            check(tar.get(), archive_write_set_bytes_in_last_block(tar.get(), 1), shown);
            check(tar.get(), archive_write_open(tar.get(), &output, nullptr, &Output::write, nullptr), shown);
            for (const FileEntry &f : entries)
                addFile(tar.get(), root, f);
            check(tar.get(), archive_write_close(tar.get()), shown);
        } catch (const Notice &) {
            // A failed write of the archive says why in the suite's words.
            if (output.error)
                throw Notice(shown + u": " + describeError(*output.error));
            throw;
        }
        namingFile(path, [&] { output.file.commit(); });
    }

    std::vector<Held> written;
    try {
        checkGzip(path);
        readTarGz(path, [&](archive *r, archive_entry *e, const QByteArray &name) {
            // A folder's name is written with a "/" after it.
            const QByteArray held = name.endsWith('/') ? name.chopped(1) : name;
            written.push_back({held, mode_t(archive_entry_filetype(e)), archive_entry_size(e)});
            check(r, archive_read_data_skip(r), displayName(name));
        });
    } catch (const Notice &e) {
        QFile::remove(path);
        throw Notice(u"Zapisana kopia nie daje się odczytać i została usunięta: "_s + e.text());
    }
    std::vector<Held> expected;
    for (const FileEntry &f : entries)
        expected.push_back(held(f));
    if (written != expected) {
        QFile::remove(path);
        throw Notice(u"Zapisana kopia nie zawiera tego, co do niej zapisano, i została usunięta."_s);
    }
}

void extractTarGz(const QString &path, const QString &folder)
{
    const Utf8Names names;
    checkGzip(path);
    Unpacking unpacking(folder);
    readTarGz(path, [&](archive *r, archive_entry *e, const QByteArray &name) { unpacking.entry(r, e, name); });
    unpacking.finish();
}
