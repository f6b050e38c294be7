// The seller data's history: begun by the first read, extended by a change
// of this product's and by one another module made (at the next read), never
// by the same data again; and the data in force on a day.

#include "data/historia_firmy.h"
#include "data/one_record_file.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TFirma firma(const QString &nazwa)
{
    TFirma f{};
    f.sprzedawca1.setText(nazwa);
    f.konto.setText(u"11 2222 3333 4444 5555 6666 7777"_s);
    return f;
}

QString nazwa(const TFirma &f)
{
    return f.sprzedawca1.text();
}

} // namespace

class HistoriaFirmy : public TempFolderTest
{
protected:
    QString plikFirmy() const { return path(u"firma.dat"_s); }
    QStringList nazwy() const
    {
        QStringList n;
        for (const WpisFirmy &w : historiaFirmy::czytaj(plikFirmy()))
            n << nazwa(w.firma) + u' ' + w.od.toString(Qt::ISODate) + (w.zauwazony ? u" zauważona"_s : QString());
        return n;
    }
};

TEST_F(HistoriaFirmy, EveryChangeIsRecordedOnceWithItsDay)
{
    writeRecordFile(plikFirmy(), firma(u"Anna Nowak"_s));
    EXPECT_EQ(nazwa(historiaFirmy::uzgodnij(plikFirmy(), QDate(2026, 1, 5))), u"Anna Nowak"_s);
    const QByteArray poczatek = fileBytes(historiaFirmy::plik(plikFirmy()));
    // Read again, nothing changed: nothing is written.
    historiaFirmy::uzgodnij(plikFirmy(), QDate(2026, 2, 1));
    historiaFirmy::zmieniona(plikFirmy(), firma(u"Anna Nowak"_s), QDate(2026, 2, 1));
    EXPECT_EQ(fileBytes(historiaFirmy::plik(plikFirmy())), poczatek);

    // Changed here, then by another module and seen at the next read.
    writeRecordFile(plikFirmy(), firma(u"Anna Nowak-Kowalska"_s));
    historiaFirmy::zmieniona(plikFirmy(), firma(u"Anna Nowak-Kowalska"_s), QDate(2026, 3, 1));
    writeRecordFile(plikFirmy(), firma(u"Salon Anna"_s));
    historiaFirmy::uzgodnij(plikFirmy(), QDate(2026, 4, 2));
    EXPECT_EQ(nazwy(), (QStringList{u"Anna Nowak 2026-01-05 zauważona"_s, u"Anna Nowak-Kowalska 2026-03-01"_s,
                                    u"Salon Anna 2026-04-02 zauważona"_s}));
    // The seller's file stays as the suite reads it.
    EXPECT_EQ(fileBytes(plikFirmy()).size(), qsizetype(sizeof(TFirma)));
}

TEST_F(HistoriaFirmy, TheDataInForceOnADay)
{
    std::vector<WpisFirmy> wpisy(3);
    wpisy[0].od = QDate(2026, 1, 5);
    wpisy[0].firma = firma(u"A"_s);
    wpisy[1].od = QDate(2026, 6, 1);
    wpisy[1].firma = firma(u"B"_s);
    wpisy[2].od = QDate(2026, 6, 1); // recorded later the same day
    wpisy[2].firma = firma(u"C"_s);
    const TFirma teraz = firma(u"teraz"_s);
    const struct
    {
        QDate dzien;
        const char16_t *firma;
        bool przed;
    } przypadki[] = {
        {QDate(2025, 12, 31), u"A", true}, {QDate(2026, 1, 5), u"A", false}, {QDate(2026, 5, 31), u"A", false},
        {QDate(2026, 6, 1), u"C", false},  {QDate(2030, 1, 1), u"C", false},
    };
    for (const auto &c : przypadki) {
        bool przed = false;
        EXPECT_EQ(nazwa(historiaFirmy::naDzien(wpisy, c.dzien, teraz, &przed)), QString::fromUtf16(c.firma))
            << c.dzien.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(przed, c.przed) << c.dzien.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(nazwa(historiaFirmy::naDzien({}, QDate(2026, 1, 1), teraz)), u"teraz"_s);
    // Begun without the seller's name, filled in later: the name it got.
    wpisy[0].firma = TFirma{};
    EXPECT_EQ(nazwa(historiaFirmy::naDzien(wpisy, QDate(2026, 2, 1), teraz)), u"B"_s);
}

TEST_F(HistoriaFirmy, AStoredBillPrintsWithTheDataOfItsIssueDate)
{
    writeRecordFile(plikFirmy(), firma(u"Stara nazwa"_s));
    historiaFirmy::uzgodnij(plikFirmy(), QDate(2026, 1, 5));
    writeRecordFile(plikFirmy(), firma(u"Nowa nazwa"_s));
    // The first print after the change records it, as first seen that day.
    EXPECT_EQ(nazwa(historiaFirmy::doWydruku(plikFirmy(), u"2026-02-10"_s, QDate(2026, 7, 1))), u"Stara nazwa"_s);
    EXPECT_EQ(nazwa(historiaFirmy::doWydruku(plikFirmy(), u" 2026-07-01 "_s, QDate(2026, 7, 1))), u"Nowa nazwa"_s);
    EXPECT_EQ(nazwa(historiaFirmy::doWydruku(plikFirmy(), QString(), QDate(2026, 7, 1))), u"Nowa nazwa"_s);
    EXPECT_EQ(historiaFirmy::czytaj(plikFirmy()).size(), 2u);
}
