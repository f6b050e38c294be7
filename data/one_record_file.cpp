#include "data/one_record_file.h"

#include "data/io_error.h"
#include "data/record_file.h"
#include "data/shared_lock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString busyText(const QString &path)
{
    return QStringLiteral("Plik %1 jest właśnie zmieniany na innym stanowisku. Spróbuj ponownie za chwilę.")
        .arg(QFileInfo(path).fileName());
}

void readUnlocked(const QString &path, void *record, qint64 size)
{
    // Read aside first: a failed read leaves the caller's record as it was.
    std::vector<char> buffer(size);
    RecordFile file(path, size, RecordFile::Mode::Read);
    file.read(buffer.data());
    file.close();
    std::memcpy(record, buffer.data(), size);
}

} // namespace

void readRecordFile(const QString &path, void *record, qint64 size)
{
    openWaitingForChange([&] { readUnlocked(path, record, size); },
                         [&](const std::function<void()> &again) {
        const SharedLock lock(path, busyText(path));
        again();
    });
}

bool fileExists(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool UtworzJesliBrak(const QString &path, const void *record, qint64 size)
{
    // A folder of that name does not count, and makes the creation fail.
    if (fileExists(path))
        return false;
    // Nothing is made in a folder this user may only read.
    if (::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0
        && (errno == EACCES || errno == EROFS))
        return false;
    const SharedLock lock(path, busyText(path));
    if (fileExists(path))
        return false;
    writeWholeFile(path, record, size, [&] { lock.confirm("plik.utworz"); });
    return true;
}

void writeRecordFile(const QString &path, const void *record, qint64 size)
{
    const SharedLock lock(path, busyText(path));
    writeWholeFile(path, record, size, [&] { lock.confirm("plik.zapisz"); });
}

void changeRecordFile(const QString &path, void *record, qint64 size, const std::function<void()> &change)
{
    const SharedLock lock(path, busyText(path));
    changeRecordFile(lock, path, record, size, change);
}

void changeRecordFile(const SharedLock &lock, const QString &path, void *record, qint64 size,
                      const std::function<void()> &change)
{
    std::memset(record, 0, size);
    if (fileExists(path))
        readUnlocked(path, record, size);
    change();
    writeWholeFile(path, record, size, [&] { lock.confirm("plik.zmien"); });
}

QString recordFileBusyText(const QString &path)
{
    return busyText(path);
}
