#pragma once

#include "data/czcionka.h"

#include <QColor>
#include <QFont>
#include <QString>

// A print font record as the font dialog shows it, and back.
void czcionkaDoDialogu(const TCzcionka &c, QFont &font, QColor &kolor);
TCzcionka czcionkaZDialogu(const QFont &font, const QColor &kolor);

// Writes what the person changed in the font dialog (from `pokazana` to
// `wybrana`) onto the file as it is now, under its lock, so that a change
// another workstation saved meanwhile stays; where there was no file
// (`byl` false) the whole choice. Returns the record written.
TCzcionka zapiszZmianyCzcionki(const QString &plik, const TCzcionka &pokazana, const TCzcionka &wybrana, bool byl);
