#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/stat.h>
#include <vector>

// One file or folder below a root: its name relative to the root, as the
// bytes the file system holds (a name written on another system need not be
// UTF-8), and what stat() says of it with links followed.
struct FileEntry
{
    QByteArray name;
    struct stat st;
};

// Every file and folder below `root` as the programs see them, links
// followed (a list folder may be a link to another disk), in name order,
// each folder before what it holds. Names `skip` accepts (by the last part
// of a name) are left out with everything below them. Anything the programs
// would read but a list of files and folders cannot hold (a link leading
// nowhere or round in a circle, a pipe, a device, an unreadable folder) throws
// Notice naming it.
std::vector<FileEntry> listFiles(const QString &root, const std::function<bool(const QString &fileName)> &skip);

// A name of such a list as text, for messages.
QString displayName(const QByteArray &name);
