/*
 * Resolves a path text one component at a time against the disk. The path found so far is the
 * folder in which the next component is looked up.
 */
#include "data/data_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString matchingEntry(const QString &folder, const QString &name)
{
    // A base of "/" reaches here as an empty path, which QDir would take for the current folder.
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

QString dataPath(const QString &base, const QString &text)
{
    QString path = base;
    if (path.endsWith(u'/'))
        path.chop(1);
    const auto parts = QStringView(text).split(u'\\', Qt::SkipEmptyParts);
    for (const QStringView part : parts) {
        for (const QStringView name : part.split(u'/', Qt::SkipEmptyParts)) {
            QString candidate = path + u'/' + name;
            // An exact spelling wins over other matches and spares listing the folder.
            if (!QFileInfo::exists(candidate))
                candidate = path + u'/' + matchingEntry(path, name.toString());
            path = candidate;
        }
    }
    return path;
}
