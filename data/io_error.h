#pragma once

#include <QString>

#include <exception>

// A failed file operation. The code follows the I/O codes the suite has always
// shown to its users (2 file not found, 3 invalid filename, 5 access denied,
// 100 read past the end, 101 disk full ...), whatever the platform reported.
class IoError : public std::exception
{
public:
    enum Code {
        FileNotFound = 2,
        PathNotFound = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        SharingViolation = 32,
        NegativeSeek = 131,
        ReadBeyondEnd = 100,
        DiskFull = 101,
        // The file server or the disk did not answer (a network dropped, a
        // machine woken from sleep), or said a file that is there is not:
        // said in Polish, naming the file, never as a bare code.
        Unavailable = 1000,
    };

    explicit IoError(int code, QString path = {});

    // Translates errno of a failed call on `path` into the suite's code.
    static IoError fromErrno(int err, const QString &path);

    int code() const { return m_code; }
    // The file or folder the failed call was on; may be empty.
    const QString &path() const { return m_path; }
    // The text shown in the error box, e.g. "File not found.".
    QString message() const;
    // The text followed by the file it was about, where the text does not
    // name it already.
    QString messageWithFile() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_code;
    QString m_path;
    QByteArray m_what;
};
