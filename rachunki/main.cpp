#include "rachunki/polecenia.h"
#include "rachunki/wydruk_pdf.h"

#ifdef RACHUNKI_DRUK
#include "rachunki/drukuj.h"

#include <QGuiApplication>
#else
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
#ifdef RACHUNKI_DRUK
    // The helper that prints. It shows no window: drawing a PDF page needs
    // the fonts of a GUI application, which the offscreen platform gives
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    wlaczDrukowanie();
#else
    // The text commands load no GUI library; printing is done by the helper
    // in this program's place, found beside it or where the package puts it.
    QStringList argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty << QString::fromLocal8Bit(argv[i]);
    if (wymagaDrukowania(argumenty)) {
        char sciezka[4096];
        const ssize_t n = ::readlink("/proc/self/exe", sciezka, sizeof sciezka - 1);
        const QString obok = n > 0 ? QFileInfo(QString::fromLocal8Bit(sciezka, n)).absolutePath() + QStringLiteral("/rachunki-druk")
                                   : QString();
        const QByteArray pomocnik = QFile::encodeName(QFileInfo(obok).isExecutable() ? obok : QStringLiteral(RACHUNKI_DRUK_PATH));
        argv[0] = const_cast<char *>(pomocnik.constData());
        ::execv(pomocnik.constData(), argv);
        std::fprintf(stderr, "rachunki: nie można uruchomić programu drukującego %s: %s\n", pomocnik.constData(),
                     std::strerror(errno));
        return 1;
    }
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("rachunki"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RACHUNEK_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    Console konsola{out, err, STDOUT_FILENO};
    const int status = rachunki(QCoreApplication::arguments().mid(1), konsola);
    out.flush();
    return status;
}
