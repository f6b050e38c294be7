#pragma once

#include <QString>

// Reads the gzip file at `path` to its very end, checking each member's
// checksum and length. Throws Notice when the file is not gzip, is cut
// short or was changed.
void checkGzip(const QString &path);
