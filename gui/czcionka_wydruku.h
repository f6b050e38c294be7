#pragma once

#include "data/czcionka.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// A print font record as the font dialog shows it, and back.
void czcionkaDoDialogu(const TCzcionka &c, QFont &font, QColor &kolor);
TCzcionka czcionkaZDialogu(const QFont &font, const QColor &kolor);

class QWidget;
class UserDialogs;

// The font dialog for the font settings file `plik`: preset from the file
// when there is one (its record then read into `przeczytany`), else with
// `font` and `kolor` as they are; both keep the dialog's last choice. On
// confirmation what the person changed is written onto the file as it is
// then, under its lock, so that a change another workstation saved meanwhile
// stays; a new file gets the whole choice. Returns the record written, or
// nothing when the dialog was cancelled. Throws IoError.
std::optional<TCzcionka> zmienCzcionke(UserDialogs &dialogs, QWidget *parent, const QString &plik, QFont &font,
                                       QColor &kolor, TCzcionka &przeczytany);
