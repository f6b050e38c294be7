// The window's bill list over a register of a million bills: the memory the
// program holds with the list open, and the time to open it against a plain
// read of the register, in one run.

#include "bench/rejestr_testowy.h"
#include "bench/silent_dialogs.h"
#include "rachunek/okno/rach.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

double readMs(const QString &path)
{
    QElapsedTimer t;
    t.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    std::vector<char> buffer(1 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {}
    ::close(fd);
    return t.nsecsElapsed() / 1e6;
}

// The program's resident memory now, in megabytes.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const qint64 bills = 1000000;
    prepareDataFolder(dir.path(), bills);
    const QString rejestr = dir.path() + QStringLiteral("/Uslugi/dokumenty_r.dat");
    QDir::setCurrent(dir.path());
    SilentDialogs dialogs;
    Tfaktura_f okno(dialogs, {QDate::currentDate(), dir.path(), [] {}, {}, {}});

    readMs(rejestr); // warm the page cache
    double read = 1e18, open = 1e18;
    double memory = 0;
    for (int round = 0; round < 3; ++round) {
        read = std::min(read, readMs(rejestr));
        QElapsedTimer t;
        t.start();
        okno.SpeedButton3Click();
        open = std::min(open, t.nsecsElapsed() / 1e6);
        memory = std::max(memory, residentMb());
        okno.SpeedButton10Click();
    }
    const double ratio = open / read;
    std::printf("bill list of %lld bills: opened in %.0f ms, read of the register %.0f ms, ratio %.2fx (goal <= 1.5x); "
                "%.1f MB resident with the list open (goal <= 60 MB)\n",
                static_cast<long long>(bills), open, read, ratio, memory);
    return ratio <= 1.5 && memory <= 60 ? 0 : 1;
}
