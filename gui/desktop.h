#pragma once

#include <QString>
#include <QTime>

#include <functional>

class QApplication;
class QLabel;
class QWidget;
class UserDialogs;

// Qt's own Polish texts for the standard buttons and dialogs (Tak, Nie, Anuluj).
void installPolishTranslation(QApplication &app);

// The windows are drawn in Tahoma. Debian has it only in Wine's own fonts
// folder, which fontconfig does not search.
void ensureTahoma();

// Fade-out before the program ends: opacity from 255 down to 10 in steps of 5.
void Wygaszaj(QWidget *window);

// A time in the locale's long format, without the time zone.
QString clockText(const QTime &time);

// Puts the time into the clock label. Called ten times a second, it works only
// when the second has changed; `lastSecond` remembers which one is shown.
void refreshClock(QLabel *label, qint64 &lastSecond);

// "Koniec pracy ?": on Yes the window fades out and `terminate` ends the
// program at once; on No nothing happens.
void askToEnd(QWidget *window, UserDialogs &dialogs, const std::function<void()> &terminate);

// Changes into the folder named on the command line, if any. False, with the
// reason in `error`, when it cannot.
bool enterStartFolder(const QStringList &arguments, QString *error);

// What both programs do before their window: name, Polish texts, fonts and
// the start folder. False, after telling the user why, when it cannot start.
bool prepareProgram(QApplication &app, const QString &name, UserDialogs &dialogs);

// A main window of fixed size with the system menu and the minimise box only.
void fixWindowFrame(QWidget *window, int width, int height);

// Shows the window centred on its screen, with the program's icon.
void showCentred(QWidget *window, const QString &icon);
