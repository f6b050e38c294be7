/*
 * Walks a folder tree depth first through open descriptors and flattens it into one vector.
 * listFiles opens the root and hands it to Listing::folder, which takes the sorted names of a
 * folder from names(), asks for the status of each relative to the descriptor, appends it and
 * calls itself for subfolders. Whatever the list cannot hold ends the whole walk through
 * cannotHold, so a caller gets a complete list or an exception. Descriptors of subfolders are
 * closed on both ways out.
 */
#include "rachunki/file_list.h"

#include "rachunki/console.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <unistd.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

class Listing
{
public:
    // `skip` is kept as a reference, so it must outlive the Listing; in listFiles it is the
    // caller's own argument.
    Listing(const QString &root, const std::function<bool(const QString &)> &skip)
        : m_root(root)
        , m_skip(skip)
    {}

    std::vector<FileEntry> entries;

    // `fd` stays the caller's to close. `prefix` is empty for the root and otherwise ends in a
    // slash, so "a/" and "b" join to "a/b" and chopped(1) gives back the folder's name.
    void folder(int fd, const QByteArray &prefix, const struct stat &st)
    {
        // Device and inode name a folder whatever path led to it. The set holds just the folders
        // between the root and this one, so two links side by side to one folder are both listed,
        // while a link back to an ancestor would recurse without end and is refused.
        const auto id = std::pair(st.st_dev, st.st_ino);
        if (!m_onTheWay.insert(id).second)
            cannotHold(prefix.chopped(1), u"dowiązanie prowadzi z powrotem do katalogu, w którym leży"_s);
        for (const QByteArray &name : names(fd, prefix)) {
            const QByteArray relative = prefix + name;
            FileEntry e{relative, {}};
            if (::fstatat(fd, name.constData(), &e.st, 0) != 0) {
                const int err = errno;
                struct stat link;
                if (err == ELOOP)
                    cannotHold(relative, u"dowiązanie zatacza koło"_s);
                // The name is there but its target is not. If this second look fails too, the
                // entry itself vanished after its folder was read, and the general message below
                // reports the first error, saved in `err` because this call may overwrite errno.
                if (err == ENOENT && ::fstatat(fd, name.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0)
                    cannotHold(relative, u"dowiązanie prowadzi do pliku, którego nie ma"_s);
                cannotHold(relative, describeError(IoError::fromErrno(err, displayName(relative))));
            }
            if (S_ISREG(e.st.st_mode)) {
                entries.push_back(e);
            } else if (S_ISDIR(e.st.st_mode)) {
                entries.push_back(e);
                const int sub = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (sub < 0)
                    cannotHold(relative, describeError(IoError::fromErrno(errno, displayName(relative))));
                try {
                    folder(sub, relative + '/', e.st);
                } catch (...) {
                    ::close(sub);
                    throw;
                }
                ::close(sub);
            } else {
                cannotHold(relative, u"to nie jest plik ani katalog"_s);
            }
        }
        m_onTheWay.erase(id);
    }

private:
    std::vector<QByteArray> names(int fd, const QByteArray &prefix)
    {
        // closedir() also closes the descriptor given to fdopendir(), and folder() still needs
        // `fd` for its fstatat and openat calls, so the reading works on a duplicate.
        const int own = ::dup(fd);
        DIR *dir = own < 0 ? nullptr : ::fdopendir(own);
        if (!dir) {
            if (own >= 0)
                ::close(own);
            cannotHold(prefix.isEmpty() ? QFile::encodeName(m_root) : prefix.chopped(1),
                       describeError(IoError::fromErrno(errno, m_root)));
        }
        std::vector<QByteArray> result;
        // readdir() returns null both at the end and on an error, and errno alone tells them
        // apart. It is cleared before each call because the work in the loop may leave a value in
        // it.
        errno = 0;
        while (const dirent *e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0
                && !m_skip(QFile::decodeName(e->d_name)))
                result.emplace_back(e->d_name);
            errno = 0;
        }
        const int err = errno;
        ::closedir(dir);
        if (err != 0)
            cannotHold(prefix.chopped(1), describeError(IoError::fromErrno(err, m_root)));
        // Bytes are compared within one folder, not over whole relative names: the list runs "a",
        // "a/b", "a.txt", though a sort of the full names would put "a.txt" before "a/b".
        std::sort(result.begin(), result.end());
        return result;
    }

    [[noreturn]] static void cannotHold(const QByteArray &name, const QString &why)
    {
        throw Notice(u"Kopia nie może objąć „"_s + displayName(name) + u"”: " + why + u'.');
    }

    QString m_root;
    const std::function<bool(const QString &)> &m_skip;
    std::set<std::pair<dev_t, ino_t>> m_onTheWay;
};

} // namespace

std::vector<FileEntry> listFiles(const QString &root, const std::function<bool(const QString &fileName)> &skip)
{
    Listing listing(root, skip);
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        throw Notice(QDir::toNativeSeparators(root) + u": " + describeError(IoError::fromErrno(errno, root)));
    try {
        listing.folder(fd, QByteArray(), st);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    // A member is not moved by a plain return; without std::move the whole vector would be copied.
    return std::move(listing.entries);
}

QString displayName(const QByteArray &name)
{
    return QDir::toNativeSeparators(QFile::decodeName(name));
}
