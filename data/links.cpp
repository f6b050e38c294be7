/*
 * Follows symbolic links and, when a path cannot be reached, looks for the link at fault. The path
 * is tried from the root down, and a link without a target becomes a Notice naming both; other
 * failures go out as IoError.
 */
#include "data/links.h"

#include "data/io_error.h"
#include "data/notice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

bool isLink(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool leadsNowhere(const QByteArray &path)
{
    struct stat st;
    // lstat sees the link itself, stat what it leads to. Errors such as a refused permission do
    // not count as a missing target.
    return isLink(path) && ::stat(path.constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

QString text(const QString &link)
{
    return QStringLiteral("Nie ma %1, do którego prowadzi dowiązanie %2 (czy dysk sieciowy jest podłączony?).")
        .arg(QDir::toNativeSeparators(QFileInfo(link).symLinkTarget()), QDir::toNativeSeparators(link));
}

} // namespace

QString followedPath(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (!isLink(name))
        return path;
    const QString target = QFileInfo(path).canonicalFilePath();
    // A loop of links also gives an empty path here, but danglingLinkText does not report it, so
    // `path` itself is named.
    if (target.isEmpty())
        throw Notice(danglingLinkText(path).isEmpty() ? text(path) : danglingLinkText(path));
    return target;
}

QString danglingLinkText(const QString &path)
{
    // From the top: a missing share makes every link below it lead nowhere.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // "/mnt/dane/a" is tried as "/mnt", "/mnt/dane" and, with no slash left, whole.
    for (qsizetype slash = absolute.indexOf(u'/', 1);; slash = absolute.indexOf(u'/', slash + 1)) {
        const QString part = slash < 0 ? absolute : absolute.left(slash);
        if (leadsNowhere(QFile::encodeName(part)))
            return text(part);
        if (slash < 0)
            return QString();
    }
}

void throwFileError(int err, const QString &path)
{
    if (err == ENOENT || err == ENOTDIR) {
        if (const QString link = danglingLinkText(path); !link.isEmpty())
            throw Notice(link);
    }
    throw IoError::fromErrno(err, path);
}
