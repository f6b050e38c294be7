#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file the user names (a CSV file to import, an
// archive): read at once, any failure thrown as IoError.
QByteArray readWholeFile(const QString &path);
