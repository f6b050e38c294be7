#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Temporary files and folders stand beside what they will become, named
// "." + its name + ".tmp-" + host + "-" + process + "-" + a random suffix, so
// that whoever finds one left behind by a killed program can tell whose it is.

struct TemporaryFile
{
    QString target; // the name of the file or folder it stands in for
    QString host; // empty for a name of an earlier version, whose owner is unknown
    qint64 pid = 0;

    // Its writer ran on this machine and no process has its number any more.
    bool ownerGone() const;
    // "stacja NAZWA, proces 123" or "nieznany", for messages.
    QString ownerText() const;
};

// A new temporary name for `target` in `folder` (both as the file system holds them).
QByteArray temporaryPath(const QByteArray &folder, const QByteArray &target);

// What the name of a temporary file says, or nothing for any other name.
std::optional<TemporaryFile> temporaryFile(const QString &fileName);

// Removes, in `folder`, the temporary files and folders whose target
// `matches` accepts and whose owner is certainly gone. Best effort: what
// cannot be removed stays for the next time.
void removeAbandoned(const QString &folder, const std::function<bool(const QString &target)> &matches);

// Removes a folder with everything in it (or a file), names taken as bytes.
// 0 or the errno of the first failure.
[[nodiscard]] int removeTree(const QByteArray &path);
