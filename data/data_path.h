#pragma once

#include <QString>

// The data files are named by texts such as "\ADMINI\rachunek.dat", written
// for a file system that ignores case and separates with backslashes. This
// appends such a text to `base`, matching each component to an existing entry
// without regard to case, so that an "Admini" folder serves "ADMINI". A
// component with no match keeps its spelling; nothing is created.
QString dataPath(const QString &base, const QString &text);
