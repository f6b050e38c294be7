// Test helper: saves bill parameters, appends, saves in place and deletes
// bills in a data folder as fast as it can, until it is killed. Every record
// it writes is made from one number, so a mixed record can be recognised.
// Before each change it prints what it is about to do ("> P 12", "> D 12",
// "> N 5 -12", "> U 5") and after it returned "ok", so that whoever killed it
// knows which changes were reported as done.

#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/rejestr.h"
#include "tests/helpers/rachunek_testowy.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    qint64 id = QString::fromLatin1(argv[2]).toLongLong();
    const QString parametry = root + QStringLiteral("/Admini/rachunek.dat");
    const QString sciezka = root + QStringLiteral("/Uslugi/dokumenty_r.dat");
    auto *random = QRandomGenerator::global();
    for (;; ++id) {
        try {
            const auto change = [](const QString &what, const auto &work) {
                std::printf("> %s\n", qPrintable(what));
                std::fflush(stdout);
                work();
                std::printf("ok\n");
                std::fflush(stdout);
            };
            const QString numer = QString::number(id);
            change(u"P " + numer, [&] {
                TRachunekParam p{};
                p.numerator.setText(numer);
                p.miejscowosc.setText(QStringLiteral("Miasto ") + numer);
                writeRecordFile(parametry, p);
            });
            change(u"D " + numer, [&] { rejestr::dopisz(sciezka, rachunekZNumeru(numer)); });
            const qint64 n = rejestr::liczbaWpisow(sciezka);
            if (n > 2) {
                const qint64 pozycja = 2 + qint64(random->bounded(quint32(n - 1)));
                const QString miejsce = QString::number(pozycja);
                const TDokument pokazany = rejestr::czytaj(sciezka, pozycja);
                if (id % 3 == 0)
                    change(u"N " + miejsce + u" -" + numer, [&] {
                        rejestr::zapiszNaMiejscu(sciezka, pozycja, pokazany, rachunekZNumeru(u'-' + numer));
                    });
                else if (id % 4 == 0)
                    change(u"U " + miejsce, [&] { rejestr::usun(sciezka, pozycja, pokazany); });
            }
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
}
