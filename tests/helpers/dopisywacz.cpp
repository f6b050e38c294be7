// Test helper: appends bills numbered TAG-1 .. TAG-COUNT to a register, as a
// second workstation would.

#include "rejestr.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLatin1(argv[2]).toInt();
    const QString tag = QString::fromLatin1(argv[3]);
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
