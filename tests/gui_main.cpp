#include "gui/desktop.h"

#include <QApplication>

#include <gtest/gtest.h>

// Window tests need an application object; the platform is offscreen.
int main(int argc, char **argv)
{
    // Also when ctest lists the tests at build time.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rachunek"));
    ensureTahoma();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
