/*
 * Start-up and main-window helpers. prepareProgram sets the locale, texts and font first and then
 * enters the data folder, which becomes the current folder of the whole process. The clock
 * functions format the time by that default locale and touch the label only on a change. The rest
 * frames, centres and fades out a window.
 */
#include "gui/desktop.h"

#include "gui/user_dialogs.h"
#include "gui/wybor_katalogu_danych.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QTime>
#include <QTranslator>
#include <QWidget>

void installPolishTranslation(QApplication &app)
{
    // clockText builds its format from this default on its first call and keeps it, so the locale
    // has to be set before a clock is shown.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

void ensureTahoma()
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
        return;
    // A file that cannot be loaded is passed over: the program starts all the same, with whatever
    // font Qt puts in Tahoma's place.
    for (const char *file : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(file));
}

void Wygaszaj(QWidget *window)
{
    // Fifty steps with no pause between them, so the drawing alone sets the pace. Clicks and keys
    // wait until the loop is over, so no command can start in a fading window.
    for (int opacity = 255; opacity >= 10; opacity -= 5) {
        window->setWindowOpacity(opacity / 255.0);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

QString clockText(const QTime &time)
{
    static const QString format = [] {
        // In a Qt time format "t" is the time zone; "HH:mm:ss t" becomes "HH:mm:ss " and the trim
        // drops the blank left behind.
        QString f = QLocale().timeFormat(QLocale::LongFormat);
        f.remove(u't');
        return f.trimmed();
    }();
    return QLocale().toString(time, format);
}

bool enterStartFolder(const QStringList &arguments, QString *error)
{
    // The first argument is the program's own name, so a folder is present only from two arguments
    // up.
    if (arguments.size() < 2)
        return true;
    const QString folder = arguments.at(1);
    if (QDir::setCurrent(folder))
        return true;
    *error = QStringLiteral("Nie można przejść do folderu %1.").arg(folder);
    return false;
}

void refreshClock(QLabel *label, qint64 &lastSecond)
{
    // The epoch count needs no time zone; the local time is worked out only
    // once a second.
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (second == lastSecond)
        return;
    lastSecond = second;
    const QString text = clockText(QTime::currentTime());
    if (label->text() != text)
        label->setText(text);
}

void askToEnd(QWidget *window, UserDialogs &dialogs, const std::function<void()> &terminate)
{
    if (!dialogs.ask(window, QStringLiteral("Koniec pracy ?")))
        return;
    // Returns only when the fade is complete, so the program ends after the last step.
    Wygaszaj(window);
    terminate();
}

bool prepareProgram(QApplication &app, const QString &name, UserDialogs &dialogs)
{
    QApplication::setApplicationName(name);
    // Comes before the folder question and the error box below, so that their standard buttons are
    // already in Polish.
    installPolishTranslation(app);
    ensureTahoma();
    QString error;
    QStringList arguments = QApplication::arguments();
    // Taken out because enterStartFolder reads the folder by position and would take this option
    // for it.
    arguments.removeAll(opcjaRejestru);
    if (arguments.contains(opcjaMenu) || arguments.contains(opcjaZmianyFolderu)) {
        // Started from the desktop menu, in the home folder: the data folder
        // remembered for this user, or the one they choose now.
        QSettings settings(QStringLiteral("rachunek"), QStringLiteral("rachunek"));
        const QString folder = katalogDanychZMenu(dialogs, settings, QDir::homePath(), QDate::currentDate(),
                                                  arguments.contains(opcjaZmianyFolderu));
        // No folder to enter: the start ends here, without the error box, as `error` has no text
        // yet.
        if (folder.isEmpty())
            return false;
        // The name fills the first place, so that the folder stands second, where enterStartFolder
        // looks for it.
        if (enterStartFolder({name, folder}, &error))
            return true;
    } else if (enterStartFolder(arguments, &error)) {
        return true;
    }
    dialogs.showError(nullptr, error);
    return false;
}

void fixWindowFrame(QWidget *window, int width, int height)
{
    // The list replaces all earlier flags, so the maximise button goes by being left out. Qt hides
    // a visible window when its flags change, so call this before showCentred.
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowCloseButtonHint);
    window->setFixedSize(width, height);
}

void showCentred(QWidget *window, const QString &icon)
{
    QApplication::setWindowIcon(QIcon(icon));
    // On a free area of 1920 x 1040 at the origin, a window of 800 x 600 goes to (959 - 399, 519 -
    // 299) = (560, 220).
    window->move(window->screen()->availableGeometry().center() - window->rect().center());
    window->show();
}
