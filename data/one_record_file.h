#pragma once

#include "atomic_file_writer.h"

#include <QString>

#include <type_traits>

// The files of one record: parameters, lists, templates, font settings.

// True when something other than a folder lies at `path`.
bool fileExists(const QString &path);

// Opens the file existing, reads record 0, closes. A shorter file fails with
// "Read beyond end of file" and leaves `record` as it was; bytes after the
// record are ignored.
void readRecordFile(const QString &path, void *record, qint64 size);
// Creates the file holding `record` if there is no file at `path`. An existing
// file is left as it is, whatever its length. Returns true if it created one.
bool UtworzJesliBrak(const QString &path, const void *record, qint64 size);

template<typename Record>
void readRecordFile(const QString &path, Record &record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    readRecordFile(path, &record, sizeof record);
}

// Creates the file with an all-zero record if it is missing, then reads it.
template<typename Record>
void readCreatingIfMissing(const QString &path, Record &record)
{
    UtworzJesliBrak(path, Record{});
    readRecordFile(path, record);
}

// The record in the file, or an all-zero one where there is no file, as the
// programs would create it.
template<typename Record>
Record readOrEmpty(const QString &path)
{
    Record record{};
    if (fileExists(path))
        readRecordFile(path, record);
    return record;
}

// Replaces the whole file by one record (see AtomicFileWriter).
template<typename Record>
void writeRecordFile(const QString &path, const Record &record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    writeWholeFile(path, &record, sizeof record);
}

template<typename Record>
bool UtworzJesliBrak(const QString &path, const Record &record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    return UtworzJesliBrak(path, &record, sizeof record);
}
