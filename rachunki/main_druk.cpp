#include "rachunki/drukuj.h"
#include "rachunki/polecenia.h"

#include <QGuiApplication>

// The helper of the command-line tool that prints. It shows no window:
// drawing a PDF page needs the fonts of a GUI application, which the
// offscreen platform gives without a display.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    wlaczDrukowanie();
    return rachunkiNaKonsoli(RACHUNEK_VERSION);
}
