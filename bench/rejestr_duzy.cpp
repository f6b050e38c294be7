// The bill list, the monthly summary, a full client list and deleting a bill,
// on a register of 100,000 bills, each against the plain file operation it
// cannot beat.

#include "bench/rejestr_testowy.h"
#include "bench/silent_dialogs.h"
#include "data/listy.h"
#include "data/one_record_file.h"
#include "data/rejestr.h"
#include "rachunek/core/podliczenie.h"
#include "rachunek/okno/rach.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

template<typename F>
double bestMs(int rounds, F &&f)
{
    double best = 1e18;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void readSequentially(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    std::vector<char> buffer(1 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {}
    ::close(fd);
}

// What "cp" and "sync" of the copy cost: the bar a delete, which writes the
// register anew and flushes it, is measured against.
void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    QProcess::execute(QStringLiteral("cp"), {from, to});
    const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

int report(const char *what, double ms, double baseMs, const char *base, double goal)
{
    const double ratio = ms / baseMs;
    std::printf("%s: %.1f ms, %s %.1f ms, ratio %.2fx (goal <= %.1fx)\n", what, ms, base, baseMs, ratio, goal);
    return ratio <= goal ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path();
    prepareDataFolder(root, 100000);
    const QString rejestrPath = root + QStringLiteral("/Uslugi/dokumenty_r.dat");

    const QString kli = root + QStringLiteral("/Uslugi/pelna.kli");
    UtworzListeKlientow(kli);
    auto klienci = CzytajListeKlientow(kli);
    for (int slot = 0; slot < TKlienci::slots; ++slot) {
        klienci->odbiorca1[slot].setText(QStringLiteral("Klient %1 Spółka Cywilna").arg(slot));
        klienci->odbiorca3[slot].setText(QStringLiteral("ul. Długa %1").arg(slot));
        klienci->odbiorca4[slot].setText(QStringLiteral("31-%1 Kraków").arg(slot, 3, 10, QLatin1Char('0')));
        klienci->nip_odbiorcy[slot].setText(QStringLiteral("676-%1-00-00").arg(slot));
    }
    writeRecordFile(kli, *klienci);

    QDir::setCurrent(root);
    SilentDialogs dialogs;
    Tfaktura_f okno(dialogs, {QDate::currentDate(), root, [] {}, {}, {}});
    int status = 0;

    // The read and the list alternate, so that both see the same machine;
    // the best of nine of each counts.
    readSequentially(rejestrPath); // warm the page cache
    double readMs = 1e18;
    double listMs = 1e18;
    for (int round = 0; round < 9; ++round) {
        readMs = std::min(readMs, bestMs(1, [&] { readSequentially(rejestrPath); }));
        listMs = std::min(listMs, bestMs(1, [&] {
                              okno.SpeedButton3Click();
                              okno.SpeedButton10Click();
                          }));
    }
    status |= report("bill list of 100000 lines", listMs, readMs, "sequential read", 2.0);

    double wyliczMs = 1e18;
    readMs = 1e18;
    for (int round = 0; round < 9; ++round) {
        readMs = std::min(readMs, bestMs(1, [&] { readSequentially(rejestrPath); }));
        wyliczMs = std::min(wyliczMs,
                            bestMs(1, [&] { Wylicz(rejestrPath, QStringLiteral("2011"), QStringLiteral("Dowolny")); }));
    }
    status |= report("monthly summary of 100000 bills", wyliczMs, readMs, "sequential read", 1.5);

    dialogs.plik = kli;
    const double klienciMs = bestMs(5, [&] {
        okno.SpeedButton5Click();
        okno.SpeedButton10Click();
    });
    std::printf("client list of 5001 slots, all in use: %.1f ms (goal < 50 ms)\n", klienciMs);
    status |= klienciMs < 50 ? 0 : 1;

    const QString kopia = root + QStringLiteral("/Uslugi/kopia.dat");
    const double copyMs = bestMs(3, [&] { copyFile(rejestrPath, kopia); });
    double deleteMs = 1e18;
    for (int i = 0; i < 3; ++i) {
        copyFile(rejestrPath, kopia);
        const TDokument pokazany = rejestr::czytaj(kopia, 2);
        deleteMs = std::min(deleteMs, bestMs(1, [&] { rejestr::usun(kopia, 2, pokazany); }));
    }
    status |= report("delete in a register of 100000 bills", deleteMs, copyMs, "cp and sync of the register", 1.5);
    return status;
}
