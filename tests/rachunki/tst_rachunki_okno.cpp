// The command-line tool on files the bill window wrote, and the window on
// files the tool wrote.

#include "../rachunek/okno_test.h"
#include "data/listy.h"
#include "data/parametry.h"
#include "tests/rachunki/narzedzie_test.h"
#include "wymiana/csv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// Checks that the bill window and the command-line tool agree on one data folder: records written
// by one are read by the other, then compared as stored bytes, listed text and printed PDFs.
// Several tests begin with billsThroughTheWindow(), which leaves three register records: the
// opening of the pad, a bill and its correction. Commands count these positions from 1, while
// registerRecords() is indexed from 0, so position 2 is records[1]. The parameter file has to be
// in place before start(), and window, register and number counter carry over from step to step
// within a test, so the order of steps matters.
class NarzedzieOknoTest : public RachTest
{
protected:
    // Puts --katalog before the caller's arguments, so run({"lista"}) becomes "--katalog <root>
    // lista". It leaves the current directory at root(), whatever it was on entry.
    Wynik run(const QStringList &argumenty) const
    {
        QDir::setCurrent(m_before); // the tool must find the folder by --katalog alone
        const Wynik w = narzedzie(QStringList{"--katalog", root()} + argumenty);
        // The working directory belongs to the whole process, the window included, so it goes back
        // to the data folder before the test continues.
        QDir::setCurrent(root());
        return w;
    }

    // An ordinary bill and a correction of it, both saved through the window;
    // returns the totals the window showed for each.
    QStringList billsThroughTheWindow()
    {
        TRachunekParam p{};
        p.rozszerzenie.setText(QStringLiteral("2009"));
        // The bill counter stays empty and the correction counter is 0; the first of each kind
        // then gets number 1, giving 1/2009 and 1/K/2009. The other tests look for these two
        // numbers.
        p.numerator_k.setText(QStringLiteral("0"));
        p.rozszerzenie_k.setText(QStringLiteral("K/2009"));
        p.stopka.setText(QStringLiteral("Dziękujemy za skorzystanie z usług"));
        writeRecordFile(path("Admini/rachunek.dat"), p);
        start();

        okno->SpeedButton6Click();
        w<QLineEdit>("odbiorca1")->setText(QStringLiteral("Jan Kowalski"));
        typeLine(1, QStringLiteral("Strzyżenie"), QStringLiteral("2"), QStringLiteral("45,50"));
        typeLine(2, QStringLiteral("Modelowanie"), QStringLiteral("1"), QStringLiteral("30"));
        // The timer's handler is called directly, so the total can be read from Label17 at once,
        // without waiting in an event loop. Here it is 2 × 45.50 + 1 × 30 = 121.00.
        okno->Timer2Timer();
        const QString zwykly = text("Label17");
        // The answer must be waiting before the click, because the question is asked and answered
        // inside the call that saves. It is set anew for the second save.
        dialogs.answers = {true};
        okno->SpeedButton2Click();

        // The correction starts from the bill just saved and changes only the quantity in row 1,
        // from 2 to 1. Its new total is 1 × 45.50 + 30 = 75.50.
        okno->SpeedButton9Click();
        setCell(kolumna::ilosc, 1, QStringLiteral("1"));
        okno->Timer2Timer();
        const QString korekta = text("Label17");
        dialogs.answers = {true};
        okno->SpeedButton2Click();
        // An ASSERT_ macro returns without a value and would not compile in a function that
        // returns a list, hence EXPECT. The third record is the one that opens the pad.
        EXPECT_EQ(registerRecords().size(), 3);
        return {zwykly, korekta};
    }
};

TEST_F(NarzedzieOknoTest, BillsSavedInTheWindowAreListedExportedAndTotalled)
{
    const QStringList shown = billsThroughTheWindow();
    EXPECT_EQ(shown, (QStringList{"      121.00 PLN", "       75.50 PLN"}));
    // The window shows the corrected total, but a correction is stored with the difference to pay:
    // 75.50 - 121.00 = -45.50. These values are exact in binary, so comparing the doubles with
    // EXPECT_EQ below holds.
    const double change = 75.50 - 121.00;

    const auto lista = run({"lista"});
    ASSERT_EQ(lista.status, 0) << lista;
    const QStringList lines = lista.out.split(u'\n', Qt::SkipEmptyParts);
    // One heading line and three records, the opening of the pad among them, so lines[n] is the
    // record at position n.
    ASSERT_EQ(lines.size(), 4) << lista;
    EXPECT_EQ(lines[2], QStringLiteral("     2 F 1/2009               2009-03-07       121.00         0.00  Jan Kowalski"));
    EXPECT_EQ(lines[3], QStringLiteral("     3 K 1/K/2009             2009-03-07       -45.50               Jan Kowalski"));

    const auto json = run({"eksport", "--json"});
    ASSERT_EQ(json.status, 0) << json;
    QJsonParseError error;
    // Text that does not parse gives an empty array, so the parse error is asserted before the
    // array is used, and the output is shown with it.
    const QJsonArray bills = QJsonDocument::fromJson(json.out.toUtf8(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    ASSERT_EQ(bills.size(), 2) << "the record opening the pad is no bill";
    const QJsonObject zwykly = bills[0].toObject(), korekta = bills[1].toObject();
    EXPECT_EQ(zwykly["pozycja"].toInt(), 2);
    EXPECT_EQ(zwykly["numerator"].toString(), QStringLiteral("1"));
    EXPECT_EQ(zwykly["odbiorca1"].toString(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(zwykly["do_zaplaty"].toDouble(), 121.00);
    EXPECT_EQ(zwykly["tabela"][0]["nazwa"].toString(), QStringLiteral("Strzyżenie"));
    // Row total 2 × 45.50 = 91.00. Stored amounts are padded with spaces on the left, so they are
    // trimmed before comparing.
    EXPECT_EQ(zwykly["tabela"][0]["razem"].toString().trimmed(), QStringLiteral("91.00"));
    EXPECT_FALSE(zwykly.contains("tabela_k"));
    EXPECT_EQ(korekta["rodzaj"].toString(), QStringLiteral("K"));
    EXPECT_EQ(korekta["dotyczy"].toString(), QStringLiteral("1/2009"));
    EXPECT_EQ(korekta["do_zaplaty"].toDouble(), change);
    // A correction holds both states of the rows: "tabela" as first billed (quantity 2) and
    // "tabela_k" as corrected (quantity 1). An ordinary bill has no "tabela_k" key at all.
    EXPECT_EQ(korekta["tabela_k"][0]["ilosc"].toString().trimmed(), QStringLiteral("1.00"));
    EXPECT_EQ(korekta["tabela"][0]["ilosc"].toString().trimmed(), QStringLiteral("2.00"));

    // For a spreadsheet amounts are plain numbers with a decimal comma; the
    // stored texts behind --surowy.
    for (const bool surowy : {false, true}) {
        const auto csv =
            run(QStringList{"eksport", "--csv", "--rok", "2009"} + (surowy ? QStringList{"--surowy"} : QStringList{}));
        ASSERT_EQ(csv.status, 0) << csv;
        // The byte order mark goes only with the spreadsheet form; with --surowy the output starts
        // straight with the header.
        EXPECT_EQ(csv.out.startsWith(QChar(0xFEFF)), !surowy);
        const std::vector<CsvRow> rows = readCsv(csv.out.toUtf8());
        // The header and two bills, as the opening of the pad is not exported. The correction is
        // therefore rows[2].
        ASSERT_EQ(rows.size(), 3u);
        // Field names for programs, Polish words for a person.
        const QStringList &header = rows[0].fields;
        const QStringList &k = rows[2].fields;
        EXPECT_EQ(header.size(), k.size());
        // Finds a column by its field name or its Polish caption, depending on the variant. A
        // missing heading gives index -1, for which value() returns an empty string, so the
        // comparison fails instead of reading out of range. Inside the loop the name hides the
        // `kolumna` used for the window's cells.
        const auto kolumna = [&](const char *pole, const char16_t *podpis) {
            return header.indexOf(surowy ? QString::fromLatin1(pole) : QString::fromUtf16(podpis));
        };
        EXPECT_EQ(k.value(kolumna("dotyczy", u"Dotyczy rachunku")), QStringLiteral("1/2009"));
        EXPECT_EQ(k.value(kolumna("do_zaplaty", u"Do zapłaty")), surowy ? QStringLiteral("-45.50") : QStringLiteral("-45,50"));
        EXPECT_EQ(k.value(kolumna("k_ilosc_1", u"Po korekcie: Ilość 1")),
                  surowy ? QStringLiteral("   1.00") : QStringLiteral("1,00"));
        // Besides looking columns up by name, two are checked at fixed places, so a change in the
        // order of columns fails here too.
        EXPECT_EQ(header.value(0), surowy ? QStringLiteral("pozycja") : QStringLiteral("Pozycja"));
        EXPECT_EQ(header.value(5), surowy ? QStringLiteral("odbiorca1") : QStringLiteral("Nabywca"));
    }
    EXPECT_EQ(run({"eksport", "--csv", "--rok", "2010"}).out.count(u'\n'), 1) << "only the header for another year";

    const auto suma = run({"podliczenie", "2009"});
    ASSERT_EQ(suma.status, 0) << suma;
    // A correction counts in the month with its difference, not its new total: 121.00 - 45.50 =
    // 75.50. Adding 75.50 instead would give 196.50.
    EXPECT_TRUE(suma.out.contains(u"Marzec             75.50 PLN")) << suma;
    EXPECT_TRUE(suma.out.contains(u"Styczeń             0.00 PLN")) << suma;
    EXPECT_TRUE(suma.out.contains(u"Razem              75.50 PLN")) << suma;
    // A client that matches no bill still gets the full table, with zeros, on standard output; the
    // notice goes to standard error, where it does not mix with the figures.
    const auto klient = run({"podliczenie", "2009", "--klient", "Nowak"});
    EXPECT_TRUE(klient.out.contains(u"Marzec              0.00 PLN")) << klient;
    EXPECT_TRUE(klient.err.contains(u"żaden rachunek")) << klient;
}

TEST_F(NarzedzieOknoTest, PrintedPdfHasTheBillNumberAndWords)
{
    // The returned totals are not needed here; the call is made for the records it leaves, the
    // bill at position 2 and the correction at position 3.
    billsThroughTheWindow();
    const QString pdf = path("rachunek 1.pdf");
    const auto druk = run({"drukuj", "2", "--pdf", pdf});
    ASSERT_EQ(druk.status, 0) << druk;
    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF"));

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // False also when pdftotext could not be started, so a machine without it fails here rather
    // than on the text below. The same QProcess is started again later, which needs the previous
    // run to have finished.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    // -layout pads the text with spaces to keep the columns, and simplified() folds each run of
    // white space into one space. Without it a phrase broken over lines or spread out would not be
    // found.
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(u"Rachunek nr 1/2009")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"sto dwadzieścia jeden")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Jan Kowalski")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Dziękujemy za skorzystanie z usług")) << "footer from the bill parameters";

    const auto korekta = run({"drukuj", "3", "--pdf", path("korekta.pdf")});
    ASSERT_EQ(korekta.status, 0) << korekta;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path("korekta.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString k = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    EXPECT_TRUE(k.contains(u"Korekta dotyczy rachunku nr 1/2009")) << k.toStdString();
    // The amount in words is that of the difference, -45.50, so the sign has to be spelled out as
    // well.
    EXPECT_TRUE(k.contains(u"minus czterdzieści pięć")) << k.toStdString();

    // A duplicate: the same page with "DUPLIKAT" and today's date.
    const auto duplikat = run({"drukuj", "--numer", "1/2009", "--pdf", path("duplikat.pdf"), "--duplikat"});
    ASSERT_EQ(duplikat.status, 0) << duplikat;
    EXPECT_TRUE(duplikat.out.startsWith(u"Duplikat rachunku 1/2009 zapisano w "_s)) << duplikat;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), path("duplikat.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString d = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    for (const QString &expected :
         QStringList{u"DUPLIKAT"_s, u"Data wystawienia duplikatu: "_s + QDate::currentDate().toString(Qt::ISODate),
                     u"Rachunek nr 1/2009"_s, u"sto dwadzieścia jeden"_s, u"Jan Kowalski"_s})
        EXPECT_TRUE(d.contains(expected)) << expected.toStdString() << '\n' << d.toStdString();
    // `text` was taken from the first print of the same bill, so this shows that the mark comes
    // from --duplikat and not from the bill.
    EXPECT_FALSE(text.contains(u"DUPLIKAT"_s));

    // Positions are not numbers: the start of the pad is no bill, a number
    // is asked for by --numer, and one that two bills share is refused.
    struct Case
    {
        QStringList args;
        QString err;
    } cases[] = {
        {{"drukuj", "4", "--pdf", path("brak.pdf")}, u"rachunki: Rejestr ma 3 pozycje; nie ma pozycji 4.\n"_s},
        {{"drukuj", "1", "--pdf", path("brak.pdf")}, u"rachunki: Pozycja 1 to początek bloczka, nie rachunek.\n"_s},
        {{"drukuj", "--numer", "7/2009", "--pdf", path("brak.pdf")},
         u"rachunki: W rejestrze nie ma rachunku nr „7/2009”.\n"_s},
    };
    // Each refusal must end with status 1 and exactly this message, and leave no PDF behind. The
    // cases share one file name, so a file made by an earlier case would fail the later ones as
    // well.
    for (const Case &c : cases) {
        const auto w = run(c.args);
        EXPECT_EQ(w.status, 1) << w;
        EXPECT_EQ(w.err, c.err) << w;
        EXPECT_FALSE(QFile::exists(path("brak.pdf")));
    }
    const auto numer = run({"drukuj", "--numer", "1/K/2009", "--pdf", path("numer.pdf")});
    EXPECT_EQ(numer.status, 0) << numer;
    EXPECT_TRUE(fileBytes(path("numer.pdf")).startsWith("%PDF"));

    // The record at position 2 is copied whole, number included, and appended as position 4. Two
    // bills then share 1/2009, while the correction 1/K/2009 at position 3 keeps a number of its
    // own.
    TDokument drugi = registerRecords()[1];
    drugi.rodzaj.setText(QStringLiteral("F"));
    QFile rejestr(path("Uslugi/dokumenty_r.dat"));
    ASSERT_TRUE(rejestr.open(QIODevice::Append));
    // The register is a plain run of equal-sized records, so appending the bytes of one structure
    // adds one position.
    rejestr.write(reinterpret_cast<const char *>(&drugi), sizeof drugi);
    // Closed before the tool runs, as the bytes may still be in the QFile buffer and another
    // process would not see them.
    rejestr.close();
    const auto dwa = run({"drukuj", "--numer", "1/2009", "--pdf", path("brak.pdf")});
    EXPECT_EQ(dwa.err, u"rachunki: Numer „1/2009” ma 2 rachunki, na pozycjach 2, 4; podaj pozycję.\n"_s) << dwa;
    const auto lista = run({"lista", "--numer", "1/2009"});
    // The heading and the two bills that share the number. Listing by number shows both, where
    // printing refuses to choose.
    EXPECT_EQ(lista.out.count(u'\n'), 3) << lista;
}

TEST_F(NarzedzieOknoTest, ImportedClientListIsPickedInTheWindow)
{
    // The quotes stand inside an unquoted field and must survive as part of the name. The second
    // client leaves two fields empty, which must not shift or drop the row.
    putFile(path("klienci.csv"),
            "odbiorca1;odbiorca3;nip_odbiorcy\n"
            "Pracownia \"Igiełka\";30-001 Kraków;676-101-22-33\n"
            "Żaneta Kowalska;;\n");
    const auto import = run({"klienci", "import", path("klienci.csv"), "stali.kli"});
    ASSERT_EQ(import.status, 0) << import;
    EXPECT_EQ(import.out, "Zapisano 2 klientów w liście " + path("Uslugi/stali.kli") + u'\n');

    start();
    // The file dialog takes its answer from this list, so it is filled before the click that opens
    // the dialog.
    dialogs.files = {path("Uslugi/stali.kli")};
    okno->SpeedButton5Click();
    // Rows are counted from 0 in the order of the CSV file. The second client is taken first, so
    // the checks after select(0) also show that a new choice replaces the name already in the
    // form.
    select(1);
    okno->listaDblClick();
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Żaneta Kowalska"));
    select(0);
    okno->listaDblClick();
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Pracownia \"Igiełka\""));
    EXPECT_EQ(text("odbiorca3"), QStringLiteral("30-001 Kraków"));
    EXPECT_EQ(text("nip_odbiorcy"), QStringLiteral("676-101-22-33"));
}

// A bill issued by the tool is the bill "Zapisz rachunek" stores from the
// same form, with the next number of the bill parameters written back.
// The same bill typed into the window and given to `wystaw` is stored byte
// for byte alike, its number aside: by transfer with a term, and in cash,
// whose term is its issue date.
TEST_F(NarzedzieOknoTest, IssuedBillsAreTheWindowsBills)
{
    TRachunekParam p{};
    p.miejscowosc.setText(QStringLiteral("Kraków"));
    // This year's: the tool issues today (the window's day is another).
    const QString rok = QString::number(QDate::currentDate().year());
    // The counter holds the last number used. The window takes 8 and 9, the tool 10 and 11, and
    // the window's next form shows 12, so both programs must read and write back the same counter.
    p.numerator.setText(QStringLiteral("7"));
    p.rozszerzenie.setText(rok);
    p.podpis.setText(QStringLiteral("Anna Nowak"));
    p.kopie.setText(QStringLiteral("1"));
    writeRecordFile(path("Admini/rachunek.dat"), p);
    start();
    // Fills in a new form, saves it and returns the issue date shown by the window. Both bills
    // differ only in the form of payment and the term. The total is 2 × 45.50 + 30 + 1.5 × 10 =
    // 136.00.
    const auto wOknie = [&](const char *forma, const char *termin) {
        okno->SpeedButton6Click();
        w<QLineEdit>("odbiorca1")->setText(QStringLiteral("Jan Kowalski"));
        w<QLineEdit>("odbiorca2")->setText(QStringLiteral("ul. Polna 3"));
        w<QLineEdit>("odbiorca3")->setText(QStringLiteral("31-000 Kraków"));
        w<QLineEdit>("nip_odbiorcy")->setText(QStringLiteral("123-456-32-18"));
        w<QComboBox>("forma_zaplaty")->setCurrentText(QString::fromUtf8(forma));
        w<QComboBox>("termin_zaplaty")->setCurrentText(QString::fromUtf8(termin));
        w<QLineEdit>("data_uslugi")->setText(QStringLiteral("2009-03-05"));
        typeLine(1, QStringLiteral("Strzyżenie"), QStringLiteral("2"), QStringLiteral("45,5"));
        setCell(kolumna::pkwiu, 1, QStringLiteral("96.02.11"));
        setCell(kolumna::jm, 1, QStringLiteral("usł."));
        typeLine(2, QStringLiteral("Modelowanie"), QStringLiteral("1"), QStringLiteral("30"));
        typeLine(3, QStringLiteral("Mycie"), QStringLiteral("1,5"), QStringLiteral("10"));
        okno->Timer2Timer();
        dialogs.answers = {true};
        okno->SpeedButton2Click();
        return text("data_wystawienia");
    };
    const QString dzien = wOknie("Przelew", "14 dni");
    wOknie("Gotówka", "");

    // The rows carry the issue date the window used, since the records could not be equal byte for
    // byte with different dates. The cash row leaves the term empty, just as the form did, so the
    // tool has to work it out by itself.
    putFile(path("rachunki.csv"),
            ("Data wystawienia;Nabywca;Adres;Miejscowość;NIP;Forma zapłaty;Termin zapłaty;Data usługi;"
             "Usługa 1;PKWiU 1;J.m. 1;Ilość 1;Cena 1;Usługa 2;Ilość 2;Cena 2;Usługa 3;Ilość 3;Cena 3\n"
             + dzien.toUtf8()
             + ";Jan Kowalski;ul. Polna 3;31-000 Kraków;123-456-32-18;Przelew;14 dni;2009-03-05;"
               "Strzyżenie;96.02.11;usł.;2;45,5;Modelowanie;1;30;Mycie;1,5;10\n"
             + dzien.toUtf8()
             + ";Jan Kowalski;ul. Polna 3;31-000 Kraków;123-456-32-18;Gotówka;;2009-03-05;"
               "Strzyżenie;96.02.11;usł.;2;45,5;Modelowanie;1;30;Mycie;1,5;10\n"));
    const auto w = run({"wystaw", path("rachunki.csv")});
    ASSERT_EQ(w.status, 0) << w;
    // arg() replaces each occurrence of %1, so one call puts the year into both numbers.
    EXPECT_EQ(w.out,
              u"Pozycja 4: rachunek nr 10/%1, Jan Kowalski, 136.00 PLN\n"
              u"Pozycja 5: rachunek nr 11/%1, Jan Kowalski, 136.00 PLN\nWystawiono 2 rachunki.\n"_s.arg(rok));
    const QList<TDokument> records = registerRecords();
    ASSERT_EQ(records.size(), 5);
    // Views the record as raw memory, so that bytes outside the visible texts are compared too;
    // comparing field by field would pass over them.
    const auto bajty = [](const TDokument &d) { return QByteArray(reinterpret_cast<const char *>(&d), sizeof d); };
    for (int i : {1, 2}) {
        const TDokument &zOkna = records[i];
        // A copy, because its number is overwritten before the comparison. The window's bills are
        // records[1] and [2] and the tool's are [3] and [4], so each pair lies two apart.
        TDokument zNarzedzia = records[i + 2];
        EXPECT_EQ(zOkna.numerator.text(), QString::number(7 + i));
        zNarzedzia.numerator = zOkna.numerator;
        EXPECT_EQ(bajty(zNarzedzia), bajty(zOkna)) << "bill " << i;
        EXPECT_EQ(formularzZapisanego(zNarzedzia), formularzZapisanego(zOkna)) << i;
    }
    EXPECT_EQ(records[2].termin_zaplaty.text(), dzien) << "cash is due on the issue date";
    // Read again from disk, as `p` still holds the 7 written at the start and the tool works on
    // the file.
    readRecordFile(path("Admini/rachunek.dat"), p);
    EXPECT_EQ(p.numerator.text(), u"11"_s);

    // The window's next bill follows the tool's.
    okno->SpeedButton6Click();
    EXPECT_EQ(text("numerator"), u"12"_s);
}

TEST_F(NarzedzieOknoTest, TemplateForEveryClientOfAList)
{
    billsThroughTheWindow();
    // The template is the saved ordinary bill written to a file of its own, so its client and
    // number are already filled in; the client has to give way to the one from the list.
    const TDokument szablon = registerRecords()[1];
    makeFolder("Szablony");
    writeRecordFile(path("Szablony/co_miesiac.sza"), szablon);
    auto lista = nowaListaKlientow();
    lista->odbiorca1[0].setText(QStringLiteral("Adam Mały"));
    // Slots 1 and 2 of the list stay empty between the two clients. They must be passed over
    // without a bill and without ending the run, so 3 records become 5, not 7.
    lista->odbiorca1[3].setText(QStringLiteral("Beata Duża"));
    lista->nip_odbiorcy[3].setText(QStringLiteral("123"));
    writeRecordFile(path("Uslugi/stali.kli"), *lista);
    const QByteArray rejestrPrzed = fileBytes(path("Uslugi/dokumenty_r.dat"));

    const auto w = run({"wystaw", "--szablon", path("Szablony/co_miesiac.sza"), "--klienci", "stali.kli"});
    ASSERT_EQ(w.status, 0) << w;
    const QList<TDokument> records = registerRecords();
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[3].odbiorca1.text(), u"Adam Mały"_s);
    EXPECT_EQ(records[4].odbiorca1.text(), u"Beata Duża"_s);
    EXPECT_EQ(records[4].nip_odbiorcy.text(), u"123"_s);
    EXPECT_EQ(records[4].tabela[0][0].text(), szablon.tabela[0][0].text());
    EXPECT_EQ(records[4].rodzaj.text(), u"F"_s);
    // The old register must be an unchanged beginning of the new one: issuing only appends and
    // does not rewrite earlier bills.
    EXPECT_TRUE(fileBytes(path("Uslugi/dokumenty_r.dat")).startsWith(rejestrPrzed));
}

// The month for the accountant: a PDF per bill issued that month, named as
// the print dialog proposes, or all of them in one file.
TEST_F(NarzedzieOknoTest, TheBillsOfAMonthAsPdfFiles)
{
    billsThroughTheWindow();
    makeFolder(u"miesiac"_s);
    const auto kazdy = run({"drukuj", "--miesiac", "2009-03", "--pdf", path("miesiac")});
    ASSERT_EQ(kazdy.status, 0) << kazdy;
    // A slash cannot stand in a file name, so 1/K/2009 becomes 1_K_2009. The opening of the pad
    // has the same register but gets no PDF.
    EXPECT_EQ(entries(u"miesiac"_s), (QStringList{u"Korekta_1_K_2009.pdf"_s, u"Rachunek_1_2009.pdf"_s}));
    EXPECT_TRUE(
        outputOf(u"pdftotext"_s, {path("miesiac/Korekta_1_K_2009.pdf"), u"-"_s}).contains(u"Rachunek korygujący"_s));
    EXPECT_TRUE(kazdy.out.endsWith(u"Zapisano 2 rachunki z miesiąca 2009-03.\n"_s)) << kazdy;

    const auto razem = run({"drukuj", "--miesiac", "2009-03", "--jeden-plik", "--pdf", path("marzec.pdf")});
    ASSERT_EQ(razem.status, 0) << razem;
    // Each of the two bills takes one page of the common file.
    EXPECT_TRUE(outputOf(u"pdfinfo"_s, {path("marzec.pdf")}).contains(QRegularExpression(u"Pages:\\s+2\\n"_s)));

    // A month without bills, a month written the wrong way round and a target folder that does not
    // exist: each ends with status 1 and its own message, and the folder is not created for the
    // user.
    const struct
    {
        QStringList args;
        QString err;
    } bledy[] = {
        {{"drukuj", "--miesiac", "2009-04", "--pdf", path("miesiac")},
         u"rachunki: W rejestrze nie ma rachunków wystawionych w miesiącu 2009-04.\n"_s},
        {{"drukuj", "--miesiac", "3/2009", "--pdf", path("miesiac")},
         u"rachunki: Miesiąc to rok i miesiąc, np. 2026-12, nie „3/2009”.\n"_s},
        {{"drukuj", "--miesiac", "2009-03", "--pdf", path("brak")},
         u"rachunki: Nie ma katalogu "_s + QDir::toNativeSeparators(path("brak")) + u" na pliki PDF.\n"_s},
    };
    for (const auto &b : bledy) {
        const auto w = run(b.args);
        EXPECT_EQ(w.status, 1) << w;
        EXPECT_EQ(w.err, b.err) << w;
    }
}

// "wyslij": the bill's PDF attached to a new message of the desktop's mail
// program, through a recording stand-in for xdg-email on the path; with no
// mail program set up, the user is told so and where the file is.
TEST_F(NarzedzieOknoTest, ABillIsOpenedInTheMailProgramWithItsPdf)
{
    billsThroughTheWindow();
    // The file to send goes to the user's documents, where they find it.
    const HomeAt dom(path("dom"));
    const QString doWyslania = path("dom/Documents/Rachunki do wysłania");
    std::optional<StandInMail> poczta(std::in_place);
    const auto w = run({"wyslij", "--numer", "1/2009", "--do", "biuro@example.pl"});
    ASSERT_EQ(w.status, 0) << w;
    const QStringList wywolanie = poczta->call();
    // The recorded arguments are two options with their values, then the address. Their order is
    // fixed here, with the PDF at index 1.
    ASSERT_EQ(wywolanie.size(), 5) << wywolanie.join(u'|').toStdString();
    EXPECT_EQ(wywolanie[0], u"--attach"_s);
    EXPECT_EQ(wywolanie[2], u"--subject"_s);
    EXPECT_EQ(wywolanie[3], u"Rachunek nr 1/2009"_s);
    EXPECT_EQ(wywolanie[4], u"biuro@example.pl"_s);
    EXPECT_EQ(wywolanie[1], doWyslania + u"/Rachunek_1_2009.pdf"_s);
    EXPECT_TRUE(outputOf(u"pdftotext"_s, {wywolanie[1], u"-"_s}).contains(u"Rachunek nr 1/2009"_s));

    poczta.reset();
    const StandInMail bezProgramu("");
    const auto bez = run({"wyslij", "2"});
    EXPECT_EQ(bez.status, 1);
    EXPECT_TRUE(bez.err.contains(u"Nie ustawiono programu pocztowego"_s)) << bez;
    EXPECT_TRUE(bez.err.contains(doWyslania + u'/')) << bez;
}

// The payment QR code on a printed bill paid by transfer reads back, with a
// QR reader, as the fields a bank's application takes.
TEST_F(NarzedzieOknoTest, ThePaymentCodeOfAPrintedBillReadsBack)
{
    // Called without run(), as the folder is given to "zaloz" itself and is only now set up as a
    // data folder.
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    ASSERT_EQ(run({"firma", "--sprzedawca1", "Zakład Fryzjerski Anna Nowak", "--nip-sprzedawcy", "676-101-22-33",
                   "--konto", "12 3456 7890 1234 5678 9012 3456"})
                  .status,
              0);
    // The second bill beyond the code's six digits of grosze: the payer types
    // the amount, the rest is read as for any other.
    putFile(path("w.csv"), "Nabywca;Forma zapłaty;Usługa;Ilość;Cena\nJan Kowalski;Przelew;Strzyżenie;2;45,50\n"
                           "Hotel Pod Lipami;Przelew;Remont dachu;1;12500,00\n");
    ASSERT_EQ(run({"wystaw", path("w.csv")}).status, 0);
    const QString rok = QString::number(QDate::currentDate().year());
    const struct
    {
        // The amount is written in grosze on six digits: 91.00 is 9100, padded to "009100". The
        // second bill's 12500.00 is 1250000, seven digits, so its field stays empty.
        const char *pozycja, *kwota, *numer;
    } rachunki[] = {{"2", "009100", "1"}, {"3", "", "2"}};
    for (const auto &r : rachunki) {
        const auto druk = run({"drukuj", r.pozycja, "--pdf", path("przelew.pdf")});
        ASSERT_EQ(druk.status, 0) << druk;
        // With -singlefile the page is saved as strona.png, with no page number added, which is
        // the name read below. The second bill overwrites the first one's files.
        outputOf(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, path("przelew.pdf"), path("strona")});
        // The bytes as they are (a reader would guess their characters).
        const QString odczytany =
            outputOf(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, u"-Sbinary"_s, path("strona.png")}).trimmed();
        // The tax number loses its dashes and the account its spaces, leaving digits only. The
        // seller's name is cut to 20 characters, "Zakład Fryzjerski An", counted as characters and
        // not as UTF-8 bytes.
        EXPECT_EQ(odczytany, u"6761012233|PL|12345678901234567890123456|"_s + QLatin1String(r.kwota)
                                 + u"|Zakład Fryzjerski An|Rachunek nr "_s + QLatin1String(r.numer) + u'/' + rok
                                 + u"|||"_s);
    }
}

// The seller moved and renamed the business: a stored bill, its duplicate
// and its month still print what the client was given; a bill issued after
// the change prints the new data.
TEST_F(NarzedzieOknoTest, AStoredBillPrintsTheSellerAsOnItsIssueDate)
{
    TFirma stara{};
    stara.sprzedawca1.setText(u"Zakład Fryzjerski Anna"_s);
    stara.sprzedawca2.setText(u"ul. Stara 1, Kraków"_s);
    writeRecordFile(path("Admini/firma.dat"), stara);
    billsThroughTheWindow();
    // The change comes after both bills are saved, so they can only print the old name if the
    // earlier data are kept somewhere besides the current firma.dat.
    ASSERT_EQ(run({"firma", "--sprzedawca1", "Salon Anna Nowak", "--sprzedawca2", "ul. Nowa 9, Kraków"}).status, 0);

    const auto tekst = [&](const QString &pdf) { return outputOf("pdftotext", {"-layout", pdf, "-"}); };
    for (const QStringList &polecenie :
         {QStringList{"drukuj", "2", "--pdf", path("r.pdf")}, QStringList{"drukuj", "2", "--pdf", path("d.pdf"), "--duplikat"},
          QStringList{"drukuj", "--miesiac", "2009-03", "--pdf", path("m.pdf"), "--jeden-plik"}}) {
        const Wynik w = run(polecenie);
        ASSERT_EQ(w.status, 0) << w;
        // Takes the argument after --pdf, as the commands have it in different places.
        const QString t = tekst(polecenie[polecenie.indexOf(u"--pdf"_s) + 1]);
        EXPECT_TRUE(t.contains(u"Zakład Fryzjerski Anna"_s) && t.contains(u"ul. Stara 1"_s)) << t.toStdString();
        EXPECT_FALSE(t.contains(u"Salon Anna Nowak"_s)) << t.toStdString();
    }

    // Bills from before the history began print with the oldest data known,
    // which sprawdz says once.
    QList<TDokument> rekordy = registerRecords();
    TDokument starszy = rekordy[1];
    starszy.data_wystawienia.setText(u"2009-03-01"_s);
    // Both copies are dated before the bills of 2009-03-07 and land on positions 4 and 5, hence "2
    // rachunki" in the report. They also share the number 1/2009 with position 2, so the print
    // below asks by position.
    rekordy << starszy << starszy;
    writeRegister(rekordy);
    const Wynik s = run({"sprawdz"});
    EXPECT_TRUE(s.out.contains(u"firma.historia: 2 rachunki wystawione przed 2009-03-07, gdy zaczęła się historia "
                               u"danych sprzedawcy"_s))
        << s;
    const Wynik d = run({"drukuj", "4", "--pdf", path("s.pdf")});
    ASSERT_EQ(d.status, 0) << d;
    EXPECT_TRUE(tekst(path("s.pdf")).contains(u"Zakład Fryzjerski Anna"_s));

    putFile(path("n.csv"), "Nabywca;Usługa;Ilość;Cena\nJan Kowalski;Strzyżenie;1;40\n");
    ASSERT_TRUE(QDir(root()).mkdir(u"nowe"_s));
    const Wynik wystawiony = run({"wystaw", path("n.csv"), "--pdf", path("nowe")});
    ASSERT_EQ(wystawiony.status, 0) << wystawiony;
    const QStringList nowe = QDir(path("nowe")).entryList({u"*.pdf"_s});
    // The file is named after the bill, so it is found by listing the new folder, which must hold
    // that one PDF and nothing else of the kind.
    ASSERT_EQ(nowe.size(), 1);
    EXPECT_TRUE(tekst(path("nowe/") + nowe.front()).contains(u"Salon Anna Nowak"_s));
}
