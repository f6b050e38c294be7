#include "rachunki/polecenia.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

int main(int argc, char *argv[])
{
    // The tool shows no window. Drawing a PDF page ("drukuj", "wystaw
    // --pdf") needs the fonts of a GUI application, which the offscreen
    // platform gives without a display; every other command does with a
    // plain one.
    const auto jest = [&](std::string_view slowo) { return std::find(argv + 1, argv + argc, slowo) != argv + argc; };
    std::unique_ptr<QCoreApplication> app;
    if (jest("drukuj") || (jest("wystaw") && (jest("--pdf") || std::any_of(argv + 1, argv + argc, [](const char *a) {
                                                 return std::string_view(a).starts_with("--pdf=");
                                             })))) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("rachunki"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RACHUNEK_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    Console konsola{out, err};
    const int status = rachunki(QCoreApplication::arguments().mid(1), konsola);
    out.flush();
    return status;
}
