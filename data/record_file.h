#pragma once

#include <QString>

#include <functional>

// A file of fixed-size records with no header: record n lies at byte n * size.
// Opened with nothing locked, so other programs and workstations may use the
// file at the same time; for reading alone where nothing is written, so that
// a user with read rights only can read. Every failure throws IoError; the
// destructor closes a file left open by a failed command.
class RecordFile
{
public:
    enum class Mode {
        Read, // an existing file, to read only
        ReadWrite, // an existing file
        Create, // a new file, or an existing one cut to nothing
    };

    RecordFile(const QString &path, qint64 recordSize, Mode mode = Mode::ReadWrite);
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    // Runs `before` before each attempt to write or cut the file (a lock
    // holder's check); what it throws stops the write.
    void guardWrites(std::function<void()> before) { m_guard = std::move(before); }

    // Reads or writes one whole record at the current position, then moves on.
    void read(void *record);
    void write(const void *record);
    // Writes `count` whole records at the current position, then moves on.
    void writeMany(const void *records, qint64 count);
    // Reads up to `count` whole records; returns how many were read.
    qint64 readMany(void *records, qint64 count);
    // The same from record `recordNumber`, the position left as it is: more
    // threads may read at once.
    qint64 readAt(qint64 recordNumber, void *records, qint64 count) const;

    // Waits until what was written is on the disk (or with the file server).
    void flush();
    void seek(qint64 recordNumber);
    // Cuts the file to its first `records` records, taking away the part of a
    // record that a failed write left; false when the file cannot be cut.
    bool cutTo(qint64 records);
    // Whole records in the file, as the file server sees it now; an
    // incomplete tail does not count. Reads up to the end see them all.
    qint64 size() const;
    qint64 position() const { return m_position; }
    // The open file, for copying a range of it (AtomicFileWriter::copyFrom).
    int descriptor() const { return m_fd; }
    void close();

private:
    [[noreturn]] void fail(int err) const;

    QString m_path;
    QByteArray m_name;
    qint64 m_recordSize;
    qint64 m_position = 0;
    int m_fd = -1;
    bool m_readOnly = false;
    std::function<void()> m_guard;
};
