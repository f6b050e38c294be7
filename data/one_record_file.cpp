#include "one_record_file.h"

#include "record_file.h"

#include <QFile>

#include <sys/stat.h>

void readRecordFile(const QString &path, void *record, qint64 size)
{
    RecordFile file(path, size);
    file.read(record);
    file.close();
}

bool UtworzJesliBrak(const QString &path, const void *record, qint64 size)
{
    // Anything but a folder counts as present; a folder of that name makes
    // the creation fail.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        return false;
    writeWholeFile(path, record, size);
    return true;
}
