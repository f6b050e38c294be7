#pragma once

#include "rachunki/file_list.h"

#include <QString>

// A gzip-compressed tar archive of files and folders below a folder, and
// back. Names are kept as the bytes the file system holds. Failures throw
// Notice naming the file and saying why.

// Writes `entries` (from listFiles(root)) into the archive at `path`, which
// appears whole or not at all, then reads it back to its end and compares
// what it holds with `entries` (names, kinds, sizes); an archive that does not
// hold them is removed.
void writeTarGz(const QString &path, const QString &root, const std::vector<FileEntry> &entries);

// Checks the whole archive at `path` (the gzip checksum at its very end)
// before unpacking it into `folder`, an empty folder: files and folders
// only, every name inside `folder`, each file written whole and flushed,
// with the read and write bits and times it had. Throws Notice for a damaged
// archive, one that is not a backup, and for any failed write (disk full);
// what was unpacked so far is then left in `folder` for the caller to remove.
void extractTarGz(const QString &path, const QString &folder);
