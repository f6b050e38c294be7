// Payments of bills: recorded, added up, changed by a correcting bill, kept
// with their bill whatever happens to the register around it, and shown in
// the list, the spreadsheet export and the list of bills not paid.

#include "data/dziennik_plikow.h"
#include "data/rejestr.h"
#include "data/zmiany_rejestru.h"
#include "data/zaplaty.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/rachunki/narzedzie_test.h"
#include "wymiana/csv.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// An ordinary bill of one line.
TDokument rachunek(const QString &numer, const QString &wystawiony, const QString &nabywca, const QString &kwota,
                   const QString &forma, const QString &termin)
{
    return rachunekJednejUslugi(numer, u"2026"_s, wystawiony, nabywca, kwota, forma, termin);
}

// A bill correcting bill 1/2026 from `przed` to `po`.
TDokument korekta(const QString &przed, const QString &po)
{
    // The link to the corrected bill is the number in dotyczy. The table holds the line before the
    // correction and tabela_k the line after it, so the bill counts for the difference: from
    // 100.00 to 60.00 it is -40.00.
    TDokument d = bill(u"1"_s, u"K/2026"_s, u"Anna Nowak"_s, "K");
    d.data_wystawienia.setText(u"2026-11-25"_s);
    d.dotyczy.setText(u"1/2026"_s);
    d.tabela[0][0].setText(u"Lekcja"_s);
    d.tabela[5][0].setText(przed);
    d.tabela_k[0][0].setText(u"Lekcja"_s);
    d.tabela_k[5][0].setText(po);
    return d;
}

} // namespace

// A register with the start of a pad at position 1 and three bills after it: 1/2026 by transfer,
// due 2026-12-01, at position 2; 2/2026 in cash at position 3; 3/2026 by transfer, due 2027-01-05,
// at position 4. No payment is recorded yet. A correcting bill that a test appends lands at
// position 5.
class Zaplaty : public NarzedzieTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
        putFile(rejestr(), bytesOf(startOfPadRecord(QDate(2026, 1, 2)))
                               + bytesOf(rachunek(u"1"_s, u"2026-11-20"_s, u"Anna Nowak"_s, u"100.00"_s, u"Przelew"_s,
                                                  u"2026-12-01"_s))
                               + bytesOf(rachunek(u"2"_s, u"2026-12-10"_s, u"Jan Kowalski"_s, u"80.00"_s, u"Gotówka"_s,
                                                  u"2026-12-10"_s))
                               + bytesOf(rachunek(u"3"_s, u"2026-12-15"_s, u"Firma X"_s, u"301.50"_s, u"Przelew"_s,
                                                  u"2027-01-05"_s)));
    }
    QString rejestr() const { return path("Uslugi/dokumenty_r.dat"); }
    // Payments are kept beside the register, not in it: one JSON object a line, each naming its
    // bill by kind, number, extension and issue date.
    QString plikZaplat() const { return path("Uslugi/dokumenty_r.zaplaty"); }

    // The lines of `zalegle` for the bills, without the header and the sum.
    QStringList zalegle(const QStringList &opcje = {}) const
    {
        const Wynik w = run(QStringList{"zalegle"} + opcje);
        EXPECT_EQ(w.status, 0) << w;
        QStringList linie = w.out.split(u'\n', Qt::SkipEmptyParts);
        // With only a header and a sum the length is 0, and with a single line it is -1, which
        // mid() takes as everything from index 1; both give an empty list.
        return linie.mid(1, linie.size() - 2);
    }
    QString suma(const QStringList &opcje = {}) const
    {
        const QStringList linie = run(QStringList{"zalegle"} + opcje).out.split(u'\n', Qt::SkipEmptyParts);
        return linie.isEmpty() ? QString() : linie.last();
    }
};

TEST_F(Zaplaty, PartialPaymentsAddUpAndTheRestIsDueWithItsDaysPastTheTerm)
{
    QStringList przed = zalegle({"--na-dzien", "2026-12-18"});
    ASSERT_EQ(przed.size(), 2) << przed.join(u'\n').toStdString();
    // 2026-12-01 to 2026-12-18 is 17 days. Bill 2/2026 is missing from the list because a cash
    // bill counts as paid.
    EXPECT_EQ(przed[0].simplified(), u"2 1/2026 2026-11-20 2026-12-01 100.00 0.00 100.00 17 Anna Nowak"_s);
    EXPECT_EQ(przed[1].simplified(), u"4 3/2026 2026-12-15 2027-01-05 301.50 0.00 301.50 0 Firma X"_s)
        << "not yet due";
    EXPECT_EQ(suma({"--na-dzien", "2026-12-18"}),
              u"Razem 2 rachunki do zapłaty: 401.50 zł, w tym po terminie na dzień 2026-12-18: 100.00 zł."_s);

    // The amount may have a decimal comma and a single decimal; it is stored and shown as 30.50,
    // and 100.00 - 30.50 leaves 69.50.
    const Wynik czesc = run({"zaplata", "2", "--kwota", "30,5", "--data", "2026-12-03"});
    ASSERT_EQ(czesc.status, 0) << czesc;
    EXPECT_EQ(czesc.out.trimmed(), u"Zapisano zapłatę 30.50 zł za rachunek nr 1/2026 z 2026-11-20 (dnia 2026-12-03). "
                                   u"Zapłacono 30.50 zł z 100.00 zł; pozostało 69.50 zł."_s);
    EXPECT_EQ(zalegle({"--na-dzien", "2026-12-18"}).value(0).simplified(),
              u"2 1/2026 2026-11-20 2026-12-01 100.00 30.50 69.50 17 Anna Nowak"_s);

    // Without --kwota the payment is whatever is still left, here 69.50. The bill is named by its
    // number this time instead of its position.
    const Wynik reszta = run({"zaplata", "--numer", "1/2026"});
    ASSERT_EQ(reszta.status, 0) << reszta;
    EXPECT_TRUE(reszta.out.contains(u"Zapisano zapłatę 69.50 zł"_s)) << reszta;
    EXPECT_TRUE(reszta.out.contains(u"rachunek jest zapłacony."_s)) << reszta;
    // Compared without simplified(), so the widths of the columns are checked too. The term of
    // 2027-01-05 is 5 days past.
    EXPECT_EQ(zalegle({"--na-dzien", "2027-01-10"}),
              QStringList{u"     4 3/2026               2026-12-15 2027-01-05       301.50         0.00       301.50      5  Firma X"_s});
    EXPECT_EQ(zalegle({"--klient", "anna"}), QStringList());
    EXPECT_EQ(zalegle({"--na-dzien", "2026-12-14"}).size(), 0) << "bill 3 not issued yet then";

    const Wynik lista = run({"lista"});
    EXPECT_TRUE(lista.out.contains(u"     2 F 1/2026               2026-11-20       100.00       100.00  Anna Nowak\n"_s))
        << lista;
    // No payment was recorded for this bill; its cash form alone makes the paid column equal the
    // amount.
    EXPECT_TRUE(lista.out.contains(u"     3 F 2/2026               2026-12-10        80.00        80.00  Jan Kowalski\n"_s))
        << "paid in cash" << lista;
    EXPECT_TRUE(lista.out.contains(u"     4 F 3/2026               2026-12-15       301.50         0.00  Firma X\n"_s))
        << lista;

    const std::vector<CsvRow> arkusz = readCsv(run({"eksport", "--csv"}).out.toUtf8());
    // The header and three bills; the start of the pad gives no row. It has to hold before the
    // rows are indexed below.
    ASSERT_EQ(arkusz.size(), 4u);
    EXPECT_EQ(arkusz[0].fields.mid(arkusz[0].fields.size() - 3),
              (QStringList{u"Do zapłaty"_s, u"Zapłacono"_s, u"Data zapłaty"_s}));
    const auto koniec = [](const CsvRow &r) { return r.fields.mid(r.fields.size() - 2); };
    // The sum of both payments, 30.50 + 69.50, with a decimal comma. The second was made without
    // --data and so carries today's date.
    EXPECT_EQ(koniec(arkusz[1]), (QStringList{u"100,00"_s, QDate::currentDate().toString(Qt::ISODate)}))
        << "the last payment's date";
    // A cash bill shows a payment date without any entry in the payments file; 2026-12-10 is both
    // its issue date and its term.
    EXPECT_EQ(koniec(arkusz[2]), (QStringList{u"80,00"_s, u"2026-12-10"_s}));
    EXPECT_EQ(koniec(arkusz[3]), (QStringList{u"0,00"_s, QString()}));
    EXPECT_FALSE(run({"eksport", "--csv", "--surowy"}).out.contains(u"zaplac"_s, Qt::CaseInsensitive));
    EXPECT_FALSE(run({"eksport", "--json"}).out.contains(u"zaplac"_s, Qt::CaseInsensitive));
}

TEST_F(Zaplaty, RefusedPaymentsChangeNothing)
{
    // Bill 1/2026 is paid in full before the correction is appended, which leaves 100.00 paid
    // against 90.00 due. In the other order only 90.00 would be recorded and the first message
    // below would differ.
    ASSERT_EQ(run({"zaplata", "2"}).status, 0);
    putFile(rejestr(), fileBytes(rejestr()) + bytesOf(korekta(u"100.00"_s, u"90.00"_s)));
    const QByteArray rejestrPrzed = fileBytes(rejestr());
    const QByteArray zaplatyPrzed = fileBytes(plikZaplat());
    // Position 3 is the cash bill, 5 the correcting bill and 9 is past the end. An amount needs to
    // be above zero with at most two decimals, so 12,345 is refused.
    const struct
    {
        QStringList argumenty;
        QString blad;
    } przypadki[] = {
        {{"zaplata", "2"}, u"Rachunek nr 1/2026 jest już zapłacony (100.00 zł z 90.00 zł)"_s},
        {{"zaplata", "3"}, u"jest płatny gotówką"_s},
        {{"zaplata", "5"}, u"jest korygujący; zapłatę zapisuje się przy rachunku, którego dotyczy korekta (nr 1/2026)"_s},
        {{"zaplata", "4", "--kwota", "0"}, u"Kwota to liczba większa od zera"_s},
        {{"zaplata", "4", "--kwota", "12,345"}, u"Kwota to liczba większa od zera"_s},
        {{"zaplata", "4", "--kwota", "-5"}, u"Kwota to liczba większa od zera"_s},
        {{"zaplata", "4", "--data", "18.12.2026"}, u"Datę podaje się jako RRRR-MM-DD"_s},
        {{"zaplata", "9"}, u"nie ma pozycji 9"_s},
        {{"zalegle", "--na-dzien", "jutro"}, u"Datę podaje się jako RRRR-MM-DD"_s},
    };
    for (const auto &c : przypadki) {
        const Wynik w = run(c.argumenty);
        EXPECT_EQ(w.status, 1) << c.argumenty.join(u' ').toStdString();
        EXPECT_TRUE(w.err.contains(c.blad)) << w;
        // Both files are compared after each case, so a refusal that wrote something is reported
        // with the arguments that caused it.
        EXPECT_EQ(fileBytes(rejestr()), rejestrPrzed);
        EXPECT_EQ(fileBytes(plikZaplat()), zaplatyPrzed);
    }
}

// A correcting bill changes what its bill is due; the payments stay with
// their bill when bills before it go, and one whose bill went is named.
TEST_F(Zaplaty, ACorrectionChangesWhatIsDueAndADeleteMovesNoPayment)
{
    // Position 4 is bill 3/2026, the one whose payment has to follow it when an earlier bill is
    // deleted.
    ASSERT_EQ(run({"zaplata", "4", "--kwota", "100"}).status, 0);
    putFile(rejestr(), fileBytes(rejestr()) + bytesOf(korekta(u"100.00"_s, u"60.00"_s)));
    ASSERT_EQ(run({"zaplata", "2"}).status, 0) << "60.00 due after the correction";
    EXPECT_TRUE(QString::fromUtf8(fileBytes(plikZaplat())).contains(u"\"kwota\":\"60.00\""_s));

    // Bill 3/2026 moves from position 4 to 3, while the 60.00 paid for bill 1/2026 is left without
    // its bill.
    ASSERT_EQ(run({"usun", "2"}).status, 0);
    const QStringList po = zalegle({"--na-dzien", "2027-01-10"});
    ASSERT_EQ(po.size(), 1);
    // 301.50 - 100.00 = 201.50: the payment is found by the bill's number and date, so the new
    // position does not matter.
    EXPECT_EQ(po[0].simplified(), u"3 3/2026 2026-12-15 2027-01-05 301.50 100.00 201.50 5 Firma X"_s)
        << "the payment went with its bill to position 3";

    const Wynik z = run({"zalegle"});
    // The payment without a bill is kept, not dropped: zalegle only warns of it, while sprawdz
    // names it and ends with status 1.
    EXPECT_TRUE(z.err.contains(u"niektóre zapłaty dotyczą rachunków, których nie ma już w rejestrze"_s)) << z;
    const Wynik s = run({"sprawdz"});
    EXPECT_EQ(s.status, 1) << s;
    EXPECT_TRUE(s.out.contains(u"zapłata 60.00 zł z dnia"_s) && s.out.contains(u"za rachunek nr 1/2026 z 2026-11-20"_s))
        << s;
}

// Another workstation's late write replaced the file with what it read
// before this one's payment, and noted so beside it: the next payment made
// here puts the lost one back. A file replaced otherwise (a backup put
// back) brings nothing back.
TEST_F(Zaplaty, APaymentALateWriteReplacedComesBackWithTheNext)
{
    Zaplata pierwsza;
    // Kind, number, extension and issue date together identify the bill. The amount below is in
    // grosze, so 1000 is 10.00 zł.
    pierwsza.rachunek = {u"F"_s, u"1"_s, u"2026"_s, u"2026-11-20"_s};
    pierwsza.data = QDate(2026, 12, 3);
    pierwsza.grosze = 1000;
    zaplaty::dopisz(rejestr(), pierwsza);
    Zaplata obca = pierwsza;
    obca.rachunek.numer = u"3"_s;
    obca.rachunek.wystawiony = u"2026-12-15"_s;
    obca.grosze = 2000;
    const Zaplata zapisanaObca = zaplaty::dopisz(rejestr(), obca);
    // The second line of the file, which is the other station's payment alone. section() drops the
    // line end, and it is put back so that the next payment starts on a line of its own.
    const QByteArray obcaSama = QString::fromUtf8(fileBytes(plikZaplat())).section(u'\n', 1, 1).toUtf8() + '\n';

    // Put back from a backup: the file as it was, no late write noted.
    putFile(plikZaplat(), obcaSama);
    // Now the file holds the other station's payment and this one. The first payment of 10.00 is
    // gone, and with no note of a late write it stays gone.
    Zaplata druga = pierwsza;
    druga.grosze = 500;
    zaplaty::dopisz(rejestr(), druga);
    ASSERT_EQ(zaplaty::czytaj(rejestr()).size(), 2u) << "nothing comes back";

    // A late write of the other station over both, noted beside the file.
    putFile(plikZaplat(), obcaSama);
    // The note is what tells this case from the backup above; the file's content is the same in
    // both.
    rejestr::zanotujKolizje(dziennikPlikow::notatki(plikZaplat()), 0, 0);
    Zaplata trzecia = pierwsza;
    trzecia.grosze = 300;
    zaplaty::dopisz(rejestr(), trzecia);
    const std::vector<Zaplata> teraz = zaplaty::czytaj(rejestr());
    // The other station's payment, the second one put back and the third. The first, lost to the
    // backup and not to the late write, is still not among them.
    ASSERT_EQ(teraz.size(), 3u);
    EXPECT_EQ(teraz[0].id, zapisanaObca.id);
    EXPECT_EQ(teraz[1].grosze, 500) << "put back";
    EXPECT_EQ(teraz[2].grosze, 300);
}

// The list's filters, alone and together, with the sums of what they show.
TEST_F(Zaplaty, TheListShowsWhatItsFiltersNameWithTheirSums)
{
    ASSERT_EQ(run({"zaplata", "4", "--kwota", "1,50"}).status, 0);
    putFile(rejestr(), fileBytes(rejestr()) + bytesOf(korekta(u"100.00"_s, u"60.00"_s)));
    const auto pozycje = [&](const QStringList &opcje) {
        const Wynik w = run(QStringList{"lista", "--suma"} + opcje);
        EXPECT_EQ(w.status, 0) << w;
        QStringList linie = w.out.split(u'\n', Qt::SkipEmptyParts);
        QStringList p;
        // The lines between the header and the sum. Skipping empty sections passes over the
        // padding, so section 0 is the position.
        for (qsizetype i = 1; i + 1 < linie.size(); ++i)
            p << linie[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        return p << linie.value(linie.size() - 1);
    };
    // All five: 100.00 + 80.00 + 301.50 - 40.00 = 441.50, of which 80.00 in cash and 1.50 are
    // paid. Under --niezaplacone bill 1/2026 counts with its own 100.00, as the correction is a
    // separate row that the filter leaves out. Both days of a range belong to it: --od and --do on
    // 2026-12-15 still show the bill issued that day. The kind may be given in lower case.
    const struct
    {
        QStringList opcje;
        QStringList wynik;
    } przypadki[] = {
        {{}, {"1", "2", "3", "4", "5", "Razem 5 rachunków: do zapłaty 441.50 zł, zapłacono 81.50 zł."}},
        {{"--niezaplacone"}, {"2", "4", "Razem 2 rachunki: do zapłaty 401.50 zł, zapłacono 1.50 zł."}},
        {{"--od", "2026-12-01"}, {"3", "4", "Razem 2 rachunki: do zapłaty 381.50 zł, zapłacono 81.50 zł."}},
        {{"--do", "2026-11-30"}, {"2", "5", "Razem 2 rachunki: do zapłaty 60.00 zł, zapłacono 0.00 zł."}},
        {{"--klient", "anna", "--rodzaj", "k"}, {"5", "Razem 1 rachunek: do zapłaty -40.00 zł, zapłacono 0.00 zł."}},
        {{"--klient", "firma", "--niezaplacone", "--od", "2026-12-15", "--do", "2026-12-15"},
         {"4", "Razem 1 rachunek: do zapłaty 301.50 zł, zapłacono 1.50 zł."}},
        {{"--klient", "nikt"}, {"Razem 0 rachunków: do zapłaty 0.00 zł, zapłacono 0.00 zł."}},
    };
    for (const auto &c : przypadki)
        EXPECT_EQ(pozycje(c.opcje), c.wynik) << c.opcje.join(u' ').toStdString();
    EXPECT_TRUE(run({"lista", "--rodzaj", "X"}).err.contains(u"Rodzaj rachunku to F (zwykły) albo K (korygujący)"_s));
    EXPECT_TRUE(run({"lista", "--od", "1.12.2026"}).err.contains(u"Datę podaje się jako RRRR-MM-DD"_s));
}

// A late write noted beside the payments file that left this workstation's
// payments in it: sprawdz names it once, and after --napraw no more.
TEST_F(Zaplaty, ALateWriteThatKeptThePaymentsIsRepairedOnce)
{
    ASSERT_EQ(run({"zaplata", "2", "--kwota", "10"}).status, 0);
    const QByteArray nasze = fileBytes(plikZaplat());
    // The other station's payment is added after ours, so the file still holds everything written
    // here and the note below is all there is to settle.
    putFile(plikZaplat(), nasze + "{\"data\":\"2026-12-16\",\"id\":\"inne-1\",\"kwota\":\"5.00\",\"numer\":\"3\","
                                  "\"rodzaj\":\"F\",\"rozszerzenie\":\"2026\",\"wystawiony\":\"2026-12-15\"}\n");
    rejestr::zanotujKolizje(dziennikPlikow::notatki(plikZaplat()), 0, 0);
    const Wynik przed = run({"sprawdz"});
    EXPECT_TRUE(przed.out.contains(u"dokumenty_r.zaplaty"_s)) << przed;
    const Wynik naprawa = run({"sprawdz", "--napraw"});
    EXPECT_TRUE(naprawa.err.contains(u"przywrócono zmianę pliku"_s)) << naprawa;
    const Wynik po = run({"sprawdz"});
    EXPECT_FALSE(po.out.contains(u"dokumenty_r.zaplaty"_s)) << po;
    // The repair neither doubled our payment nor dropped the other station's.
    EXPECT_EQ(zaplaty::czytaj(rejestr()).size(), 2u);
}
