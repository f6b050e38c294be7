#pragma once

#include <QString>
#include <QStringList>

// A gzip-compressed tar archive of files below a folder, and back. Failures
// throw Notice naming the file; a failed write of the archive throws the
// IoError of the write.

// Writes `names` (relative to `root`, folders and regular files) into the
// archive at `path`, which appears whole or not at all.
void writeTarGz(const QString &path, const QString &root, const QStringList &names);

// Unpacks the archive at `path` into `folder`. An archive holding anything
// but files and folders, or a name reaching outside `folder`, throws Notice.
void extractTarGz(const QString &path, const QString &folder);
