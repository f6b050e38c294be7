#pragma once

#include "data/dokument.h"
#include "data/record_file.h"

#include <QDir>
#include <QString>

// A register of `count` realistic bills, written in big blocks.
inline void writeTestRegister(const QString &path, qint64 count)
{
    RecordFile file(path, sizeof(TDokument), RecordFile::Mode::Create);
    TDokument d = startOfPadRecord(QDate(2009, 1, 2));
    file.write(&d);
    for (qint64 i = 1; i < count; ++i) {
        d = TDokument{};
        d.miejscowosc.setText(QStringLiteral("Kraków"));
        d.data_wystawienia.setText(QDate(2009, 1, 1).addDays(i % 4000).toString(Qt::ISODate));
        d.numerator.setText(QString::number(i));
        d.rozszerzenie.setText(QStringLiteral("2009"));
        d.odbiorca1.setText(QStringLiteral("Klient numer %1 Spółka z o.o.").arg(i % 997));
        d.tabela[0][0].setText(QStringLiteral("Usługa remontowa"));
        d.tabela[3][0].setText(QStringLiteral("   2.00"));
        d.tabela[4][0].setText(QStringLiteral("  150.00"));
        d.tabela[5][0].setText(QStringLiteral("   300.00"));
        d.rodzaj.setText(i % 50 == 0 ? QStringLiteral("K") : QStringLiteral("F"));
        file.write(&d);
    }
    file.close();
}

// Benchmarks draw their windows offscreen unless told otherwise.
inline void useOffscreenPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A data folder with its two folders and a register of `count` bills.
inline void prepareDataFolder(const QString &root, qint64 count)
{
    QDir(root).mkpath(QStringLiteral("Admini"));
    QDir(root).mkpath(QStringLiteral("Uslugi"));
    writeTestRegister(root + QStringLiteral("/Uslugi/dokumenty_r.dat"), count);
}
