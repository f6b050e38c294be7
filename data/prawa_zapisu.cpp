/*
 * Tells a folder that refuses writes from other failures, and words the refusal for the user.
 */
#include "data/prawa_zapisu.h"

#include "data/data_path.h"
#include "data/io_error.h"
#include "data/notice.h"
#include "data/pliki.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

bool tylkoDoOdczytu(const QString &katalogDanych)
{
    for (const QString &folder : {QStringLiteral("Admini"), pliki::folder_list}) {
        const QString sciezka = dataPath(katalogDanych, u'\\' + folder);
        // Only a refused right or a read-only mount counts; a folder that is missing, for
        // instance, gives ENOENT and does not make the data read-only.
        if (::access(QFile::encodeName(sciezka).constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
            return true;
    }
    return false;
}

QString tekstTylkoDoOdczytu(const QString &katalogDanych)
{
    return QStringLiteral("W folderze danych %1 można tylko czytać: rachunki da się przeglądać i drukować, ale zmian "
                          "nie da się tu zapisać.")
        .arg(QDir::toNativeSeparators(katalogDanych));
}

QString brakPrawaZapisu(const QString &folder, const QString &skutek)
{
    return QStringLiteral("Brak prawa zapisu w katalogu %1 – tu można tylko czytać. %2")
        .arg(QDir::toNativeSeparators(folder), skutek);
}

void usunPlikNaZyczenie(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return;
    // Kept at once, since the calls that build the message may change errno.
    const int err = errno;
    // Removing a file takes the right to write in its folder, not in the file, so the message
    // names the folder.
    if (err == EACCES || err == EPERM || err == EROFS)
        throw Notice(brakPrawaZapisu(QFileInfo(path).absolutePath(), QStringLiteral("Nic nie usunięto.")));
    throw IoError::fromErrno(err, path);
}
