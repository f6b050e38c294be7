// Test helper: saves bill parameters, appends, saves in place and deletes
// bills in a data folder as fast as it can, until it is killed. Every record
// it writes is made from one number, so a mixed record can be recognised.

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
            TRachunekParam p{};
            p.numerator.setText(QString::number(id));
            p.miejscowosc.setText(QStringLiteral("Miasto ") + QString::number(id));
            writeRecordFile(parametry, p);
            rejestr::dopisz(sciezka, rachunekZNumeru(QString::number(id)));
            const qint64 n = rejestr::liczbaWpisow(sciezka);
            if (n > 2) {
                const qint64 pozycja = 2 + qint64(random->bounded(quint32(n - 1)));
                const TDokument pokazany = rejestr::czytaj(sciezka, pozycja);
                if (id % 3 == 0)
                    rejestr::zapiszNaMiejscu(sciezka, pozycja, pokazany, rachunekZNumeru(QString::number(-id)));
                else if (id % 4 == 0)
                    rejestr::usun(sciezka, pozycja, pokazany);
            }
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
}
