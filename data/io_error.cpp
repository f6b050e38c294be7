#include "data/io_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

IoError::IoError(int code, QString path)
    : m_code(code)
    , m_path(std::move(path))
    , m_what(message().toUtf8())
{}

IoError IoError::fromErrno(int err, const QString &path)
{
    switch (err) {
    case ENOENT: {
        // A network client may say so of a file that is there, for a moment.
        if (::access(QFile::encodeName(path).constData(), F_OK) == 0)
            return IoError(Unavailable, path);
        // The folder on the way decides between the two texts: a missing file
        // in an existing folder is "not found", a missing folder "invalid".
        const QFileInfo parent(QFileInfo(path).absolutePath());
        return IoError(parent.isDir() ? FileNotFound : PathNotFound, path);
    }
    case EIO:
    case ETIMEDOUT:
    case ECONNRESET:
    case ECONNABORTED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ENOTCONN:
    case ESTALE:
    case ENOLINK:
    case ECOMM:
    case EREMOTEIO:
        return IoError(Unavailable, path);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return IoError(PathNotFound, path);
    case EMFILE:
    case ENFILE:
        return IoError(TooManyOpenFiles, path);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return IoError(AccessDenied, path);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return IoError(DiskFull, path);
    case EAGAIN:
        return IoError(SharingViolation, path);
    default:
        // Errors without a counterpart keep their errno, moved past the
        // codes above so that one never poses as another.
        return IoError(1000 + err, path);
    }
}

QString IoError::message() const
{
    switch (m_code) {
    case FileNotFound:
        return QStringLiteral("File not found.");
    case PathNotFound:
        return QStringLiteral("Invalid filename.");
    case TooManyOpenFiles:
        return QStringLiteral("Too many open files.");
    case AccessDenied:
        return QStringLiteral("File access denied.");
    case ReadBeyondEnd:
        return QStringLiteral("Read beyond end of file.");
    case DiskFull:
        return QStringLiteral("Disk full.");
    case Unavailable:
        return QStringLiteral("Plik %1 jest chwilowo niedostępny (dysk sieciowy albo dysk nie odpowiada). "
                              "Spróbuj ponownie za chwilę.")
            .arg(QDir::toNativeSeparators(m_path));
    default:
        return QStringLiteral("I/O error %1.").arg(m_code);
    }
}

QString IoError::messageWithFile() const
{
    if (m_path.isEmpty() || m_code == Unavailable)
        return message();
    return message() + u"\nPlik: " + QDir::toNativeSeparators(m_path);
}
