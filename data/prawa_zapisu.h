#pragma once

#include <QString>

// A data folder this user may only read: an accountant's, a second office's,
// a share mounted read-only. Its bills can be seen, listed and printed;
// nothing can be saved there.

// Whether the folders that changes are saved in (settings and the register
// with the lists) refuse this user's writes, by their rights or by a
// read-only mount.
bool tylkoDoOdczytu(const QString &katalogDanych);
// What a window says, once, when it opens such a folder.
QString tekstTylkoDoOdczytu(const QString &katalogDanych);
// What a change refused for want of the right to write in `folder` says,
// followed by `skutek` ("Nic nie zapisano.").
QString brakPrawaZapisu(const QString &folder, const QString &skutek);
// Removes the file `path` a person asked to delete; throws Notice when this
// user may not ("Nic nie usunięto."), IoError for any other failure.
void usunPlikNaZyczenie(const QString &path);
