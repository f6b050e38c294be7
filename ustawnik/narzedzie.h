#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class UserDialogs;

// The command-line tool, which does the control panel's work on files with
// its own checks.

// The tool installed beside this program, or on the path; empty where there is none.
QString programRachunki();
// Runs `rachunki` with `argumenty` and waits for it: what it said is shown
// as a notice when it succeeded, as an error otherwise. True on success.
bool uruchomRachunki(UserDialogs &dialogs, QWidget *okno, const QString &rachunki, const QStringList &argumenty);
