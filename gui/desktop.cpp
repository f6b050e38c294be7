#include "desktop.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTime>
#include <QTranslator>
#include <QWidget>

void installPolishTranslation(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

void ensureTahoma()
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
        return;
    for (const char *file : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(file));
}

void Wygaszaj(QWidget *window)
{
    for (int opacity = 255; opacity >= 10; opacity -= 5) {
        window->setWindowOpacity(opacity / 255.0);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

QString clockText(const QTime &time)
{
    static const QString format = [] {
        QString f = QLocale().timeFormat(QLocale::LongFormat);
        f.remove(u't');
        return f.trimmed();
    }();
    return QLocale().toString(time, format);
}

bool enterStartFolder(const QStringList &arguments, QString *error)
{
    if (arguments.size() < 2)
        return true;
    const QString folder = arguments.at(1);
    if (QDir::setCurrent(folder))
        return true;
    *error = QStringLiteral("Nie można przejść do folderu %1.").arg(folder);
    return false;
}
