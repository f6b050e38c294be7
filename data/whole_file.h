#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file the user names (a CSV file to import, an
// archive): read at once, any failure thrown as IoError.
QByteArray readWholeFile(const QString &path);
// The same from the open file `fd`, which it closes.
QByteArray readWholeFile(int fd, const QString &path);
