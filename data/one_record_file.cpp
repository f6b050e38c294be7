#include "one_record_file.h"

#include "record_file.h"

#include <QFile>

#include <cstring>
#include <sys/stat.h>
#include <vector>

void readRecordFile(const QString &path, void *record, qint64 size)
{
    // Read aside first: a failed read leaves the caller's record as it was.
    std::vector<char> buffer(size);
    RecordFile file(path, size);
    file.read(buffer.data());
    file.close();
    std::memcpy(record, buffer.data(), size);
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
    writeWholeFile(path, record, size);
    return true;
}
