#pragma once

#include "data/nowy_katalog_danych.h"

#include <QDate>
#include <QString>

class QSettings;
class UserDialogs;

// What the person is asked when a program started from the desktop menu has
// no data folder to work in, and what they answered.
struct WyborKataloguDanych
{
    QString powod; // why they are asked; empty at the very first start
    bool nowy = true; // make a new data folder, or use an existing one
    QString folderNowy; // where the new one goes (proposed: ~/Rachunki)
    QString folderIstniejacy;
    NowyKatalogDanych dane; // place and signature for a new folder
};

// The options of the desktop entries: started from the menu, the same
// asking for another data folder, and the bill module opening the register
// window instead of the bill window.
inline constexpr QStringView opcjaMenu = u"--menu";
inline constexpr QStringView opcjaZmianyFolderu = u"--zmien-folder";
inline constexpr QStringView opcjaRejestru = u"--rejestr";

// The data folder a program started from the desktop menu works in: the one
// remembered for this user while it holds data, or with none remembered the
// home folder if it holds data, else the one the person chooses or creates
// now (then remembered). `zmien` asks even when one is
// remembered. Empty when the person quits.
QString katalogDanychZMenu(UserDialogs &dialogs, QSettings &settings, const QString &domowy, const QDate &dzisiaj,
                           bool zmien);
