#pragma once

#include "data/dokument.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/test_support.h"

#include <QDate>
#include <QDir>
#include <QList>

#include <cstring>

// The day the bill module is started on in these tests.
inline const QDate dzien(2009, 3, 7);

// A data folder with its two folders, the program started in it, and the
// register written and read whole.
class KatalogDanychTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        makeFolder(QStringLiteral("Admini"));
        makeFolder(QStringLiteral("Uslugi"));
        QDir::setCurrent(root());
    }
    void TearDown() override { QDir::setCurrent(m_before); }

    // A register laid from elsewhere, without the name of the one it
    // replaces: what this workstation stored there is not looked for in it.
    void writeRegister(const QList<TDokument> &records)
    {
        QByteArray bytes;
        for (const TDokument &d : records)
            bytes += bytesOf(d);
        putFile(path("Uslugi/dokumenty_r.dat"), bytes);
        QFile::remove(path("Uslugi/dokumenty_r.id"));
    }

    QList<TDokument> registerRecords() const
    {
        const QByteArray bytes = fileBytes(path("Uslugi/dokumenty_r.dat"));
        QList<TDokument> records;
        for (qsizetype at = 0; at + qsizetype(sizeof(TDokument)) <= bytes.size(); at += sizeof(TDokument)) {
            TDokument d;
            std::memcpy(&d, bytes.constData() + at, sizeof d);
            records << d;
        }
        return records;
    }

    const QString m_before = QDir::currentPath();
};
