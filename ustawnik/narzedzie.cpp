/*
 * Finds the command-line tool and runs it to its end, turning its output and exit code into a
 * message and a result.
 */
#include "ustawnik/narzedzie.h"

#include "gui/user_dialogs.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

QString programRachunki()
{
    const QString obok = QStandardPaths::findExecutable(u"rachunki"_s, {QCoreApplication::applicationDirPath()});
    return obok.isEmpty() ? QStandardPaths::findExecutable(u"rachunki"_s) : obok;
}

bool uruchomRachunki(UserDialogs &dialogs, QWidget *okno, const QString &rachunki, const QStringList &argumenty)
{
    QProcess p;
    p.start(rachunki, argumenty);
    // No time limit: the calling window is blocked until the tool ends. False also covers a tool
    // that never started.
    const bool skonczony = p.waitForFinished(-1);
    const QString wynik = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    if (skonczony && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        dialogs.inform(okno, wynik);
        return true;
    }
    // Without any output, the message names the program instead.
    dialogs.showError(okno, wynik.isEmpty() ? u"Nie udało się uruchomić programu "_s + rachunki + u'.' : wynik);
    return false;
}
