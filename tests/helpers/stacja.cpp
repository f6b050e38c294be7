// Test helper: one workstation working on a register or a parameter file,
// started by the tests that run several of them at once.
//
//   stacja dopisz REJESTR N TAG    appends bills TAG-1 .. TAG-N, each after a
//                                  look at the register's size as a window
//                                  would take; prints "ok TAG-i" for every
//                                  save that reported success
//   stacja zmien REJESTR N         N times saves in place or deletes a bill
//                                  whose number starts with "C-"; prints
//                                  "zmieniono C-i" or "usunieto C-i" for
//                                  every change that reported success
//   stacja czytaj REJESTR SEKUNDY  reads the last bill and the whole register
//                                  again and again
//   stacja trzymaj REJESTR         takes the register's lock, prints
//                                  "trzymam" and keeps it until killed
//   stacja parametry PLIK N TAG    writes bill parameters made from TAG-i and
//                                  reads them back, N times
//
// Ends with "czasy N srednio MS najdluzej MS" over the changes made, exit 1
// at the first failure that is not a notice (busy register, record moved).

#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/rejestr.h"
#include "tests/helpers/rachunek_testowy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <sys/stat.h>

namespace {

struct Czasy
{
    int ile = 0;
    qint64 razem = 0;
    qint64 najdluzej = 0;

    template<typename Work>
    void zmierz(Work &&work)
    {
        QElapsedTimer t;
        t.start();
        work();
        const qint64 ms = t.elapsed();
        ++ile;
        razem += ms;
        najdluzej = std::max(najdluzej, ms);
    }
    void wypisz() const
    {
        std::printf("czasy %d srednio %.1f najdluzej %lld\n", ile, ile ? double(razem) / ile : 0.0, najdluzej);
    }
};

int dopisz(const QString &path, int count, const QString &tag, Czasy &czasy)
{
    for (int i = 1; i <= count; ++i) {
        // What a window looking at the register does: the list or the last
        // bill reads the size, and the client keeps it for a while.
        struct stat st;
        ::stat(QFile::encodeName(path).constData(), &st);
        rejestr::liczbaWpisow(path);
        const QString numer = tag + u'-' + QString::number(i);
        for (;;) {
            try {
                czasy.zmierz([&] { rejestr::dopisz(path, rachunekZNumeru(numer)); });
                break;
            } catch (const Notice &n) {
                std::fprintf(stderr, "%s\n", n.what());
            }
        }
        std::printf("ok %s\n", qPrintable(numer));
        std::fflush(stdout);
    }
    return 0;
}

int zmien(const QString &path, int count, Czasy &czasy)
{
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < count; ++i) {
        const qint64 n = rejestr::liczbaWpisow(path);
        const qint64 pozycja = 1 + qint64(random->bounded(quint32(n)));
        const TDokument pokazany = rejestr::czytaj(path, pozycja);
        if (!pokazany.numerator.text().startsWith(u"C-"))
            continue;
        try {
            czasy.zmierz([&] {
                if (i % 2 == 0) {
                    TDokument zmieniony = pokazany;
                    zmieniony.odbiorca2.setText(QStringLiteral("zmieniony"));
                    rejestr::zapiszNaMiejscu(path, pozycja, pokazany, zmieniony);
                } else {
                    rejestr::usun(path, pozycja, pokazany);
                }
            });
            std::printf("%s %s\n", i % 2 == 0 ? "zmieniono" : "usunieto", qPrintable(pokazany.numerator.text()));
            std::fflush(stdout);
        } catch (const Notice &e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    return 0;
}

int czytaj(const QString &path, int seconds)
{
    QElapsedTimer t;
    t.start();
    int reads = 0;
    while (t.elapsed() < seconds * 1000) {
        rejestr::czytajOstatni(path);
        rejestr::czytajWszystkie(path, [](qint64, const TDokument &) {});
        ++reads;
    }
    std::printf("odczyty %d\n", reads);
    return 0;
}

int trzymaj(const QString &path)
{
    const rejestr::Lock lock(path);
    std::printf("trzymam\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

int parametry(const QString &path, int count, const QString &tag, Czasy &czasy)
{
    for (int i = 1; i <= count; ++i) {
        const QString numer = tag + u'-' + QString::number(i);
        TRachunekParam p{};
        p.miejscowosc.setText(numer);
        p.podpis.setText(numer);
        czasy.zmierz([&] { writeRecordFile(path, p); });
        TRachunekParam read{};
        readRecordFile(path, read);
        if (read.miejscowosc.text().isEmpty() || read.miejscowosc.text() != read.podpis.text()) {
            std::fprintf(stderr, "mixed parameters: %s / %s\n", qPrintable(read.miejscowosc.text()),
                         qPrintable(read.podpis.text()));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() < 2)
        return 2;
    const QString &mode = a[0];
    const QString &path = a[1];
    Czasy czasy;
    int status = 2;
    try {
        if (mode == u"dopisz" && a.size() == 4)
            status = dopisz(path, a[2].toInt(), a[3], czasy);
        else if (mode == u"zmien" && a.size() == 3)
            status = zmien(path, a[2].toInt(), czasy);
        else if (mode == u"czytaj" && a.size() == 3)
            status = czytaj(path, a[2].toInt());
        else if (mode == u"trzymaj")
            status = trzymaj(path);
        else if (mode == u"parametry" && a.size() == 4)
            status = parametry(path, a[2].toInt(), a[3], czasy);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    czasy.wypisz();
    return status;
}
