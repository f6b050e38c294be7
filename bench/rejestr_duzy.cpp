// The window's commands that go through the whole register, in the window's
// process, on a register of 100,000 bills: the monthly summary against a
// plain read of the register, a full client list, and deleting a bill
// (which writes the register anew and flushes it) against `cp` of the
// register and a flush of the copy; each run by turns with its baseline.
// The bill list is measured as a process by bench_lista_rachunkow.
//   bench_rejestr_duzy [SIZE...] [podsumowanie|klienci|usuwanie]

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"
#include "bench/silent_dialogs.h"
#include "data/listy.h"
#include "data/one_record_file.h"
#include "data/rejestr.h"
#include "rachunek/core/podliczenie.h"
#include "rachunek/okno/rach.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

bench::Run readSequentially(const QString &path)
{
    return bench::timed([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        std::vector<char> buffer(1 << 20);
        while (::read(fd, buffer.data(), buffer.size()) > 0) {}
        ::close(fd);
    });
}

// What "cp" and a flush of the copy cost.
bench::Run copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return bench::timed([&] {
        bench::spawn({QStringLiteral("cp"), from, to});
        bench::fsyncPath(to);
    });
}

// A client list of every slot in use.
QString fullClientList(const QString &root)
{
    const QString kli = root + QStringLiteral("/Uslugi/pelna.kli");
    UtworzListeKlientow(kli);
    auto klienci = CzytajListeKlientow(kli);
    for (int slot = 0; slot < TKlienci::slots; ++slot) {
        const test_register::Buyer b = test_register::buyer(slot);
        klienci->kod[slot].setBytes(QByteArray::number(slot + 1));
        klienci->odbiorca1[slot].setBytes(b.name);
        klienci->odbiorca2[slot].setBytes(b.address);
        klienci->odbiorca3[slot].setBytes(b.city);
        klienci->odbiorca4[slot].setBytes(b.line4);
        klienci->nip_odbiorcy[slot].setBytes(b.nip);
    }
    writeRecordFile(kli, *klienci);
    return kli;
}

int measure(qint64 bills, const bench::Choice &choice)
{
    QTemporaryDir dir(bench::scratchTemplate());
    const QString root = dir.path();
    prepareDataFolder(root, bills);
    const QString rejestrPath = registerPath(root);
    const QString kli = fullClientList(root);
    QDir::setCurrent(root);
    SilentDialogs dialogs;
    Tfaktura_f okno(dialogs, {QDate::currentDate(), root, [] {}, {}, {}});
    int status = 0;
    readSequentially(rejestrPath); // warm the page cache

    if (choice.picks(QStringLiteral("podsumowanie"))) {
        const QString year = QString::number(testRegisterYear());
        const bench::Pairs p = bench::interleave(
            bench::pairCount(),
            [&] { return bench::timed([&] { Wylicz(rejestrPath, year, QStringLiteral("Dowolny")); }); },
            [&] { return readSequentially(rejestrPath); });
        status |= bench::Report(QStringLiteral("monthly summary of %1, %2 bills").arg(year).arg(bills))
                      .figure(QString(), bench::spread(p.productMs()), " ms")
                      .figure(QStringLiteral("sequential read"), bench::spread(p.baselineMs()), " ms")
                      .figure(QStringLiteral("ratio"), bench::spread(p.ratios()), "x", 2, bench::atMost(1.5))
                      .print();
    }

    if (choice.picks(QStringLiteral("klienci"))) {
        dialogs.plik = kli;
        std::vector<double> ms;
        for (int i = 0; i < bench::pairCount(); ++i) {
            ms.push_back(bench::timed([&] {
                             okno.SpeedButton5Click();
                             okno.SpeedButton10Click();
                         }).ms);
        }
        status |= bench::Report(QStringLiteral("client list of %1 slots, all in use").arg(TKlienci::slots))
                      .figure(QString(), bench::spread(ms), " ms", 1, bench::atMost(50))
                      .print();
    }

    if (choice.picks(QStringLiteral("usuwanie"))) {
        const QString kopia = root + QStringLiteral("/Uslugi/kopia.dat");
        // The copy the baseline makes is the register the delete works on.
        const bench::Pairs p = bench::interleave(
            bench::pairCount(),
            [&] {
            const TDokument pokazany = rejestr::czytaj(kopia, 2);
            return bench::timed([&] { rejestr::usun(kopia, 2, pokazany); });
            },
            [&] { return copyFile(rejestrPath, kopia); });
        status |= bench::Report(QStringLiteral("delete in a register of %1 bills").arg(bills))
                      .figure(QString(), bench::spread(p.productMs()), " ms")
                      .figure(QStringLiteral("cp and fsync of the register"), bench::spread(p.baselineMs()), " ms")
                      .figure(QStringLiteral("ratio"), bench::spread(p.ratios()), "x", 2, bench::atMost(1.5))
                      .print();
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    const bench::Choice choice = bench::Choice::fromArguments();
    bench::printLoad();
    int status = 0;
    for (const qint64 bills : choice.sizesOr({100000}))
        status |= measure(bills, choice);
    return status;
}
