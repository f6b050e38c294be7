/*
 * Builds, recognizes and deletes temporary names that carry their writer's host and process
 * number. temporaryPath composes a name that the first pattern in temporaryFile takes apart, so
 * the two must change together. removeAbandoned lists one folder and hands removeTreeAt the
 * entries whose target is accepted and whose owner is gone; removeTree starts the same recursion
 * from a path.
 */
#include "data/temporary_files.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString thisHost()
{
    QString host = QSysInfo::machineHostName();
    for (QChar &c : host) {
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-')
            c = u'_';
    }
    // Must not be empty: an empty host marks the older name form, whose owner ownerGone never
    // reports as gone.
    return host.isEmpty() ? QStringLiteral("_") : host;
}

// Empties a folder depth first through open descriptors. A symbolic link is unlinked, not
// followed, and an entry already missing counts as removed.
[[nodiscard]] int removeTreeAt(int parent, const char *name)
{
    struct stat st;
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent, name, 0) == 0 || errno == ENOENT ? 0 : errno;
    // A folder restored read-only must still be emptied. One whose mode is not
    // ours to change may be writable all the same: the removals below say.
    if (::fchmodat(parent, name, 0700, 0) != 0 && errno != EPERM && errno != EACCES)
        return errno;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        // Saved before close, which may overwrite errno. Once fdopendir succeeds, closedir closes
        // fd instead.
        const int err = errno;
        ::close(fd);
        return err;
    }
    int err = 0;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 && err == 0)
            err = removeTreeAt(fd, e->d_name);
    }
    ::closedir(dir);
    if (err == 0 && ::unlinkat(parent, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
        err = errno;
    return err;
}

} // namespace

bool TemporaryFile::ownerGone() const
{
    // Signal 0 delivers nothing and only tests for the process. EPERM would mean it exists under
    // another user, so only ESRCH counts; zero and negative numbers are excluded because kill
    // treats them as process groups.
    return !host.isEmpty() && host == thisHost() && pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0
        && errno == ESRCH;
}

QString TemporaryFile::ownerText() const
{
    if (host.isEmpty())
        return QStringLiteral("nieznany");
    return QStringLiteral("stacja %1, proces %2").arg(host).arg(pid);
}

QByteArray temporaryPath(const QByteArray &folder, const QByteArray &target)
{
    return folder + "/." + target + ".tmp-" + QFile::encodeName(thisHost()) + '-' + QByteArray::number(::getpid()) + '-'
        + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

std::optional<TemporaryFile> temporaryFile(const QString &fileName)
{
    // The number and suffix contain no hyphen, so a host may: ".a.dat.tmp-pc-1-77-1z" gives target
    // "a.dat", host "pc-1" and process 77.
    static const QRegularExpression named(QStringLiteral("^\\.(.+)\\.tmp-(.+)-([0-9]+)-[0-9a-z]+$"));
    static const QRegularExpression earlier(QStringLiteral("^\\.(.+)\\.tmp[0-9a-z]+$"));
    if (const auto m = named.match(fileName); m.hasMatch())
        return TemporaryFile{m.captured(1), m.captured(2), m.captured(3).toLongLong()};
    if (const auto m = earlier.match(fileName); m.hasMatch())
        return TemporaryFile{m.captured(1), QString(), 0};
    return std::nullopt;
}

void removeAbandoned(const QString &folder, const std::function<bool(const QString &target)> &matches)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent *e = ::readdir(dir)) {
        const auto t = temporaryFile(QFile::decodeName(e->d_name));
        if (t && matches(t->target) && t->ownerGone())
            (void)removeTreeAt(fd, e->d_name);
    }
    ::closedir(dir);
}

int removeTree(const QByteArray &path)
{
    return removeTreeAt(AT_FDCWD, path.constData());
}
