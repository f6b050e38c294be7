// Test helper: appends bills numbered TAG-1 .. TAG-COUNT to a register, as a
// second workstation would. With the tag "zmien" it instead makes COUNT
// changes: each saves in place or deletes a bill whose number starts "C-".

#include "rejestr.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLatin1(argv[2]).toInt();
    const QString tag = QString::fromLatin1(argv[3]);
    if (tag == u"zmien") {
        auto *random = QRandomGenerator::global();
        for (int i = 0; i < count; ++i) {
            try {
                const qint64 n = rejestr::liczbaWpisow(path);
                const qint64 pozycja = 1 + qint64(random->bounded(quint32(n)));
                const TDokument pokazany = rejestr::czytaj(path, pozycja);
                if (!pokazany.numerator.text().startsWith(u"C-"))
                    continue;
                if (i % 2 == 0) {
                    TDokument zmieniony = pokazany;
                    zmieniony.odbiorca1.setText(QStringLiteral("zmieniony"));
                    rejestr::zapiszNaMiejscu(path, pozycja, pokazany, zmieniony);
                } else {
                    rejestr::usun(path, pozycja, pokazany);
                }
            } catch (const std::exception &e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
        }
        return 0;
    }
    for (int i = 1; i <= count; ++i) {
        TDokument d{};
        d.numerator.setText(tag + u'-' + QString::number(i));
        d.rodzaj.setText(QStringLiteral("F"));
        try {
            rejestr::dopisz(path, d);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}
