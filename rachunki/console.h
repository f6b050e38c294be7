#pragma once

#include "data/io_error.h"
#include "data/notice.h"

#include <QDir>
#include <QString>
#include <QTextStream>

// Where a command writes: its result to `out`, warnings and errors to `err`.
// Big results go as bytes straight to the file `rawOutput` when there is one
// (the tool's standard output; see OutputBuffer).
struct Console
{
    QTextStream &out;
    QTextStream &err;
    int rawOutput = -1;

    void warn(const QString &text) { err << "uwaga: " << text << Qt::endl; }
};

// A failed file operation in Polish words, followed by the suite's own text:
// "nie ma takiego katalogu (Invalid filename.)".
QString describeError(const IoError &e);
// The same, after the file it was about where it is known.
QString describeFileError(const IoError &e);

// Runs `work` on the file at `path`; a failure names the file.
template<typename Work>
auto namingFile(const QString &path, Work &&work)
{
    try {
        return work();
    } catch (const IoError &e) {
        throw Notice(QDir::toNativeSeparators(path) + u": " + describeError(e));
    }
}
