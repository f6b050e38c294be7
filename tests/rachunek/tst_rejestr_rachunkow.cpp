// The register window's rows: which bills a filter shows, in which order,
// with what sums, what each row says of its payment, and a scan that stops
// when asked.

#include "data/zaplaty.h"
#include "rachunek/core/rejestr_rachunkow.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/test_support.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Each test gets a fresh register and payments file from SetUp, and reads them through the helpers
// below with one fixed day as today. The records are few enough that every expected sum can be
// worked out by hand, in grosze.
class RejestrRachunkow : public TempFolderTest
{
protected:
    // Positions: 1 opens the pad, 2 to 6 are bills. Bill 1/2026 is
    // corrected from 100 to 60 and paid 60; 2/2026 is paid in cash; 3/2026 is
    // due later; 9/2025 is long past its term.
    void SetUp() override
    {
        // The correction bears its own number, 1/K/2026, and points at bill 1/2026 through
        // dotyczy. Table tabela holds the amounts before the correction and tabela_k those after
        // it, so its own gross is 60.00 - 100.00 = -40.00.
        TDokument korekta = bill(u"1"_s, u"K/2026"_s, u"Anna Nowak"_s, "K");
        korekta.data_wystawienia.setText(u"2026-11-25"_s);
        korekta.dotyczy.setText(u"1/2026"_s);
        korekta.tabela[5][0].setText(u"100.00"_s);
        korekta.tabela_k[5][0].setText(u"60.00"_s);
        // The order of these records is the order of the positions the tests expect: a record put
        // in or moved shifts the numbers in every table below.
        putFile(rejestr(),
                bytesOf(startOfPadRecord(QDate(2025, 1, 2)))
                    + bytesOf(rachunekJednejUslugi(u"1"_s, u"2026"_s, u"2026-11-20"_s, u"Anna Nowak"_s, u"100.00"_s, u"Przelew"_s,
                                       u"2026-12-01"_s))
                    + bytesOf(rachunekJednejUslugi(u"2"_s, u"2026"_s, u"2026-12-10"_s, u"jan Kowalski"_s, u"80.00"_s,
                                       u"Gotówka"_s, QString()))
                    + bytesOf(rachunekJednejUslugi(u"3"_s, u"2026"_s, u"2026-12-15"_s, u"Łukasz Zieliński"_s, u"301.50"_s,
                                       u"Przelew"_s, u"2027-01-05"_s))
                    + bytesOf(korekta)
                    + bytesOf(rachunekJednejUslugi(u"9"_s, u"2025"_s, u"2025-06-01"_s, u"Lech Wiśniewski"_s, u"50.00"_s,
                                       u"Przelew"_s, u"2025-06-15"_s)));
        Zaplata z;
        // The payment finds its bill by kind, number, extension and issue date, so these four must
        // repeat what the first bill above holds.
        z.rachunek = {u"F"_s, u"1"_s, u"2026"_s, u"2026-11-20"_s};
        z.data = QDate(2026, 12, 5);
        z.grosze = 6000;
        zaplaty::dopisz(rejestr(), z);
        // The payments are read once, after the one above is written. A test that changes the
        // payments file has to read them again, or the helpers go on using the old ones.
        m_zaplaty = std::make_unique<ZaplatyRachunkow>(zaplaty::czytaj(rejestr()));
    }
    QString rejestr() const { return path(u"dokumenty_r.dat"_s); }
    PrzegladRejestru przeglad(const FiltrRachunkow &filtr, const Porzadek &porzadek = {}) const
    {
        return przegladaj(rejestr(), filtr, porzadek, *m_zaplaty, dzisiaj);
    }
    // Builds one row from the record read anew at its position. The corrections come from the
    // caller, since a bill's own record does not tell that a later one corrects it.
    WierszRejestru wiersz(qint64 pozycja, const KorektyRejestru &korekty) const
    {
        return wierszRejestru(pozycja, rejestr::czytaj(rejestr(), pozycja), *m_zaplaty, korekty, dzisiaj);
    }
    // A fixed day keeps the counts of days late the same whenever the tests run.
    const QDate dzisiaj{2026, 12, 20};
    std::unique_ptr<ZaplatyRachunkow> m_zaplaty;
};

// Gross sums count every bill shown at its own amount, corrections with their difference: 100.00 +
// 80.00 + 301.50 - 40.00 + 50.00 = 491.50. What is left to pay counts the corrected amount
// instead, so bill 1/2026 with 60.00 paid leaves nothing, and a correction shown alone leaves
// nothing either.
TEST_F(RejestrRachunkow, FiltersChooseTheBillsAndTheSumsAreOfWhatIsShown)
{
    // Makes a filter with just the named fields changed, so that each case shows only what it
    // narrows by.
    const auto filtr = [](auto zmien) {
        FiltrRachunkow f;
        zmien(f);
        return f;
    };
    const struct
    {
        const char *co;
        FiltrRachunkow filtr;
        std::vector<qint64> pozycje;
        // All three are in grosze. For the buyer NOWAK they are 10000 - 4000 = 6000 gross, 6000
        // paid and 0 left.
        qint64 brutto, zaplacono, pozostalo;
    } przypadki[] = {
        {"everything", {}, {2, 3, 4, 5, 6}, 49150, 14000, 35150},
        {"not paid in full", filtr([](auto &f) { f.niezaplacone = true; }), {4, 6}, 35150, 0, 35150},
        {"correcting bills", filtr([](auto &f) { f.rodzaj = u"K"_s; }), {5}, -4000, 0, 0},
        {"a buyer in any case", filtr([](auto &f) { f.klient = u"NOWAK"_s; }), {2, 5}, 6000, 6000, 0},
        {"a period", filtr([](auto &f) { f.od = QDate(2026, 12, 1); }), {3, 4}, 38150, 8000, 30150},
        {"a period's end", filtr([](auto &f) { f.doDnia = QDate(2025, 12, 31); }), {6}, 5000, 0, 5000},
        {"nothing", filtr([](auto &f) { f.klient = u"Nikt"_s; }), {}, 0, 0, 0},
    };
    for (const auto &c : przypadki) {
        const PrzegladRejestru p = przeglad(c.filtr);
        EXPECT_EQ(p.pozycje, c.pozycje) << c.co;
        EXPECT_EQ(p.brutto, c.brutto) << c.co;
        EXPECT_EQ(p.zaplacono, c.zaplacono) << c.co;
        EXPECT_EQ(p.pozostalo, c.pozostalo) << c.co;
    }
}

// Rows that compare equal stay in register order in a descending sort too: by days late only
// position 6 stands out, and 2, 3, 4, 5 follow as they lie in the file. By number the year goes
// first, so 9/2025 comes before 1/2026. By the sum paid the correction, which shows no payment at
// all, comes before the bills with nothing paid yet.
TEST_F(RejestrRachunkow, EveryColumnOrdersTheRowsEqualOnesInTheRegistersOrder)
{
    using K = KolumnaRejestru;
    const struct
    {
        // A Porzadek without a column leaves the register's own order, which is why the message
        // below looks at kolumna before reading it.
        Porzadek porzadek;
        std::vector<qint64> pozycje;
    } przypadki[] = {
        {{}, {2, 3, 4, 5, 6}},
        {{K::Numer, false}, {6, 2, 3, 4, 5}},
        {{K::Numer, true}, {5, 4, 3, 2, 6}},
        {{K::Rodzaj, false}, {2, 3, 4, 6, 5}},
        {{K::Wystawiony, false}, {6, 2, 5, 3, 4}},
        // Polish order: Ł after L, whatever the case.
        {{K::Nabywca, false}, {2, 5, 3, 6, 4}},
        {{K::Brutto, true}, {4, 2, 3, 6, 5}},
        {{K::Termin, false}, {6, 5, 2, 3, 4}},
        {{K::Zaplacono, false}, {5, 4, 6, 2, 3}},
        {{K::DniPoTerminie, true}, {6, 2, 3, 4, 5}},
    };
    for (const auto &c : przypadki) {
        EXPECT_EQ(przeglad({}, c.porzadek).pozycje, c.pozycje)
            << (c.porzadek.kolumna ? naglowekKolumny(*c.porzadek.kolumna).toStdString() : "register")
            << (c.porzadek.malejaco ? " descending" : "");
    }
}

// The gross column keeps the amount the bill was issued for, while what is due, and so whether the
// bill is late, takes in its corrections.
TEST_F(RejestrRachunkow, ARowSaysWhatIsDuePaidAndHowLateWithTheCorrectionsCounted)
{
    const PrzegladRejestru p = przeglad({});
    const auto teksty = [](const WierszRejestru &w) {
        QStringList t;
        // The texts are gathered in the order of the enumeration's values, so the expected lists
        // below follow that order.
        for (int k = 0; k < liczbaKolumnRejestru; ++k)
            t << w.tekst(KolumnaRejestru(k));
        return t;
    };
    EXPECT_EQ(teksty(wiersz(2, p.korekty)),
              (QStringList{u"1/2026"_s, u"Rachunek"_s, u"2026-11-20"_s, u"Anna Nowak"_s, u"100,00"_s, u"2026-12-01"_s,
                           u"60,00"_s, QString()}));
    // 100.00 issued less the 40.00 taken off by the correction, in grosze.
    EXPECT_EQ(wiersz(2, p.korekty).naleznosc, 6000);
    // Without the corrections known the bill is 40 zł short and late.
    EXPECT_EQ(wiersz(2, KorektyRejestru{}).dniPoTerminie, 19);
    // A cash bill counts as paid in full with no entry in the payments file, and with no term of
    // its own it is due on its issue date.
    EXPECT_EQ(teksty(wiersz(3, p.korekty)),
              (QStringList{u"2/2026"_s, u"Rachunek"_s, u"2026-12-10"_s, u"jan Kowalski"_s, u"80,00"_s, u"2026-12-10"_s,
                           u"80,00"_s, QString()}));
    // A correction shows its difference as the gross and its issue date as the term, and leaves
    // the paid and late columns empty.
    EXPECT_EQ(teksty(wiersz(5, p.korekty)),
              (QStringList{u"1/K/2026"_s, u"Korekta"_s, u"2026-11-25"_s, u"Anna Nowak"_s, u"-40,00"_s,
                           u"2026-11-25"_s, QString(), QString()}));
    // From 2025-06-15 to 2026-12-20 there are 365 + 188 = 553 days.
    EXPECT_EQ(wiersz(6, p.korekty).tekst(KolumnaRejestru::DniPoTerminie), u"553"_s);
}

// The flag is set before the scan begins, so the scan has to look at it by itself. It ends with an
// exception, and the caller never gets sums of half a register.
TEST_F(RejestrRachunkow, AScanAskedToStopStops)
{
    const std::atomic<bool> przerwij = true;
    EXPECT_THROW(przegladaj(rejestr(), {}, {}, *m_zaplaty, dzisiaj, przerwij), PrzegladPrzerwany);
}

// A register of many blocks drawn at random, its corrections far from their
// bills: the scan's sums and unpaid bills agree with the payments state the
// tool reports.
TEST_F(RejestrRachunkow, ARandomRegisterAgreesWithThePaymentsState)
{
    QRandomGenerator los(ziarnoTestu("RACHUNEK_ZIARNO_REJESTRU", "a random register"));
    QByteArray bajty = bytesOf(startOfPadRecord(QDate(2026, 1, 2)));
    std::vector<TDokument> rachunki;
    std::vector<Zaplata> wplaty;
    for (int i = 1; i <= 1200; ++i) {
        const QDate wystawiony = QDate(2026, 1, 1).addDays(los.bounded(300));
        const QString kwota = QString::number(los.bounded(1, 50000) / 100.0, 'f', 2);
        // The first ten records are always bills, so there is something to correct; after them
        // about one in twenty is a correction. The reference taken below stays valid because
        // nothing is added to rachunki before the loop goes on.
        if (i > 10 && los.bounded(20) == 0) {
            // A correction of a bill issued earlier, to another amount.
            const TDokument &korygowany = rachunki[size_t(los.bounded(int(rachunki.size())))];
            TDokument k = bill(QString::number(i), u"K/2026"_s, korygowany.odbiorca1.text(), "K");
            k.data_wystawienia.setText(wystawiony.toString(Qt::ISODate));
            k.dotyczy.setText(korygowany.numerator.text() + u'/' + korygowany.rozszerzenie.text());
            // The amount before is the one the bill was issued for, even when an earlier
            // correction has already changed it, so several corrections of one bill can add up.
            k.tabela[5][0].setText(korygowany.tabela[5][0].text());
            k.tabela_k[5][0].setText(kwota);
            bajty += bytesOf(k);
            continue;
        }
        rachunki.push_back(rachunekJednejUslugi(QString::number(i), u"2026"_s, wystawiony.toString(Qt::ISODate),
                                                u"Klient "_s + QString::number(los.bounded(40)), kwota,
                                                los.bounded(5) == 0 ? u"Gotówka"_s : u"Przelew"_s,
                                                wystawiony.addDays(14).toString(Qt::ISODate)));
        bajty += bytesOf(rachunki.back());
        if (los.bounded(3) == 0) {
            Zaplata z;
            z.rachunek = kluczRachunku(rachunki.back());
            z.data = wystawiony.addDays(los.bounded(30));
            // The sum paid is drawn without regard to the bill's amount or its payment form, which
            // gives part payments as well as overpaid bills.
            z.grosze = los.bounded(1, 50000);
            wplaty.push_back(z);
        }
    }
    putFile(rejestr(), bajty);
    // SetUp's payment would otherwise stay in the file, as dopisz adds to what is there.
    QFile::remove(zaplaty::plik(rejestr()));
    for (const Zaplata &z : wplaty)
        zaplaty::dopisz(rejestr(), z);
    m_zaplaty = std::make_unique<ZaplatyRachunkow>(zaplaty::czytaj(rejestr()));

    // The state is worked out from the files alone, without the filter, the scan or the payments
    // held by the fixture.
    const StanZaplat stan = stanZaplat(rejestr());
    std::vector<qint64> niezaplacone;
    qint64 zaplacono = 0, pozostalo = 0;
    for (const StanRachunku &r : stan.rachunki) {
        zaplacono += r.zaplacono;
        // Overpaid bills must not lower the sum still to be paid by others.
        if (r.pozostalo() > 0) {
            niezaplacone.push_back(r.pozycja);
            pozostalo += r.pozostalo();
        }
    }
    FiltrRachunkow filtr;
    filtr.niezaplacone = true;
    const PrzegladRejestru p = przeglad(filtr);
    // The two lists are compared in order, so this also checks that the scan keeps the register's
    // order across its blocks.
    EXPECT_EQ(p.pozycje, niezaplacone);
    EXPECT_EQ(p.pozostalo, pozostalo);
    EXPECT_EQ(przeglad({}).zaplacono, zaplacono);
    // Each row says what the state says of its bill.
    const PrzegladRejestru wszystkie = przeglad({});
    for (const StanRachunku &r : stan.rachunki) {
        // The corrections of the unfiltered scan are used, since a bill's correction may lie far
        // behind it in the file.
        const WierszRejestru w = wiersz(r.pozycja, wszystkie.korekty);
        ASSERT_EQ(w.naleznosc, r.naleznosc) << r.pozycja;
        ASSERT_EQ(w.zaplacono, r.zaplacono) << r.pozycja;
        ASSERT_EQ(w.dniPoTerminie, r.dniPoTerminie(dzisiaj)) << r.pozycja;
    }
}
