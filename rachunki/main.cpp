#include "rachunki/polecenia.h"
#include "rachunki/wydruk_pdf.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // The text commands load no GUI library; printing is done by the helper
    // in this program's place, found beside it or where the package puts it.
    QStringList argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty << QString::fromLocal8Bit(argv[i]);
    if (wymagaDrukowania(argumenty)) {
        char sciezka[4096];
        const ssize_t n = ::readlink("/proc/self/exe", sciezka, sizeof sciezka - 1);
        const QString obok = n > 0
            ? QFileInfo(QString::fromLocal8Bit(sciezka, n)).absolutePath() + QStringLiteral("/rachunki-druk")
            : QString();
        const QByteArray pomocnik =
            QFile::encodeName(QFileInfo(obok).isExecutable() ? obok : QStringLiteral(RACHUNKI_DRUK_PATH));
        argv[0] = const_cast<char *>(pomocnik.constData());
        ::execv(pomocnik.constData(), argv);
        std::fprintf(stderr, "rachunki: nie można uruchomić programu drukującego %s: %s\n", pomocnik.constData(),
                     std::strerror(errno));
        return 1;
    }
    QCoreApplication app(argc, argv);
    return rachunkiNaKonsoli(RACHUNEK_VERSION);
}
