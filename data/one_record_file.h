#pragma once

#include "data/atomic_file_writer.h"
#include "data/io_error.h"
#include "data/notice.h"

#include <QString>

#include <functional>
#include <type_traits>

// The files of one record: parameters, lists, templates, font settings. Every
// change of such a file is made under its lock (see SharedLock), and a reader
// that finds the file missing while another workstation replaces it waits.

// True when something other than a folder lies at `path`.
bool fileExists(const QString &path);
// True when nothing lies at `path` in a folder that is there, asked so that
// no failure passes for a missing file: a folder above that this user may
// not look into throws IoError; a folder at `path` is something (reading it
// fails then).
bool brakPliku(const QString &path);

// Opens the file existing, reads record 0, closes. A shorter file fails with
// "Read beyond end of file" and leaves `record` as it was; bytes after the
// record are ignored.
void readRecordFile(const QString &path, void *record, qint64 size);
// Creates the file holding `record` if there is no file at `path`. An existing
// file is left as it is, whatever its length, and nothing is made in a folder
// this user may only read. Returns true if it created one.
bool UtworzJesliBrak(const QString &path, const void *record, qint64 size);
// Replaces the whole file by one record (see AtomicFileWriter). A file
// longer than the record is not cut back to it: Notice, nothing written.
void writeRecordFile(const QString &path, const void *record, qint64 size);
// Reads the record (all zeros where there is no file), lets `change` alter it
// and writes it back, all under the file's lock, so that a change another
// workstation makes at the same moment is not lost.
void changeRecordFile(const QString &path, void *record, qint64 size, const std::function<void()> &change);
// The same under the file's lock that the caller holds (a change that must
// be made together with another file's).
class SharedLock;
void changeRecordFile(const SharedLock &lock, const QString &path, void *record, qint64 size,
                      const std::function<void()> &change);
// A file of any length (a note of this product's own) changed as a whole in
// the same way: `change` gets what the file holds (empty where there is
// none) and returns what it is to hold; nothing is written when that is the
// same.
void changeWholeFile(const QString &path, const std::function<QByteArray(const QByteArray &)> &change);
// What a caller taking the file's lock tells when it is busy.
QString recordFileBusyText(const QString &path);

template<typename Record>
void readRecordFile(const QString &path, Record &record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    readRecordFile(path, &record, sizeof record);
}

// Creates the file with an all-zero record if it is missing, then reads it;
// in a folder this user may only read, a missing file reads as it would
// have been made.
template<typename Record>
void readCreatingIfMissing(const QString &path, Record &record)
{
    if (!UtworzJesliBrak(path, Record{}) && !fileExists(path)) {
        record = Record{};
        return;
    }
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

// The same where the file cannot be read either (a setting with a default
// of its own, such as the print font: `sprawdz` names such a file).
template<typename Record>
Record readOrDefault(const QString &path)
{
    try {
        return readOrEmpty<Record>(path);
    } catch (const IoError &) {
    } catch (const Notice &) {}
    return Record{};
}

template<typename Record>
void writeRecordFile(const QString &path, const Record &record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    writeRecordFile(path, &record, sizeof record);
}

// The record as `change` left it and as it was written.
template<typename Record, typename Change>
Record changeRecordFile(const QString &path, Change &&change)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record{};
    changeRecordFile(path, &record, sizeof record, [&] { change(record); });
    return record;
}

template<typename Record>
bool UtworzJesliBrak(const QString &path, const Record &record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    return UtworzJesliBrak(path, &record, sizeof record);
}
