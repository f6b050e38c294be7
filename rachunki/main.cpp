#include "rachunki/polecenia.h"
#include "rachunki/wydruk_pdf.h"

#include <QCoreApplication>
#include <QDir>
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
        // Beside the tool in a build, where the package puts it when installed.
        char sciezka[4096];
        const ssize_t n = ::readlink("/proc/self/exe", sciezka, sizeof sciezka - 1);
        if (n <= 0) {
            std::fprintf(stderr, "rachunki: nie można ustalić, gdzie leży program rachunki: %s\n",
                         std::strerror(errno));
            return 1;
        }
        const QString folder = QFileInfo(QString::fromLocal8Bit(sciezka, n)).absolutePath();
        const QByteArray miejsca[] = {QFile::encodeName(folder + QStringLiteral("/rachunki-druk")),
                                      QFile::encodeName(QDir::cleanPath(folder + QStringLiteral("/" RACHUNKI_DRUK_Z_BIN)))};
        for (const QByteArray &pomocnik : miejsca) {
            if (::access(pomocnik.constData(), F_OK) != 0)
                continue;
            argv[0] = const_cast<char *>(pomocnik.constData());
            ::execv(pomocnik.constData(), argv);
            std::fprintf(stderr, "rachunki: nie można uruchomić programu drukującego %s: %s\n",
                         pomocnik.constData(), std::strerror(errno));
            return 1;
        }
        std::fprintf(stderr, "rachunki: nie ma programu drukującego ani w %s, ani w %s\n", miejsca[0].constData(),
                     miejsca[1].constData());
        return 1;
    }
    QCoreApplication app(argc, argv);
    return rachunkiNaKonsoli(RACHUNEK_VERSION);
}
