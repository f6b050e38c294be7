#pragma once

#include <QString>

// Data files and folders may be symbolic links (to a network share, say). A
// link is followed, never replaced: what is written through it goes to its
// target, with the lock and the temporary files beside the target. A link
// whose target is missing (a share that is not mounted) is an error naming
// both, never a reason to make a new file in its place.

// `path`, or where it leads when it is a link; throws Notice when it leads
// nowhere.
QString followedPath(const QString &path);
// When `path` or a folder above it is a link to something missing, what to
// tell the user; empty otherwise.
QString danglingLinkText(const QString &path);
// Throws IoError for the failure `err` of a call on `path`, or Notice when
// the file was missing because a link leads nowhere.
[[noreturn]] void throwFileError(int err, const QString &path);
