/*
 * Drives the `rachunki` tool through its commands on scratch data folders and holds it to its exit
 * status, its exact Polish texts and the bytes it leaves on disk. A test builds a folder with
 * `zaloz` or by writing records straight into the files, runs a command through `narzedzie` or
 * `run`, then reads the records back with the data layer's own readers. Refused commands are
 * followed by a look at the files, which must be unchanged or absent. Tests about two writers at
 * once, PDF output and exit codes start the built program as a separate process instead. `sprawdz`
 * serves in many tests as the final judge, so a folder meant to pass it needs a seller's name
 * first.
 */
#include "data/czcionka.h"
#include "data/dokument.h"
#include "data/edycja_listy.h"
#include "data/listy.h"
#include "data/nowy_katalog_danych.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/rejestr.h"
#include "data/windows1250.h"
#include "rachunek/core/formularz.h"
#include "rachunek/core/wydruk.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/rachunki/narzedzie_test.h"

#include <QProcess>

#include <sys/stat.h>

namespace {

// The bills of a register, without the start of the pad.
std::vector<TDokument> rachunkiRejestru(const QString &plik)
{
    // The vector holds bills in register order but not at register positions: with the start of
    // the pad at position 1, index 0 here is position 2. Tests that name positions in a command
    // have to add that back.
    std::vector<TDokument> rachunki;
    // The position the reader passes is ignored. Start-of-pad records are recognised by their
    // content, so one in the middle of a register would be skipped as well.
    rejestr::czytajWszystkie(plik, [&](qint64, const TDokument &d) {
        if (!isStartOfPad(d))
            rachunki.push_back(d);
    });
    return rachunki;
}

} // namespace

using namespace Qt::Literals::StringLiterals;

using Narzedzie = NarzedzieTest;

namespace {

// A seller record with nothing but the name, which is what `sprawdz` asks for. Tests that expect a
// clean check, or compare its whole output, write this first; without it the missing name would
// add a line and raise the problem count.
TFirma firmaZNazwa()
{
    // Value initialisation zeroes the record, so the length byte of each other text is 0 and the
    // field reads as empty.
    TFirma f{};
    f.sprzedawca1.setText(u"Zakład"_s);
    return f;
}

} // namespace

// Follows a new folder from `zaloz` to a clean `sprawdz`: the check complains until the seller's
// name is set, a text too long for its field is cut with a warning, and a later change touches
// just the field it names.
TEST_F(Narzedzie, NewDataFolderThenSellerData)
{
    // The parameter folder exists already in capitals. `zaloz` has to use it and not make an
    // `Admini` beside it, because two folders differing in case are themselves a problem that
    // `sprawdz` reports.
    makeFolder("dane/ADMINI");
    const auto zaloz = narzedzie({"zaloz", path("dane")});
    ASSERT_EQ(zaloz.status, 0) << zaloz;
    EXPECT_EQ(entries("dane"), (QStringList{"ADMINI", "FONT", "Szablony", "Uslugi"})) << "an existing ADMINI serves";

    const QStringList inFolder = {"--katalog", path("dane")};
    // A folder straight from `zaloz` is complete but for the seller's name, so the check ends with
    // 1 and its output starts with that line, spelt with the folder's real name, ADMINI.
    const auto check = narzedzie(inFolder + QStringList{"sprawdz"});
    EXPECT_EQ(check.status, 1);
    EXPECT_TRUE(check.out.startsWith(u"ADMINI" + QDir::separator()
                                     + u"firma.dat: brak nazwy sprzedawcy – rachunki "
                                       u"zostaną wydrukowane bez niej; dane sprzedawcy ustawia: rachunki firma "
                                       u"--sprzedawca1 TEKST ...\n"))
        << check;

    // The bank text is 60 letters for a field of 50. The command still succeeds: the first 50 are
    // stored and the cut is told on stderr, so the status alone does not show that something was
    // lost.
    const auto set = narzedzie(
        inFolder + QStringList{"firma", "--sprzedawca1", "Zakład Fryzjerski „Lok”", "--bank", QString(60, u'b')});
    ASSERT_EQ(set.status, 0) << set;
    EXPECT_TRUE(set.err.contains(u"uwaga: pole bank ma 60 znaków, a mieści 50; zapisano przycięte.")) << set;
    TFirma f{};
    readRecordFile(path("dane/ADMINI/firma.dat"), f);
    EXPECT_EQ(f.sprzedawca1.text(), QStringLiteral("Zakład Fryzjerski „Lok”"));
    EXPECT_EQ(f.bank.text(), QString(50, u'b'));

    // The value is joined to the option with `=` here, where the run before gave it as a separate
    // argument; both forms must work. The name set earlier has to survive, so the command must
    // read the record, change one field and write the whole back.
    const auto again = narzedzie(inFolder + QStringList{"firma", "--konto=12 3456"});
    ASSERT_EQ(again.status, 0) << again;
    readRecordFile(path("dane/ADMINI/firma.dat"), f);
    EXPECT_EQ(f.sprzedawca1.text(), QStringLiteral("Zakład Fryzjerski „Lok”")) << "fields not named stay";
    EXPECT_TRUE(again.out.contains(u"konto           12 3456\n")) << again;
    // With the name in place nothing is left to report, so the same check that gave 1 above now
    // gives 0.
    EXPECT_EQ(narzedzie(inFolder + QStringList{"sprawdz"}).status, 0);
}

// Pins down the starting parameters and font of a new folder, which decide the first bill's number
// and whether it prints at all, and shows that `zaloz` may be run again on a folder in use.
TEST_F(Narzedzie, NewDataFolderNumbersAndPrintsFromTheFirstBill)
{
    // The signature is 45 letters for a field of 40, so it is cut with a warning just as `firma`
    // cuts the bank field, and the folder is still made.
    const auto zaloz = narzedzie({"zaloz", path("dane"), "--miejscowosc", "Kraków", "--podpis", QString(45, u'p')});
    ASSERT_EQ(zaloz.status, 0) << zaloz;
    EXPECT_TRUE(zaloz.err.contains(u"uwaga: pole podpis ma 45 znaków, a mieści 40; zapisano przycięte.")) << zaloz;
    TRachunekParam p{};
    readRecordFile(path("dane/Admini/rachunek.dat"), p);
    const QString rok = QString::number(QDate::currentDate().year());
    EXPECT_EQ(p.miejscowosc.text(), u"Kraków"_s);
    EXPECT_EQ(p.podpis.text(), QString(40, u'p'));
    // One copy, not zero: with a count of 0 printing gives nothing, which `sprawdz` reports as a
    // problem.
    EXPECT_EQ(p.kopie.text(), u"1"_s);
    // The running number is the last one issued, so 0 makes the first bill number 1.
    EXPECT_EQ(p.numerator.text(), u"0"_s);
    EXPECT_EQ(p.rozszerzenie.text(), rok);
    EXPECT_EQ(p.numerator_k.text(), u"0"_s);
    // The second numbering, in the fields ending in `_k`, has its own counter and its own
    // extension: in 2026 the extension would be `K/2026` against `2026` for the first.
    EXPECT_EQ(p.rozszerzenie_k.text(), u"K/"_s + rok);
    EXPECT_TRUE(p.napis.isEmpty() && p.stopka.isEmpty());
    // The same typeface and size that `sprawdz` recommends when the font file is missing or unfit,
    // so a new folder already meets its own advice.
    TCzcionka c{};
    readRecordFile(path("dane/FONT/font_kelvas.dat"), c);
    EXPECT_EQ(c.czcionka.text(), u"Liberation Sans"_s);
    EXPECT_EQ(qint32(c.rozmiar), 10);

    // A second run leaves what the office has changed meanwhile.
    p.kopie.setText(u"2"_s);
    // The record read above is written back with just the number of copies changed. If `zaloz`
    // rewrote files that exist, the count would be 1 again after the second run.
    writeRecordFile(path("dane/Admini/rachunek.dat"), p);
    ASSERT_EQ(narzedzie({"zaloz", path("dane")}).status, 0);
    readRecordFile(path("dane/Admini/rachunek.dat"), p);
    EXPECT_EQ(p.kopie.text(), u"2"_s);
}

// On a disk too full for the lists, zaloz names the file it could not write
// and leaves nothing of the folder it began; an existing folder keeps what it
// had.
TEST_F(Narzedzie, ZalozOnAFullDiskNamesTheFileAndLeavesNothingHalfMade)
{
    // The disk holds 1 << 20 = 1048576 bytes, less than a third of the client list, so the failure
    // comes while that file is written, after the folders have been begun.
    const SmallDisk disk(1 << 20); // the client list alone takes 3.5 MB
    if (!disk.mounted())
        GTEST_SKIP() << "a small disk of its own needs root";
    // Two levels that do not exist yet. Tidying up must remove `biuro` as well as `dane`, or the
    // listing of the disk below would not be empty.
    const QString nowy = disk.path() + u"/biuro/dane"_s;
    const auto w = narzedzie({"zaloz", nowy});
    EXPECT_EQ(w.status, 1);
    EXPECT_TRUE(w.err.contains(u"Nie udało się zapisać pliku "_s
                               + QDir::toNativeSeparators(nowy + u"/Uslugi/klienci.kli"_s) + u": Disk full."_s))
        << w;
    // Hidden entries are listed too, since the temporary files of an interrupted write have names
    // that begin with a dot and would otherwise go unnoticed.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // The other half of the rule: where the folder was there before, only what this run added may
    // go. The office's `Admini/firma.dat` stays, and no half-filled `Uslugi` or `FONT` is left
    // beside it.
    ASSERT_TRUE(QDir().mkpath(disk.path() + u"/istniejacy/Admini"_s));
    putFile(disk.path() + u"/istniejacy/Admini/firma.dat"_s, "firma");
    EXPECT_EQ(narzedzie({"zaloz", disk.path() + u"/istniejacy"_s}).status, 1);
    EXPECT_EQ(QDir(disk.path() + u"/istniejacy"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"Admini"_s});
    EXPECT_EQ(
        QDir(disk.path() + u"/istniejacy/Admini"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{u"firma.dat"_s});
}

// A folder that cannot print is a problem, named with the command that mends it.
TEST_F(Narzedzie, FolderThatCannotPrintIsReportedWithItsRemedy)
{
    // Each case starts from a folder that passes the check, spoils one thing and looks for the one
    // line that names it together with the command that mends it.
    const QStringList inFolder = {"--katalog", path("dane")};
    const QString sep = QDir::separator();
    struct Case
    {
        const char *name;
        // The lambdas are only stored while the table is built and run later inside the loop, once
        // the folder exists. They work on `dane` by path, so each one needs the folder freshly
        // made.
        std::function<void()> spoil;
        QString problem;
    } cases[] =
        {
            {"no copies",
             [&] {
        // The record is read before it is changed, so the copies are the one difference from the
        // folder that passed. A blank record with 0 copies would lose the numbering and the
        // extension too.
        TRachunekParam p{};
        readRecordFile(path("dane/Admini/rachunek.dat"), p);
        p.kopie.setText(u"0"_s);
        writeRecordFile(path("dane/Admini/rachunek.dat"), p);
             },
             u"Admini"_s + sep
                 + u"rachunek.dat: liczba kopii „0” – Drukuj nie wydrukuje nic; popraw: rachunki parametry --kopie 1"_s},
            {"no parameters", [&] { QFile::remove(path("dane/Admini/rachunek.dat")); },
             u"Admini"_s + sep
                 + u"rachunek.dat: brak pliku – moduł rachunków założy pusty, z liczbą kopii 0, i nie wydrukuje nic; "
                   u"uzupełnij: rachunki zaloz "_s
                 + QDir::toNativeSeparators(path("dane"))},
            {"no font", [&] { QFile::remove(path("dane/FONT/font_kelvas.dat")); },
             u"FONT"_s + sep
                 + u"font_kelvas.dat: brak pliku – rachunki zostaną wydrukowane domyślną czcionką systemu w "
                   u"rozmiarze 10 pt; popraw: rachunki czcionka --kroj \"Liberation Sans\" --rozmiar 10"_s},
            {"tiny font",
             [&] {
        // Size 5 is within the 1 to 72 the command takes, so it is stored and left to `sprawdz` to
        // judge: the smallest texts would print at 5 - 2 = 3 pt. A failed ASSERT here leaves the
        // lambda, not the test.
        ASSERT_EQ(narzedzie(inFolder + QStringList{"czcionka", "--rozmiar", "5"}).status, 0);
             },
             u"FONT"_s + sep
                 + u"font_kelvas.dat: rozmiar 5 pt – najmniejsze teksty wydruku (o 2 pt mniejsze) będą nieczytelne; "
                   u"popraw: rachunki czcionka --kroj \"Liberation Sans\" --rozmiar 10"_s},
      {"no typeface", [&] { writeRecordFile(path("dane/FONT/font_kelvas.dat"), TCzcionka{}); },
       u"FONT"_s + sep
           + u"font_kelvas.dat: pusta nazwa czcionki – rachunki zostaną wydrukowane domyślną czcionką "
             u"systemu w rozmiarze 10 pt; popraw: rachunki czcionka --kroj \"Liberation Sans\" --rozmiar 10"_s},
      };
    for (const Case &c : cases) {
        // The folder is removed and made anew for each case, so what one case spoiled cannot show
        // up in the next.
        QDir(path("dane")).removeRecursively();
        ASSERT_EQ(narzedzie({"zaloz", path("dane")}).status, 0);
        ASSERT_EQ(narzedzie(inFolder + QStringList{"firma", "--sprzedawca1", "F"}).status, 0);
        // Passing before the spoiling proves that the problem found afterwards comes from it and
        // not from how the folder was set up.
        ASSERT_EQ(narzedzie(inFolder + QStringList{"sprawdz"}).status, 0) << c.name;
        c.spoil();
        const auto w = narzedzie(inFolder + QStringList{"sprawdz"});
        EXPECT_EQ(w.status, 1) << c.name;
        // The newline added to the expected text makes it reach the end of the reported line, so a
        // remedy with something tacked on would not match.
        EXPECT_TRUE(w.out.contains(c.problem + u'\n')) << c.name << w;
    }
    // The remedies named mend it.
    ASSERT_EQ(narzedzie(inFolder + QStringList{"czcionka", "--kroj", "Liberation Sans", "--rozmiar", "10"}).status, 0);
    // The folder still carries the last case's blank font record, so this shows that the suggested
    // `czcionka` command is enough by itself to bring the check back to 0.
    EXPECT_EQ(narzedzie(inFolder + QStringList{"sprawdz"}).status, 0);
    EXPECT_EQ(narzedzie(inFolder + QStringList{"czcionka", "--rozmiar", "0"}).err,
              u"rachunki: Rozmiar czcionki to liczba punktów od 1 do 72, nie „0”.\n"_s);
}

// Wrong commands against a folder with nothing in it: each ends with 1, keeps stdout empty, puts
// one complete message on stderr and creates no file or folder on the way.
TEST_F(Narzedzie, FailuresSayWhyInPolishAndWriteNothing)
{
    // `{root}` in a message stands for the test's folder, which is known only at run time. `--nip`
    // must be refused although `--nip-sprzedawcy` exists, so options are not completed from their
    // beginnings. In the last row both the CSV file and the list's folder are missing, and the CSV
    // file is the one named.
    struct Case
    {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"firma", "--sprzedawca1", "X"}, "{root}/ADMINI/firma.dat: nie ma takiego katalogu (Invalid filename.)"},
        {{"firma", "--nip", "1"}, "Nieznana opcja --nip. Pomoc: rachunki --help"},
        {{"firma", "--bank"}, "Opcja --bank wymaga wartości."},
        {{"kopiuj"}, "Nieznane polecenie „kopiuj”. Pomoc: rachunki --help"},
        {{"eksport"}, "Użycie: rachunki eksport --csv [--surowy]|--json [--rok ROK]"},
        {{"lista"}, "{root}/Uslugi/dokumenty_r.dat: nie ma takiego katalogu (Invalid filename.)"},
        {{"drukuj", "x", "--pdf", "a.pdf"},
         "Pozycja rachunku to liczba od 1 (jak w poleceniu lista), nie „x”; numer rachunku podaje się w opcji "
         "--numer."},
        {{"podliczenie", "15"}, "Rok to cztery cyfry, np. 2026, nie „15”."},
        {{"eksport", "--csv", "--rok", "abc"}, "Rok to cztery cyfry, np. 2026, nie „abc”."},
        {{"-V"}, "Nieznana opcja -V. Pomoc: rachunki --help"},
        {{"lista", "-x"}, "Nieznana opcja -x. Pomoc: rachunki --help"},
        {{"klienci", "import", path("brak.csv"), "a.kli"}, "{root}/brak.csv: nie ma takiego pliku (File not found.)"},
    };
    for (const Case &c : cases) {
        const auto w = run(c.args);
        EXPECT_EQ(w.status, 1) << w;
        EXPECT_EQ(w.out, QString()) << w;
        // The whole of stderr is compared, not a part of it, so an extra warning or a second
        // message would fail the case as well.
        EXPECT_EQ(w.err, "rachunki: " + QString::fromUtf8(c.message).replace(QStringLiteral("{root}"), root()) + u'\n')
            << w;
    }
    // Checked once after all the cases: a command that made `ADMINI` or `Uslugi` before finding
    // out it could not go on would leave it here.
    EXPECT_TRUE(entries().isEmpty()) << entries().join(u' ').toStdString();
}

// A field is named with an underscore in the record but typed with a hyphen by people, and a
// folder that has no register yet is a normal state for the commands, not an error.
TEST_F(Narzedzie, OptionsAsPeopleTypeThemHelpAndAFolderWithoutBillsYet)
{
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    // `--nip-sprzedawcy` has to find the field `nip_sprzedawcy`. The listing prints the field's
    // own name, padded to 16 columns before the value.
    const auto firma = run({"firma", "--sprzedawca1", "Zakład", "--nip-sprzedawcy", "676-101-22-33"});
    ASSERT_EQ(firma.status, 0) << firma;
    EXPECT_TRUE(firma.out.contains(u"nip_sprzedawcy  676-101-22-33\n"_s)) << firma;
    const auto pomoc = run({"pomoc"});
    EXPECT_EQ(pomoc.status, 0);
    EXPECT_TRUE(pomoc.out.startsWith(u"Użycie: rachunki"_s)) << pomoc;

    // No register yet: the bill module makes it; the commands and the check agree.
    EXPECT_EQ(run({"sprawdz"}).status, 0) << run({"sprawdz"});
    // One line on stdout and the remark about the missing register on stderr, so whoever reads the
    // list from a pipe gets no sentence mixed into it.
    const auto lista = run({"lista"});
    EXPECT_EQ(lista.status, 0) << lista;
    EXPECT_EQ(lista.out.count(u'\n'), 1) << lista;
    EXPECT_TRUE(lista.err.contains(u"nie ma jeszcze rejestru"_s)) << lista;
    const auto suma = run({"podliczenie", "2026"});
    EXPECT_EQ(suma.status, 0) << suma;
    EXPECT_TRUE(suma.out.contains(u"Razem               0.00 PLN"_s)) << suma;
}

// Every row is checked before the first bill is stored; a run that finds a
// problem stores nothing and names each row.
TEST_F(Narzedzie, IssuingChecksEveryRowFirst)
{
    // Five rows of data, of which row 2 is good and the other four hold eight problems between
    // them. The good row must not be issued either, and a row with several problems has to name
    // each of them.
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    ASSERT_EQ(run({"klienci", "import", path("k.csv"), "stali.kli"}).status, 1) << "no file yet";
    putFile(path("k.csv"), "Kod;Nabywca\nA1;Jan Kowalski\n");
    ASSERT_EQ(run({"klienci", "import", path("k.csv"), "stali.kli"}).status, 0);
    // Row numbers count the header as 1. Row 2 gets its buyer from code A1, row 3 has none, row 4
    // has an unknown code, thus no buyer, and a quantity of x, row 5 has no service, and row 6 has
    // a service code without a list, so no name, and a buyer of 81 characters for 80. That is 1 +
    // 3 + 1 + 3 = 8.
    putFile(path("rachunki.csv"),
            "Kod klienta;Nabywca;Usługa;Ilość;Cena;Kod usługi 2;Ilość 2\n"
            "A1;;Mycie;1;10;;\n"
            ";;Mycie;1;10;;\n"
            "B7;;Mycie;x;10;;\n"
            ";Ola;;;;;\n"
            ";" + QByteArray(81, 'o')
                + ";Mycie;1;10;05;1\n");
    // The running number is kept in this file. Its bytes are compared afterwards, because a number
    // taken for a bill that was never stored would leave a gap in the numbering.
    const QByteArray parametry = fileBytes(path("Admini/rachunek.dat"));
    const auto w = run({"wystaw", path("rachunki.csv"), "--klienci", "stali.kli"});
    EXPECT_EQ(w.status, 1);
    EXPECT_EQ(w.err,
              u"Wiersz 3: brak nabywcy.\n"
              u"Wiersz 4: nie ma klienta o kodzie „B7”.\n"
              u"Wiersz 4: brak nabywcy.\n"
              u"Wiersz 4: ilość 1 „x” nie jest liczbą.\n"
              u"Wiersz 5: brak usługi.\n"
              u"Wiersz 6: kod usługi wymaga opcji --uslugi.\n"
              u"Wiersz 6: usługa 2 nie ma nazwy.\n"
              u"Wiersz 6: nabywca ma 81 znaków, a mieści 80.\n"
              u"rachunki: Nic nie wystawiono: 8 problemów.\n"_s);
    // The register did not exist before the run and must not exist after it, not even with a start
    // of the pad alone.
    EXPECT_FALSE(QFile::exists(path("Uslugi/dokumenty_r.dat")));
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), parametry);
}

// A bill deleted by its position or number as the window deletes it: the
// others stay byte for byte, the workstation's journal knows it was meant,
// and what names no bill deletes nothing.
TEST_F(Narzedzie, DeletingABillLeavesTheOthersAndRefusesWhatNamesNone)
{
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    // The name is needed only for the `sprawdz` at the end, which has to pass with nothing to
    // report.
    ASSERT_EQ(run({"firma", "--sprzedawca1", "Zakład"}).status, 0);
    putFile(path("rachunki.csv"), "Nabywca;Usługa;Ilość;Cena\nAnna;Mycie;1;10\nBogdan;Mycie;1;20\nCezary;Mycie;1;30\n");
    ASSERT_EQ(run({"wystaw", path("rachunki.csv")}).status, 0);
    const QString rejestr = path("Uslugi/dokumenty_r.dat");
    // Three bills, while the register has four positions: the start of the pad is 1, Anna 2,
    // Bogdan 3 and Cezary 4. That is why the refusals below say that position 1 is no bill and
    // that position 5 does not exist.
    const std::vector<TDokument> przed = rachunkiRejestru(rejestr);
    ASSERT_EQ(przed.size(), 3u);
    const QString rok = QString::number(QDate::currentDate().year());

    // The full bytes are kept, so a refusal that rewrote the register with changed contents would
    // show, not just one that made it shorter.
    const QByteArray wRejestrze = fileBytes(rejestr);
    struct Case
    {
        QStringList args;
        QString message;
    } refused[] = {
        {{"usun", "1"}, u"Pozycja 1 to początek bloczka, nie rachunek."_s},
        {{"usun", "5"}, u"Rejestr ma 4 pozycje; nie ma pozycji 5."_s},
        {{"usun", "--numer", "9/" + rok}, u"W rejestrze nie ma rachunku nr „9/"_s + rok + u"”."_s},
        {{"usun"}, u"Użycie: rachunki usun POZYCJA|--numer NUMER"_s},
    };
    for (const Case &c : refused) {
        const auto w = run(c.args);
        EXPECT_EQ(w.status, 1) << w;
        EXPECT_EQ(w.err, u"rachunki: "_s + c.message + u'\n') << w;
        EXPECT_EQ(fileBytes(rejestr), wRejestrze) << w;
    }

    // Bill 2 sits at position 3. Once it is gone the bills after it move up by one, which the next
    // command relies on.
    const auto poNumerze = run({"usun", "--numer", "2/" + rok});
    ASSERT_EQ(poNumerze.status, 0) << poNumerze;
    EXPECT_EQ(poNumerze.out, u"Usunięto rachunek 2/"_s + rok + u" z pozycji 3.\n"_s);
    // Position 3 again, but now it is bill 3, moved up from position 4. Positions hold only until
    // the next deletion; numbers stay with their bills.
    const auto poPozycji = run({"usun", "3"});
    ASSERT_EQ(poPozycji.status, 0) << poPozycji;
    EXPECT_EQ(poPozycji.out, u"Usunięto rachunek 3/"_s + rok + u" z pozycji 3.\n"_s);

    const std::vector<TDokument> po = rachunkiRejestru(rejestr);
    ASSERT_EQ(po.size(), 1u);
    // Compared as raw records and not field by field, so bytes after the end of a text count as
    // well.
    EXPECT_EQ(bytesOf(po[0]), bytesOf(przed[0]));
    // `sprawdz` also reports bills issued here that have vanished from the register. Its status 0
    // shows that the two deletions are not taken for such losses.
    const auto sprawdz = run({"sprawdz"});
    EXPECT_EQ(sprawdz.status, 0) << sprawdz;
}

// Numbers come from the note of the numbers in use beside the register,
// brought up to date with what another module of the suite appended since.
TEST_F(Narzedzie, IssuingNeverTakesANumberAnotherModuleStoredSince)
{
    // Bills 1 and 2 are issued by the tool, a third is added behind its back, and the next one
    // issued has to be 4.
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    putFile(path("rachunki.csv"), "Nabywca;Usługa;Ilość;Cena\nAnna;Mycie;1;10\nBogdan;Mycie;1;20\n");
    ASSERT_EQ(run({"wystaw", path("rachunki.csv")}).status, 0);
    EXPECT_TRUE(QFile::exists(path("Uslugi/dokumenty_r.numery")));
    const QString rok = QString::number(QDate::currentDate().year());
    // The record is appended straight to the file, so neither the note of numbers nor the running
    // number in the parameters learns of it. Going by either alone, the next run would give out 3
    // a second time.
    QFile rejestr(path("Uslugi/dokumenty_r.dat"));
    ASSERT_TRUE(rejestr.open(QIODevice::Append));
    ASSERT_EQ(rejestr.write(bytesOf(bill(u"3"_s, rok, u"Z innego modułu"_s))), qint64(sizeof(TDokument)));
    // QFile buffers what is written, so the record is sure to be on disk only after closing. The
    // run below would otherwise see a register without bill 3.
    rejestr.close();

    putFile(path("rachunki.csv"), "Nabywca;Usługa;Ilość;Cena\nCezary;Mycie;1;30\n");
    ASSERT_EQ(run({"wystaw", path("rachunki.csv")}).status, 0);
    const std::vector<TDokument> rachunki = rachunkiRejestru(rejestr.fileName());
    ASSERT_EQ(rachunki.size(), 4u);
    EXPECT_EQ(numerDokumentu(rachunki[3]), u"4/"_s + rok);
}

// Quantities, prices and dates are read as the bill window reads them and
// stored in the register's form; every other form is refused with its row
// and column before anything is stored.
TEST_F(Narzedzie, IssuingReadsNumbersAndDatesAsTheWindowDoes)
{
    // Two tables: the rows of `przyjete` are issued in one run and read back, then the rows of
    // `odrzucone` are refused in one run, with a problem for each bad cell.
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    const QString dzis = tekstDaty(QDate::currentDate());
    // Quantities, prices and values are stored with a dot and two decimals, padded on the left to
    // at least 7, 8 and 9 characters; a longer number is kept whole, as the price 999999.99. A
    // date that begins with the day is read as day, month, year, so 05-06-2026 becomes 2026-06-05.
    // An empty date of issue becomes today, while an empty date of service stays empty.
    const struct
    {
        const char *ilosc, *cena, *wystawiony, *wykonany;
        const char *iloscZapisana, *cenaZapisana, *wartosc;
        QString wystawionyZapisany, wykonanyZapisany;
    } przyjete[] = {
        {"2", "12,50", "2026-01-31", "", "   2.00", "   12.50", "    25.00", u"2026-01-31"_s, {}},
        {"1 250,00", "1", "31.12.2026", "1.2.2026", "1250.00", "    1.00", "  1250.00", u"2026-12-31"_s,
         u"2026-02-01"_s},
        {"0,5", "1\u00a0999,98", "2026/3/4", "05-06-2026", "   0.50", " 1999.98", "   999.99", u"2026-03-04"_s,
         u"2026-06-05"_s},
        {"1", "999999,99", "07/08/2026", " 2026-8-7 ", "   1.00", "999999.99", "999999.99", u"2026-08-07"_s,
         u"2026-08-07"_s},
        {"-1", "20", "", "", "  -1.00", "   20.00", "   -20.00", dzis, {}},
        {"12.5", "2", "29.02.2028", "", "  12.50", "    2.00", "    25.00", u"2028-02-29"_s, {}},
    };
    // Paid in cash: due on the day each bill is issued.
    QByteArray csv = "Nabywca;Usługa;Ilość;Cena;Data wystawienia;Data usługi;Forma zapłaty\n";
    for (const auto &c : przyjete)
        csv += QByteArray("Jan;Lekcja;") + c.ilosc + ';' + c.cena + ';' + c.wystawiony + ';' + c.wykonany
            + ";Gotówka\n";
    putFile(path("dobre.csv"), csv);
    const auto w = run({"wystaw", path("dobre.csv")});
    ASSERT_EQ(w.status, 0) << w;
    const std::vector<TDokument> rachunki = rachunkiRejestru(path("Uslugi/dokumenty_r.dat"));
    // Each row gives one bill, stored in the order of the file. The loop depends on it when it
    // sets bill `i` against row `i` of the table.
    ASSERT_EQ(rachunki.size(), std::size(przyjete));
    for (size_t i = 0; i < rachunki.size(); ++i) {
        const auto &c = przyjete[i];
        // The stored record is turned back into the form the bill window works with, whose table
        // is addressed by column and then by row: column 3 is the quantity, 4 the price and 5 the
        // value. Row 3 of the table shows the sum: 0.50 × 1999.98 = 999.99.
        const Formularz f = formularzZapisanego(rachunki[i]);
        EXPECT_EQ(f.tabela[3][0], QString::fromUtf8(c.iloscZapisana)) << c.ilosc;
        EXPECT_EQ(f.tabela[4][0], QString::fromUtf8(c.cenaZapisana)) << c.cena;
        EXPECT_EQ(f.tabela[5][0], QString::fromUtf8(c.wartosc)) << c.ilosc << " × " << c.cena;
        EXPECT_EQ(f.data_wystawienia, c.wystawionyZapisany) << c.wystawiony;
        EXPECT_EQ(f.data_uslugi, c.wykonanyZapisany) << c.wykonany;
        EXPECT_EQ(f.termin_zaplaty, c.wystawionyZapisany) << c.wystawiony;
    }

    // A space may only part groups of three digits, so `12 50` fails where `1 250,00` passed. The
    // value is measured after rounding: 999999,996 becomes 1000000.00, ten characters for a column
    // of nine, and the minus sign takes a place too, so -100000.00 is also too long. A date with
    // the year first takes hyphens or slashes but no dots, and its two separators must be alike.
    const struct
    {
        const char *ilosc, *cena, *wystawiony, *wykonany;
        const char *problem;
    } odrzucone[] = {
        {"12 50", "1", "", "", "ilość 1 „12 50” nie jest liczbą."},
        {"1/2", "1", "", "", "ilość 1 „1/2” nie jest liczbą."},
        {"2.5.1", "1", "", "", "ilość 1 „2.5.1” nie jest liczbą."},
        {"0x10", "10", "", "", "ilość 1 „0x10” nie jest liczbą."},
        {"1", "1e3", "", "", "cena 1 „1e3” nie jest liczbą."},
        {"inf", "nan", "", "", "ilość 1 „inf” nie jest liczbą.\nWiersz {w}: cena 1 „nan” nie jest liczbą."},
        {"1", "12 zł", "", "", "cena 1 „12 zł” nie jest liczbą."},
        {"", "10", "", "", "ilość 1 „” nie jest liczbą."},
        {"1000", "1000,01", "", "",
         "wartość usługi 1 (ilość × cena) 1000010.00 nie mieści się w kolumnie wartości (9 znaków, najwyżej "
         "999999.99)."},
        {"1", "999999,996", "", "",
         "wartość usługi 1 (ilość × cena) 1000000.00 nie mieści się w kolumnie wartości (9 znaków, najwyżej "
         "999999.99)."},
        {"-1", "100000", "", "",
         "wartość usługi 1 (ilość × cena) -100000.00 nie mieści się w kolumnie wartości (9 znaków, najwyżej "
         "999999.99)."},
        {"1", "99999999999999999999", "", "",
         "wartość usługi 1 (ilość × cena) 100000000000000000000.00 nie mieści się w kolumnie wartości (9 znaków, "
         "najwyżej 999999.99)."},
        {"0,00000000000000000000000000000000000000000000000000000000000000000000", "1", "", "",
         "komórka tabeli 1/4 ma 70 znaków, a mieści 60."},
        {"1", "1", "2026-02-30", "", "data wystawienia „2026-02-30” nie jest datą (np. 2026-01-31 albo 31.01.2026)."},
        {"1", "1", "31.12.26", "", "data wystawienia „31.12.26” nie jest datą (np. 2026-01-31 albo 31.01.2026)."},
        {"1", "1", "2026.01.05", "", "data wystawienia „2026.01.05” nie jest datą (np. 2026-01-31 albo 31.01.2026)."},
        {"1", "1", "2026-01/05", "", "data wystawienia „2026-01/05” nie jest datą (np. 2026-01-31 albo 31.01.2026)."},
        {"1", "1", "31.12.2026 10:00", "",
         "data wystawienia „31.12.2026 10:00” nie jest datą (np. 2026-01-31 albo 31.01.2026)."},
        {"1", "1", "", "30.02.2026", "data usługi „30.02.2026” nie jest datą (np. 2026-01-31 albo 31.01.2026)."},
        {"1", "1", "", "jutro", "data usługi „jutro” nie jest datą (np. 2026-01-31 albo 31.01.2026)."},
    };
    csv = "Nabywca;Usługa;Ilość;Cena;Data wystawienia;Data usługi\n";
    QString problemy;
    // Data begins in row 2 of the file, so index 0 becomes `Wiersz 2`. `{w}` is there for the row
    // with two bad cells, whose second line has to repeat the row number. Twenty rows therefore
    // give 21 problems.
    for (size_t i = 0; i < std::size(odrzucone); ++i) {
        const auto &c = odrzucone[i];
        csv += QByteArray("Jan;Lekcja;") + c.ilosc + ';' + c.cena + ';' + c.wystawiony + ';' + c.wykonany + '\n';
        const QString wiersz = QString::number(i + 2);
        problemy += u"Wiersz " + wiersz + u": " + QString::fromUtf8(c.problem).replace(u"{w}"_s, wiersz) + u'\n';
    }
    putFile(path("zle.csv"), csv);
    // Taken after the run that succeeded, so the register already holds bills and the parameters a
    // running number. The refused run must leave both files exactly so.
    const QByteArray rejestr = fileBytes(path("Uslugi/dokumenty_r.dat"));
    const QByteArray parametry = fileBytes(path("Admini/rachunek.dat"));
    const auto zle = run({"wystaw", path("zle.csv")});
    EXPECT_EQ(zle.status, 1);
    EXPECT_EQ(zle.err, problemy + u"rachunki: Nic nie wystawiono: 21 problemów.\n") << zle;
    EXPECT_EQ(fileBytes(path("Uslugi/dokumenty_r.dat")), rejestr);
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), parametry);
}

// A template of one lesson at 50.00.
void zapiszSzablonLekcji(const QString &plik)
{
    Formularz lekcja;
    // The form's table is addressed by column first: 0 is the name of the service, 3 the quantity,
    // 4 the price, all in row 0. No buyer is set; `wystaw --szablon` fills one in for each client
    // of the list.
    lekcja.tabela[0][0] = u"Lekcja"_s, lekcja.tabela[3][0] = u"1"_s, lekcja.tabela[4][0] = u"50"_s;
    TDokument szablon{};
    formularzDoDokumentu(lekcja, QString(), false, szablon);
    writeRecordFile(plik, szablon);
}

// A run stopped part-way (here: a full disk) names the rows or clients it
// stored and the command that issues the rest; that command issues every
// bill not yet issued, and none twice.
TEST_F(Narzedzie, IssuingStoppedPartWaySaysHowToIssueTheRestOnce)
{
    // Four buyers A to D, once as rows 2 to 5 of a CSV file and once as clients 01 to 04. However
    // far the first run gets, the second has to bring the register to these four bills, numbered 1
    // to 4.
    putFile(path("wystaw.csv"),
            "Nabywca;Usługa;Ilość;Cena\nA;Lekcja;1;50\nB;Lekcja;1;50\nC;Lekcja;1;50\nD;Lekcja;1;50\n");
    putFile(path("klienci.csv"), "Kod;Nabywca\n01;A\n02;B\n03;C\n04;D\n");
    zapiszSzablonLekcji(path("lekcja.sza"));
    const QString csv = path("wystaw.csv"), sza = path("lekcja.sza");
    const QString pelny = u": brak miejsca na dysku (Disk full.)"_s;
    // Each case has its own data folder named after it. `polecenie` is the run that is cut short,
    // `blad` the complete message it must give, and `reszta` the arguments the message advises.
    // Where nothing was stored the message gives no other command, and `reszta` is the first one
    // again.
    const struct
    {
        const char *nazwa;
        QStringList polecenie;
        // The start of the pad counts as one of them. With 3 there is room for two bills, so rows
        // 2–3 are issued and row 4 is the first left over; with 1 there is room for none.
        qint64 rekordy; // the register can grow to so many
        QString blad;
        QStringList reszta;
    } przypadki[] = {
        {"csv",
         {"wystaw", csv},
         3,
         u"Wystawiono rachunki z wierszy 2–3; wiersz 4 i dalsze nie zostały wystawione: {rejestr}"_s + pelny
             + u"\nPozostałe rachunki wystawi polecenie: rachunki --katalog {dane} wystaw "_s + csv
             + u" --od-wiersza 4",
         {"wystaw", csv, "--od-wiersza", "4"}},
        {"one",
         {"wystaw", csv},
         2,
         u"Wystawiono rachunek z wiersza 2; wiersz 3 i dalsze nie zostały wystawione: {rejestr}"_s + pelny
             + u"\nPozostałe rachunki wystawi polecenie: rachunki --katalog {dane} wystaw "_s + csv
             + u" --od-wiersza 3",
         {"wystaw", csv, "--od-wiersza=3"}},
        {"none", {"wystaw", csv}, 1, u"{rejestr}"_s + pelny, {"wystaw", csv}},
        {"template",
         {"wystaw", "--szablon", sza, "--klienci", "stali.kli"},
         3,
         u"Wystawiono rachunki dla klientów od 01 do 02; dla klienta 03 i dalszych nie wystawiono: {rejestr}"_s + pelny
             + u"\nPozostałe rachunki wystawi polecenie: rachunki --katalog {dane} wystaw --szablon "_s + sza
             + u" --klienci stali.kli --od-klienta 03",
         {"wystaw", "--szablon", sza, "--klienci", "stali.kli", "--od-klienta", "03"}},
    };
    for (const auto &c : przypadki) {
        const QString dane = path(QString::fromLatin1(c.nazwa));
        const QStringList wKatalogu = {"--katalog", dane};
        ASSERT_EQ(narzedzie({"zaloz", dane}).status, 0);
        ASSERT_EQ(narzedzie(wKatalogu + QStringList{"klienci", "import", path("klienci.csv"), "stali.kli"}).status, 0);
        const QString plikRejestru = dane + u"/Uslugi/dokumenty_r.dat";
        // Declared outside the block so that the result outlives the limit, which must be in force
        // for this one command only.
        Wynik w;
        {
            // The 100 bytes on top are less than one more record, so the next bill runs into the
            // limit part-way through its write. What was written of it must not count as a bill or
            // upset the numbering of the rest.
            const FileSizeLimit limit(c.rekordy * sizeof(TDokument) + 100);
            w = narzedzie(wKatalogu + c.polecenie);
        }
        EXPECT_EQ(w.status, 1) << c.nazwa;
        EXPECT_EQ(w.err,
                  u"rachunki: "_s + QString(c.blad).replace(u"{rejestr}"_s, plikRejestru).replace(u"{dane}"_s, dane)
                      + u'\n')
            << c.nazwa;
        // One less than the records that fit, because the first is the start of the pad.
        EXPECT_EQ(qint64(rachunkiRejestru(plikRejestru).size()), c.rekordy - 1) << c.nazwa;

        const auto reszta = narzedzie(wKatalogu + c.reszta);
        ASSERT_EQ(reszta.status, 0) << c.nazwa << reszta;
        QStringList nabywcy, numery;
        for (const TDokument &d : rachunkiRejestru(plikRejestru))
            nabywcy << d.odbiorca1.text(), numery << d.numerator.text();
        // Comparing the whole lists catches a bill left out, one issued twice and a change of
        // order. The numbers run on without a gap, so the bill that failed did not use one up.
        EXPECT_EQ(nabywcy, (QStringList{"A", "B", "C", "D"})) << c.nazwa;
        EXPECT_EQ(numery, (QStringList{"1", "2", "3", "4"})) << c.nazwa;
    }

    // Where to start is checked before anything is stored.
    const QStringList wKatalogu = {"--katalog", path("csv")};
    // The folder of the first case is used again, with its four bills stored. Each command below
    // could add to them if its starting point were not looked at first.
    const QByteArray rejestr = fileBytes(path("csv/Uslugi/dokumenty_r.dat"));
    // Row 1 holds the column names, so the lowest start is 2. The file ends at row 5, so 6 leaves
    // nothing to issue. `--od-klienta` belongs to billing from a template and is refused with a
    // CSV file.
    const struct
    {
        QStringList polecenie;
        QString blad;
    } zle[] = {
        {{"wystaw", csv, "--od-wiersza", "1"},
         u"Opcja --od-wiersza to numer wiersza pliku od 2 (w pierwszym są nazwy kolumn), nie „1”."_s},
        {{"wystaw", csv, "--od-wiersza", "6"}, u"Nie ma rachunków do wystawienia."_s},
        {{"wystaw", csv, "--od-klienta", "01"},
         u"Użycie: rachunki wystaw PLIK.csv [--klienci LISTA.kli] [--uslugi LISTA.usl] "
         u"[--pdf KATALOG] [--od-wiersza N] | wystaw --szablon PLIK.sza --klienci "
         u"LISTA.kli [--pdf KATALOG] [--od-klienta KOD] | wystaw --jak POZYCJA|--numer NUMER [--data RRRR-MM-DD] "
         u"[--pdf KATALOG]"_s},
        {{"wystaw", "--szablon", sza, "--klienci", "stali.kli", "--od-klienta", "09"},
         u"W liście stali.kli nie ma klienta o kodzie „09”."_s},
    };
    for (const auto &c : zle) {
        const auto w = narzedzie(wKatalogu + c.polecenie);
        EXPECT_EQ(w.status, 1) << w;
        EXPECT_EQ(w.err, u"rachunki: " + c.blad + u'\n') << w;
    }
    EXPECT_EQ(fileBytes(path("csv/Uslugi/dokumenty_r.dat")), rejestr);
}

// A bill stored whose PDF file cannot be written counts as issued: the rest
// starts after it.
TEST_F(Narzedzie, IssuingStoppedByAPdfFileStartsTheRestAfterThatBill)
{
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    putFile(path("wystaw.csv"), "Nabywca;Usługa;Ilość;Cena\nA;Lekcja;1;50\nB;Lekcja;1;50\nC;Lekcja;1;50\n");
    const QString rok = QString::number(QDate::currentDate().year());
    // The name is asked of the function that names the printouts, so the obstacle lies where the
    // program wants to write even if the naming changes. It is a folder, and a file of the same
    // name cannot be put in its place.
    const QString drugi = QFileInfo(plikWydrukuRachunku(u"2"_s, rok, false)).fileName();
    makeFolder(u"pdf/"_s + drugi); // no file can be put there
    // Starts the built program and gives back its exit code and stderr. `dalej` holds further
    // options, so the first run and the one for the rest share the same command.
    const auto wystaw = [&](const QStringList &dalej) {
        QProcess p;
        p.start(QStringLiteral(RACHUNKI_PROGRAM),
                QStringList{"--katalog", root(), "wystaw", path("wystaw.csv"), "--pdf", path("pdf")} + dalej);
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    // Bill 2 was in the register before its PDF failed. The message must therefore count row 3 as
    // issued and go on from row 4; starting again from row 3 would bill B twice.
    const auto [status, blad] = wystaw({});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(blad.contains(
        u"rachunki: Wystawiono rachunki z wierszy 2–3; wiersz 4 i dalsze nie zostały wystawione: rachunku nr 2/" + rok
        + u" nie zapisano w pliku PDF: " + path(u"pdf/"_s + drugi) + u": "))
        << blad.toStdString();
    // The suggested command repeats `--pdf` with its folder. Without it the remaining bills would
    // be stored but not saved as PDF files.
    EXPECT_TRUE(blad.endsWith(u"\nPozostałe rachunki wystawi polecenie: rachunki --katalog " + root() + u" wystaw "
                              + path("wystaw.csv") + u" --pdf " + path("pdf") + u" --od-wiersza 4\n"))
        << blad.toStdString();

    ASSERT_EQ(wystaw({"--od-wiersza", "4"}).first, 0);
    QStringList nabywcy;
    for (const TDokument &d : rachunkiRejestru(path("Uslugi/dokumenty_r.dat")))
        nabywcy << d.odbiorca1.text();
    EXPECT_EQ(nabywcy, (QStringList{"A", "B", "C"}));
    // Bill 2 is left out because its name is still taken by the folder. Bill 1 was saved by the
    // first run and bill 3 by the second.
    for (const char *numer : {"1", "3"})
        EXPECT_TRUE(fileBytes(path(u"pdf/"_s
                                   + QFileInfo(plikWydrukuRachunku(QString::fromLatin1(numer), rok, false)).fileName()))
                        .startsWith("%PDF"))
            << numer;
}

// A code a list holds more than once finds no one entry: such a list is
// never imported, and a run that would bill by such a code stores nothing.
TEST_F(Narzedzie, IssuingRefusesCodesAListHoldsTwice)
{
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    // A new list gives each slot the code of its place, so slot 0 already has 01. Giving 01 to
    // slot 1 as well makes the repeat, while Ola in slot 2 keeps her own 03. The list is written
    // directly because an import would refuse it.
    auto klienci = nowaListaKlientow();
    klienci->odbiorca1[0].setText(u"Anna"_s);
    klienci->odbiorca1[1].setText(u"Jan"_s);
    klienci->kod[1].setText(u"01"_s);
    klienci->odbiorca1[2].setText(u"Ola"_s);
    writeRecordFile(path("Uslugi/dwa.kli"), *klienci);
    auto uslugi = nowaListaUslug();
    // Two filled slots with the same code L, one for the repeated service code and nothing else.
    for (int i : {0, 1}) {
        uslugi->nazwa[i].setText(u"Lekcja"_s);
        uslugi->kod[i].setText(u"L"_s);
    }
    writeRecordFile(path("Uslugi/dwa.usl"), *uslugi);
    // Each row uses one repeated code. Row 2 has client 01 and no service code; row 3 has client
    // 03, who is unique, and service L. So each row gives just one problem.
    putFile(path("wystaw.csv"),
            "Kod klienta;Nabywca;Kod usługi;Usługa;Ilość;Cena\n01;Anna;;Lekcja;1;5\n03;;L;Lekcja;1;5\n");
    zapiszSzablonLekcji(path("lekcja.sza"));

    const auto csv = run({"wystaw", path("wystaw.csv"), "--klienci", "dwa.kli", "--uslugi", "dwa.usl"});
    EXPECT_EQ(csv.status, 1);
    EXPECT_EQ(csv.err,
              u"Wiersz 2: kod klienta „01” jest w liście więcej niż raz.\n"
              u"Wiersz 3: kod usługi „L” jest w liście więcej niż raz.\n"
              u"rachunki: Nic nie wystawiono: 2 problemy.\n"_s)
        << csv;
    // Billing from a template makes one bill for each client, and both Anna and Jan carry code 01.
    // The same line therefore comes twice, once for each of them, and Ola gives none.
    const auto zSzablonu = run({"wystaw", "--szablon", path("lekcja.sza"), "--klienci", "dwa.kli"});
    EXPECT_EQ(zSzablonu.status, 1);
    EXPECT_EQ(zSzablonu.err,
              u"Klient 01: kod klienta „01” jest w liście więcej niż raz.\n"
              u"Klient 01: kod klienta „01” jest w liście więcej niż raz.\n"
              u"rachunki: Nic nie wystawiono: 2 problemy.\n"_s)
        << zSzablonu;
    EXPECT_FALSE(QFile::exists(path("Uslugi/dokumenty_r.dat")));
}

// The running numbers and the copies take only numbers the programs count
// with; anything else leaves the parameters as they were.
TEST_F(Narzedzie, ParametersRefuseNumbersTheProgramsWouldReadOtherwise)
{
    // The lower and upper ends of both ranges are tried from outside in the table and from inside
    // by the accepted run at the end.
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    // 2147483647 is the largest signed 32-bit number; one more is refused and not wrapped round.
    // `2 ` shows that spaces are not trimmed away. In the last row the signature is valid, yet it
    // must not be stored when the copies beside it are wrong. The option may be typed as
    // `--numerator-k`, but the message uses the field's name, `numerator_k`.
    const struct
    {
        QStringList opcje;
        const char *blad;
    } zle[] = {
        {{"--numerator", "abc"}, "Opcja --numerator to ostatni wydany numer: liczba od 0 do 2147483647, nie „abc”."},
        {{"--numerator", "-1"}, "Opcja --numerator to ostatni wydany numer: liczba od 0 do 2147483647, nie „-1”."},
        {{"--numerator", "12345678901"},
         "Opcja --numerator to ostatni wydany numer: liczba od 0 do 2147483647, nie „12345678901”."},
        {{"--numerator", "2147483648"},
         "Opcja --numerator to ostatni wydany numer: liczba od 0 do 2147483647, nie „2147483648”."},
        {{"--numerator", ""}, "Opcja --numerator to ostatni wydany numer: liczba od 0 do 2147483647, nie „”."},
        {{"--numerator-k", "12a"},
         "Opcja --numerator_k to ostatni wydany numer: liczba od 0 do 2147483647, nie „12a”."},
        {{"--kopie", "1000"}, "Liczba kopii to liczba od 1 do 99, nie „1000”."},
        {{"--kopie", "-1"}, "Liczba kopii to liczba od 1 do 99, nie „-1”."},
        {{"--kopie", "0"}, "Liczba kopii to liczba od 1 do 99, nie „0”."},
        {{"--kopie", "2 "}, "Liczba kopii to liczba od 1 do 99, nie „2 ”."},
        {{"--podpis", "Anna", "--kopie", "x"}, "Liczba kopii to liczba od 1 do 99, nie „x”."},
    };
    const QByteArray przed = fileBytes(path("Admini/rachunek.dat"));
    for (const auto &c : zle) {
        const auto w = run(QStringList{"parametry"} + c.opcje);
        EXPECT_EQ(w.status, 1) << w;
        EXPECT_EQ(w.err, u"rachunki: " + QString::fromUtf8(c.blad) + u'\n') << w;
        EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), przed) << w;
    }
    // Here `--numerator_k` is typed with the underscore, the other spelling the tool takes. The
    // values are the ends of their ranges: the highest running number, 0 for nothing issued yet,
    // and 99 copies.
    const auto dobre = run({"parametry", "--numerator", "2147483647", "--numerator_k", "0", "--kopie", "99"});
    ASSERT_EQ(dobre.status, 0) << dobre;
    TRachunekParam p{};
    readRecordFile(path("Admini/rachunek.dat"), p);
    EXPECT_EQ(p.numerator.text(), u"2147483647"_s);
    EXPECT_EQ(p.numerator_k.text(), u"0"_s);
    EXPECT_EQ(p.kopie.text(), u"99"_s);
}

// Two runs at once on one folder: every bill stored once, numbers unique.
TEST_F(Narzedzie, TwoRunsAtOnceNeverShareANumber)
{
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    // The buyers are A1 to A15 and B1 to B15, thirty different names, so a bill stored twice or
    // lost can be told from the names alone.
    for (const char *kto : {"A", "B"}) {
        QByteArray csv = "Nabywca;Usługa;Ilość;Cena\n";
        for (int i = 1; i <= 15; ++i)
            csv += kto + QByteArray::number(i) + ";Lekcja;1;50\n";
        putFile(path(QStringLiteral("%1.csv").arg(QLatin1String(kto))), csv);
    }
    // Both processes are started before either is waited for, so that their runs can overlap on
    // the register and the running number.
    QProcess a, b;
    a.start(QStringLiteral(RACHUNKI_PROGRAM), {"--katalog", root(), "wystaw", path("A.csv")});
    b.start(QStringLiteral(RACHUNKI_PROGRAM), {"--katalog", root(), "wystaw", path("B.csv")});
    for (QProcess *p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    QMap<QString, QString> numery; // number -> buyer
    rejestr::czytajWszystkie(path("Uslugi/dokumenty_r.dat"), [&](qint64, const TDokument &d) {
        if (isStartOfPad(d))
            return;
        // Looked at before the insert, because QMap::insert replaces the value of a key it already
        // has and a number used twice would then leave no trace but a smaller map.
        EXPECT_FALSE(numery.contains(d.numerator.text())) << d.numerator.text().toStdString();
        numery.insert(d.numerator.text(), d.odbiorca1.text());
    });
    EXPECT_EQ(numery.size(), 30);
    // Thirty numbers leading to thirty different buyers: together with the size above this rules
    // out both a bill stored twice and one overwritten by the other run.
    EXPECT_EQ(QSet<QString>(numery.cbegin(), numery.cend()).size(), 30) << "every bill once";
    TRachunekParam p{};
    readRecordFile(path("Admini/rachunek.dat"), p);
    // The stored running number has to account for both runs. A run that wrote back only its own
    // count would leave a lower number here.
    EXPECT_EQ(p.numerator.text(), u"30"_s);
}

class ListyCsv : public NarzedzieTest
{
protected:
    void SetUp() override { dataFolder(); }
    // Writes the CSV text to the same input file each time, replacing the last one, and runs the
    // import of the given kind, `klienci` or `uslugi`. `list` is a bare file name, which the tool
    // places under `Uslugi`; `more` takes options such as `--dopisz`.
    Wynik importuj(const char *kind, const QByteArray &csv, const char *list, QStringList more = {})
    {
        putFile(path("wejscie.csv"), csv);
        return run(QStringList{QString::fromLatin1(kind), "import", path("wejscie.csv"), QString::fromLatin1(list)}
                   + more);
    }
};

// A list goes out and comes back in both forms of export: the raw one, which matches the imported
// bytes, and the one for a spreadsheet, which is read back after a change of encoding.
TEST_F(ListyCsv, ExportReadsBackAsTheSameList)
{
    // The first name holds both the separator and quotation marks, so it has to be quoted with its
    // inner quotes doubled. The line ends are CRLF and the header uses the field names, as the raw
    // export writes them, so the two can be compared byte for byte below.
    const QByteArray csv =
        "kod;odbiorca1;odbiorca2;odbiorca3;odbiorca4;nip_odbiorcy\r\n"
        "A1;\"Pracownia \"\"Igiełka\"\"; s.c.\";Anna Wiśniewska;ul. Długa 12;31-147 Kraków;676-101-22-33\r\n"
        "02;Jan Kowalski;;;;\r\n";
    ASSERT_EQ(importuj("klienci", csv, "stali.kli").status, 0);
    const auto list = CzytajListeKlientow(path("Uslugi/stali.kli"));
    EXPECT_EQ(list->kod[0].text(), QStringLiteral("A1"));
    EXPECT_EQ(list->odbiorca1[0].text(), QStringLiteral("Pracownia \"Igiełka\"; s.c."));
    EXPECT_EQ(list->kod[2].text(), QStringLiteral("03")) << "slots not filled keep their codes";
    EXPECT_TRUE(list->odbiorca1[2].isEmpty());

    const auto surowy = run({"klienci", "eksport", "stali.kli", "--surowy"});
    ASSERT_EQ(surowy.status, 0) << surowy;
    EXPECT_EQ(surowy.out.toUtf8(), csv);

    // For a spreadsheet: a byte order mark, Polish captions; saved back by a
    // Polish spreadsheet in Windows-1250, it is read as the same list.
    const auto arkusz = run({"klienci", "eksport", "stali.kli"});
    EXPECT_TRUE(arkusz.out.startsWith(u"\uFEFFKod;Nabywca;Adres;Miejscowość;Wiersz 4;NIP\r\n"_s)) << arkusz;
    // `mid(1)` drops the byte order mark, a single character at the start of the text, for which
    // Windows-1250 has no code.
    putFile(path("z_arkusza.csv"), toWindows1250(arkusz.out.mid(1)));
    const auto wczytany = run({"klienci", "import", path("z_arkusza.csv"), "z_arkusza.kli"});
    ASSERT_EQ(wczytany.status, 0) << wczytany;
    EXPECT_EQ(wczytany.err, u"Odczytano plik w kodowaniu Windows-1250.\n"_s);
    // The whole files are equal, unused slots and their codes included, although one list came
    // from UTF-8 with field names and the other from Windows-1250 with Polish captions.
    EXPECT_TRUE(fileBytes(path("Uslugi/z_arkusza.kli")) == fileBytes(path("Uslugi/stali.kli")));

    // Commas part the columns here where the other files use semicolons, and there is no column
    // for the code. The entry gets 01, the code of its place.
    const QByteArray uslugi = "Nazwa usługi,Cena\nStrzyżenie męskie,45.00\n";
    ASSERT_EQ(importuj("uslugi", uslugi, "uslugi.dat").status, 0);
    EXPECT_EQ(run({"uslugi", "eksport", "uslugi.dat", "--surowy"}).out,
              QStringLiteral("kod;nazwa;pkwiu;jm;pole5;brutto\r\n01;Strzyżenie męskie;;;;45.00\r\n"));
    // The spreadsheet form turns the price's dot into a decimal comma and quotes the field because
    // of it; the raw form above keeps 45.00 as stored.
    EXPECT_EQ(run({"uslugi", "eksport", "uslugi.dat"}).out,
              QStringLiteral(
                  "\uFEFFKod;Nazwa usługi;PKWiU;J.m.;Pole 5;Cena brutto\r\n01;Strzyżenie męskie;;;;\"45,00\"\r\n"));
}

// Problems in single rows are listed with the row and the field, while a fault in the header stops
// the import at once with a message about row 1. In neither case may a list file appear.
TEST_F(ListyCsv, RowsThatDoNotFitAreNamedAndNothingIsWritten)
{
    // In the second case the faulty name is in row 4 although it is only the second entry: the
    // blank row 3 is skipped but still counted, so the number matches what an editor shows. The
    // last case has three fields under two columns.
    struct Case
    {
        const char *csv;
        const char *problem;
    } cases[] = {
        {"nazwa;jm\nStrzyżenie;szt.\nMycie;"
         "123456789012345678901\n",
         "Wiersz 3: pole jm ma 21 znaków, a mieści 20."},
        {"nazwa\nFarbowanie\n\nUsługa 日本\n",
         "Wiersz 4: pole nazwa zawiera znaki spoza strony kodowej Windows-1250 („日本”)."},
        {"kod;nazwa\n01;\n", "Wiersz 2: pole nazwa jest puste."},
        {"kod;nazwa\n01;a;b\n", "Wiersz 2: więcej pól niż kolumn w nagłówku."},
    };
    for (const Case &c : cases) {
        const auto w = importuj("uslugi", c.csv, "nowe.usl");
        EXPECT_EQ(w.status, 1) << c.csv;
        EXPECT_TRUE(w.err.startsWith(u"Odczytano plik w kodowaniu UTF-8.\n" + QString::fromUtf8(c.problem) + u'\n'))
            << w;
        EXPECT_TRUE(w.err.contains(u"Nic nie zapisano: 1 problem")) << w;
        EXPECT_FALSE(QFile::exists(path("Uslugi/nowe.usl")));
    }

    const auto column = importuj("klienci", "Nazwa;Telefon\nJan;123\n", "nowi.kli");
    EXPECT_EQ(column.err,
              u"rachunki: Wiersz 1: nieznana kolumna „Telefon”. Kolumny listy: "
              u"Kod; Nabywca albo Nazwa albo Klient albo Odbiorca; Adres albo Ulica; Miejscowość albo Kod i "
              u"miejscowość albo Miasto; Wiersz 4; NIP (albo nazwy pól: kod, odbiorca1, odbiorca2, odbiorca3, "
              u"odbiorca4, nip_odbiorcy).\n"_s);
    const auto required = importuj("klienci", "kod;nip_odbiorcy\n01;1\n", "nowi.kli");
    EXPECT_TRUE(required.err.endsWith(u"rachunki: Wiersz 1: brak kolumny Nabywca.\n"_s)) << required;
    // Column names are matched whatever their case and also without Polish letters: `MIEJSCOWOSC`
    // finds Miejscowość.
    const auto polish = importuj("klienci", "NABYWCA;adres;MIEJSCOWOSC;Nip\nJan;Polna 1;Kraków;7\n", "nowi.kli");
    ASSERT_EQ(polish.status, 0) << polish;
    // The fields come in the order of the list and not of the file. The code 01 is the place's
    // own, and the fifth field, for which the file has no column, is empty.
    EXPECT_EQ(wpisListy<Klienci>(*CzytajListeKlientow(path("Uslugi/nowi.kli")), 0).pola,
              (QStringList{"01", "Jan", "Polna 1", "Kraków", "", "7"}));
    // The one list that was rightly made is removed, so the listing at the end can require an
    // empty folder.
    QFile::remove(path("Uslugi/nowi.kli"));
    // `dokumenty_r.dat` is the name of the bill register. An import takes the list's name from the
    // user, so this name has to be refused even while no register exists yet.
    EXPECT_EQ(importuj("klienci", "odbiorca1\nJan\n", "dokumenty_r.dat").status, 1) << "never a list over the register";
    EXPECT_EQ(entries("Uslugi"), QStringList{});
}

// A code stands for one entry: a file that gives one code twice, also to a
// row without a code that keeps its place's own, is named row by row.
TEST_F(ListyCsv, ACodeUsedTwiceIsNamedWithBothRowsAndNothingIsWritten)
{
    // In the second case Jan has no code and would get 02, that of the second place, which Anna
    // has already; the message says where the code came from. In the third, ` 7 ` is trimmed first
    // and so equals `7`.
    const struct
    {
        const char *kind, *csv, *list, *problem;
    } cases[] = {
        {"klienci", "Kod;Nabywca\n01;Anna\n02;Jan\n01;Ola\n", "nowi.kli", "Wiersz 4: kod „01” ma już wiersz 2."},
        {"klienci", "Kod;Nabywca\n02;Anna\n;Jan\n", "nowi.kli",
         "Wiersz 3: kod „02” (nadany wierszowi bez kodu) ma już wiersz 2."},
        {"uslugi", "Kod;Nazwa usługi\n7;Mycie\n 7 ;Strzyżenie\n", "nowe.usl", "Wiersz 3: kod „7” ma już wiersz 2."},
    };
    for (const auto &c : cases) {
        // `--przytnij` lets a text that is too long be cut, but a repeated code is no matter of
        // length and must stop the import all the same.
        const auto w = importuj(c.kind, c.csv, c.list, {"--przytnij"});
        EXPECT_EQ(w.status, 1) << w;
        EXPECT_TRUE(w.err.startsWith(u"Odczytano plik w kodowaniu UTF-8.\n" + QString::fromUtf8(c.problem)
                                     + u"\nrachunki: Nic nie zapisano: 1 problem"))
            << w;
    }
    EXPECT_EQ(entries("Uslugi"), QStringList{});
    // Anna takes 02 in the first place and Jan 01 in the second. Only codes that end up in the
    // list twice count; a code that differs from that of its place is allowed.
    ASSERT_EQ(importuj("klienci", "Kod;Nabywca\n02;Anna\n01;Jan\n", "nowi.kli").status, 0)
        << "codes swapped are no repeat";
}

// One file with two things that do not fit: refused as it stands, taken with `--przytnij` and a
// warning for each loss. The list it makes then shows that an existing list is replaced only on
// request too.
TEST_F(ListyCsv, CuttingIsAllowedOnlyOnRequest)
{
    // The list has 201 slots, so the file has 203 services. With the header as row 1, service 3 is
    // in row 4 and carries 31 digits for a field of 30, and service 202 in row 203 is the first
    // without a slot.
    QByteArray csv = "nazwa;pkwiu\n";
    for (int i = 1; i <= TUslugi::slots + 2; ++i)
        csv += "Usługa " + QByteArray::number(i) + (i == 3 ? ";" + QByteArray(31, '9') : QByteArray()) + "\n";
    const auto refused = importuj("uslugi", csv, "duza.usl");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(
        refused.err.startsWith(u"Odczytano plik w kodowaniu UTF-8.\nWiersz 4: pole pkwiu ma 31 znaków, a mieści 30.\n"
                               u"Wiersz 203: lista mieści tylko 201 usług.\n"))
        << refused;

    const auto cut = importuj("uslugi", csv, "duza.usl", {"--przytnij"});
    ASSERT_EQ(cut.status, 0) << cut;
    // Two services are left over but there is one warning for them: it names the first such row
    // and says that it and the later ones were skipped.
    EXPECT_EQ(cut.err,
              QStringLiteral("Odczytano plik w kodowaniu UTF-8.\nuwaga: Wiersz 4: pole pkwiu ma 31 znaków, a mieści "
                             "30; zapisano przycięte.\n"
                             "uwaga: Wiersz 203: lista mieści tylko 201 usług. Pominięto ten i dalsze wiersze.\n"));
    // Service 3 is at index 2 with its text cut to 30 digits, and service 201 fills the last slot,
    // index 200. What was left out came from the end of the file.
    const auto list = CzytajListeUslug(path("Uslugi/duza.usl"));
    EXPECT_EQ(list->pkwiu[2].text(), QString(30, u'9'));
    EXPECT_EQ(list->nazwa[200].text(), QStringLiteral("Usługa 201"));

    const QByteArray before = fileBytes(path("Uslugi/duza.usl"));
    const auto again = importuj("uslugi", "nazwa\nInna\n", "duza.usl");
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(u"już istnieje. Opcja --dopisz pozwala dopisać do niej pozycje z pliku, --zastap "
                                   u"zastąpić ją nową.")) << again;
    EXPECT_EQ(fileBytes(path("Uslugi/duza.usl")), before);
    // `--zastap` makes a new list and does not write over the old one slot by slot: with one
    // service imported, the second slot is empty and no longer holds `Usługa 2`.
    ASSERT_EQ(importuj("uslugi", "nazwa\nInna\n", "duza.usl", {"--zastap"}).status, 0);
    EXPECT_EQ(CzytajListeUslug(path("Uslugi/duza.usl"))->nazwa[1].text(), QString());
}

// --dopisz adds to a list: a code it already has is named and refused, the
// list left as it was, or with --zastap-kody its entry replaced.
TEST_F(ListyCsv, AddingToAListRefusesCodesItHasUnlessAskedToReplaceThem)
{
    ASSERT_EQ(importuj("klienci", "Kod;Nabywca\nA1;Jan Kowalski\nA2;Ewa Nowak\n", "stali.kli").status, 0);
    // One row repeats a code of the list with a changed name and one brings a new code, so a
    // single import has both a conflict and an addition.
    const QByteArray dodatki = "Kod;Nabywca;NIP\nA2;Ewa Nowak-Lis;1\nB1;Piotr Wiśniewski;2\n";
    const QByteArray before = fileBytes(path("Uslugi/stali.kli"));

    // B1 alone could be added, but the conflict over A2 refuses the whole file. The message sets
    // the new name beside the one in the list, so the user can judge before replacing it.
    const auto refused = importuj("klienci", dodatki, "stali.kli", {"--dopisz"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(u"Nic nie zapisano: na liście są już pozycje o kodach z pliku:\n"
                                     u"kod „A2”: Ewa Nowak-Lis (na liście: Ewa Nowak)\n"
                                     u"Opcja --zastap-kody pozwala je zastąpić pozycjami z pliku."))
        << refused;
    EXPECT_EQ(fileBytes(path("Uslugi/stali.kli")), before);

    const auto replaced = importuj("klienci", dodatki, "stali.kli", {"--dopisz", "--zastap-kody"});
    ASSERT_EQ(replaced.status, 0) << replaced;
    EXPECT_TRUE(replaced.out.startsWith(u"Dopisano 1 klienta, zastąpiono 1 klienta w liście"_s)) << replaced;
    const auto lista = CzytajListeKlientow(path("Uslugi/stali.kli"));
    // Two entries and one new make three. A2 is replaced in its own slot, index 1, and B1 takes
    // the next free slot, index 2, with its own code in place of the slot's 03.
    EXPECT_EQ(wpisyListy<Klienci>(*lista).size(), 3u);
    EXPECT_EQ(lista->odbiorca1[1].text(), u"Ewa Nowak-Lis"_s);
    EXPECT_EQ(lista->kod[2].text(), u"B1"_s);

    // Options that do not go together: adding and replacing the list at once, and replacing single
    // codes without adding.
    for (const QStringList &zle : {QStringList{"--dopisz", "--zastap"}, QStringList{"--zastap-kody"}}) {
        const auto w = importuj("klienci", dodatki, "stali.kli", zle);
        EXPECT_EQ(w.status, 1) << w;
    }
}

// Puts one kind of damage after another into otherwise valid files and compares the complete
// report, so its order, its wording and the absence of any further line are all fixed.
TEST_F(Narzedzie, CheckFindsDamagedLengthBytesShortFilesAndWrongKinds)
{
    dataFolder();
    writeRecordFile(path("Admini/firma.dat"), firmaZNazwa());
    TDokument good = startOfPadRecord(QDate(2009, 3, 7));
    TDokument damaged = good;
    // A text field keeps its length in a byte of its own, which damage can set above the field's
    // capacity. Here it is 81 for 80 and, in the table, 200 for 60. The report names the table
    // cell by its field name, `razem_2`.
    damaged.odbiorca2.length = 81;
    damaged.tabela[5][1].length = 200;
    TDokument kind = good;
    kind.rodzaj.setText(QStringLiteral("X"));
    // Three full records and three stray bytes. The incomplete end is reported before the records
    // are gone through, and it does not keep the full ones from being checked.
    putFile(path("Uslugi/dokumenty_r.dat"), bytesOf(good) + bytesOf(damaged) + bytesOf(kind) + "abc");
    putFile(path("Admini/rachunek.dat"), QByteArray(100, '\0'));
    UtworzListeKlientow(path("Uslugi/klienci.dat"));
    auto klienci = CzytajListeKlientow(path("Uslugi/klienci.dat"));
    // The last of the 5000 slots, so the check has to go through the list to its end. Index 4999
    // is reported as position 5000.
    klienci->nip_odbiorcy[4999].length = 21;
    writeRecordFile(path("Uslugi/klienci.dat"), *klienci);
    // One byte short of the 76 of a record, the smallest difference possible.
    putFile(path("FONT/font_kelvas.dat"), QByteArray(75, '\0'));

    const auto w = run({"sprawdz"});
    EXPECT_EQ(w.status, 1);
    const QString sep = QDir::separator();
    // The folders come in the order Admini, FONT, Uslugi. A file that is too short gives only the
    // line about its length: the 100 zero bytes of `rachunek.dat` raise no second complaint about
    // the number of copies.
    EXPECT_EQ(w.out,
              "Admini" + sep
                  + "rachunek.dat: plik za krótki: 100 bajtów, a rekord ma 272\n"
                    "FONT"
                  + sep
                  + "font_kelvas.dat: plik za krótki: 75 bajtów, a rekord ma 76\n"
                    "Uslugi"
                  + sep
                  + "dokumenty_r.dat: niepełny ostatni rekord: 3 bajty za ostatnim pełnym rekordem\n"
                    "Uslugi"
                  + sep
                  + "dokumenty_r.dat: pozycja 2: pole odbiorca2 ma bajt długości 81, a mieści 80\n"
                    "Uslugi"
                  + sep
                  + "dokumenty_r.dat: pozycja 2: pole razem_2 ma bajt długości 200, a mieści 60\n"
                    "Uslugi"
                  + sep
                  + "dokumenty_r.dat: pozycja 3: rodzaj „X” – powinien być F albo K\n"
                    "Uslugi"
                  + sep
                  + "klienci.dat: pozycja 5000: pole nip_odbiorcy ma bajt długości 21, a mieści 20\n"
                    "Znaleziono 7 problemów.\n");
}

// What the window cannot work with: something that is no file where a data
// file should be, an empty register, two parameter folders. Each is named,
// and nothing holds the check or the list up.
TEST_F(Narzedzie, SprawdzNamesWhatTheWindowCannotWorkWithAndNothingHangs)
{
    makeFolder("Admini");
    makeFolder("Uslugi");
    // Opening a named pipe for reading waits until someone opens it for writing. Here nobody does,
    // so the check has to look at what the entry is before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("Admini/rachunek.dat")).constData(), 0666), 0);
    makeFolder("Admini/firma.dat");
    // Two links that point at each other, so following them reaches no file; the system gives up
    // with an error, which the check passes on as a file it cannot read.
    ASSERT_TRUE(QFile::link(path("Admini/petla.dat"), path("Admini/info.dat")));
    ASSERT_TRUE(QFile::link(path("Admini/info.dat"), path("Admini/petla.dat")));
    // This device gives zero bytes without end, so a reader that goes on to the end of the file
    // would never finish. Both `sprawdz` and `lista` below have to turn it away.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("Uslugi/dokumenty_r.dat")));

    const auto w = run({"sprawdz"});
    EXPECT_EQ(w.status, 1);
    const QString sep = QDir::separator();
    EXPECT_TRUE(w.out.contains("Admini" + sep + "rachunek.dat: to nie jest zwykły plik\n")) << w.out.toStdString();
    EXPECT_TRUE(w.out.contains("Admini" + sep + "firma.dat: to katalog, a nie plik\n")) << w.out.toStdString();
    EXPECT_TRUE(w.out.contains("Admini" + sep + "info.dat: nie można odczytać")) << w.out.toStdString();
    EXPECT_TRUE(w.out.contains("Uslugi" + sep + "dokumenty_r.dat: to nie jest zwykły plik\n")) << w.out.toStdString();

    const auto lista = run({"lista"});
    EXPECT_EQ(lista.status, 1);
    EXPECT_TRUE(lista.err.contains("dokumenty_r.dat: brak dostępu (File access denied.)")) << lista.err.toStdString();

    // An empty register, and a second parameter folder spelt otherwise.
    ASSERT_TRUE(QFile::remove(path("Uslugi/dokumenty_r.dat")));
    // An empty register is a problem, whereas a missing one is not: the bill module makes a
    // register that is missing.
    putFile(path("Uslugi/dokumenty_r.dat"), QByteArray());
    // Works only where file names differ by case, as on Linux: `ADMINI` is then a second folder
    // beside `Admini`, and the report names both.
    makeFolder("ADMINI");
    const auto again = run({"sprawdz"});
    EXPECT_TRUE(again.out.contains("Uslugi" + sep + "dokumenty_r.dat: pusty rejestr")) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains("katalogi różniące się tylko wielkością liter: ADMINI, Admini"))
        << again.out.toStdString();
}

// Writers killed mid-write leave temporary files; those of an ended process
// of this machine go at the next change of the same file, the others are
// listed with their size and owner.
TEST_F(Narzedzie, SprawdzListsLeftoversOfInterruptedWrites)
{
    dataFolder();
    zalozKatalogDanych(root(), {}, QDate::currentDate());
    writeRecordFile(path("Admini/firma.dat"), firmaZNazwa());
    const pid_t ended = endedProcess();
    // The temporary file's name carries its owner, here a process that has ended. The three
    // leftovers have sizes of 306, 3 and 2 bytes, which also try the two Polish forms `bajtów` and
    // `bajty` in the report.
    putFile(leftBy(ended, path("Admini"), u"firma.dat"_s), QByteArray(306, 'f'));
    // The parent of the test is still running, so this file may belong to a write in progress and
    // has to be kept.
    putFile(leftBy(::getppid(), path("Uslugi"), u"klienci.dat"_s), "abc");
    // A temporary name that tells nothing of a station or process. The owner is reported as
    // unknown, and the file is left for the user to remove.
    putFile(path("Uslugi/.uslugi.dat.tmpx1y2"), "ab");

    const auto w = run({"sprawdz"});
    EXPECT_EQ(w.status, 1);
    EXPECT_TRUE(w.out.contains(u"pozostałość przerwanego zapisu pliku firma.dat (306 bajtów), właściciel: stacja "_s))
        << w.out.toStdString();
    EXPECT_TRUE(w.out.contains(u"proces " + QString::number(ended) + u" – ten proces już nie działa"))
        << w.out.toStdString();
    EXPECT_TRUE(w.out.contains(u"pliku klienci.dat (3 bajty)"_s)) << w.out.toStdString();
    EXPECT_TRUE(w.out.contains(u"pliku uslugi.dat (2 bajty), właściciel: nieznany – usuń ją, gdy"_s))
        << w.out.toStdString();
    EXPECT_TRUE(w.out.contains(u"Znaleziono 3 problemy."_s)) << w.out.toStdString();

    // Changing `firma.dat` clears away the leftover of `firma.dat` alone, and that one only
    // because its process has ended. The new `firma.historia` in the folder comes from the same
    // change.
    ASSERT_EQ(run({"firma", "--sprzedawca1", "Nowa"}).status, 0);
    EXPECT_EQ(entries("Admini"), (QStringList{"firma.dat", "firma.historia", "rachunek.dat"}));
    EXPECT_EQ(entries("Uslugi").filter(".tmp").size(), 2) << "the others stay";
}

// Runs the built program itself, since exit codes and the two output streams belong to the
// process. Help ends with 0, a command that fails with 1, and a call with no arguments with 2.
TEST(Program, ExitStatusAndPolishMessages)
{
    const auto run = [](const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral(RACHUNKI_PROGRAM), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::tuple{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                          QString::fromUtf8(p.readAllStandardError())};
    };
    const auto [helpStatus, help, helpErr] = run({"--help"});
    EXPECT_EQ(helpStatus, 0);
    EXPECT_TRUE(help.startsWith(u"Użycie: rachunki [--katalog KATALOG] POLECENIE [ARGUMENTY]")) << help.toStdString();
    const auto [badStatus, badOut, bad] = run({"--katalog", "/nie/ma/takiego", "lista"});
    EXPECT_EQ(badStatus, 1);
    EXPECT_EQ(bad, QStringLiteral("rachunki: Nie ma katalogu /nie/ma/takiego.\n"));
    EXPECT_EQ(std::get<0>(run({})), 2);
}

// The demo folder maker explains itself and never takes an option for the
// name of the folder to make.
TEST_F(Narzedzie, DemoFolderMakerHelpsAndRefusesOptions)
{
    const auto run = [&](const QStringList &args) {
        QProcess p;
        // The program starts inside the empty test folder, so a relative name, or an option
        // wrongly taken for one, would make a folder where `entries()` sees it.
        p.setWorkingDirectory(root());
        p.start(QStringLiteral(DEMO_DANE_PROGRAM), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    const auto [helpStatus, help] = run({"--help"});
    EXPECT_EQ(helpStatus, 0);
    EXPECT_TRUE(help.startsWith(u"Użycie: demo_dane KATALOG")) << help.toStdString();
    // An unknown option ends with 2 and is named; the check of the folder after it shows that no
    // `-V` was made.
    const auto [badStatus, bad] = run({"-V"});
    EXPECT_EQ(badStatus, 2);
    EXPECT_TRUE(bad.startsWith(u"demo_dane: nieznana opcja -V")) << bad.toStdString();
    EXPECT_TRUE(entries().isEmpty()) << "no folder named after an option";
    EXPECT_EQ(run({"dane"}).first, 0);
    EXPECT_TRUE(QFileInfo(path("dane/Admini")).isDir());
}

// Two imports into the same new list at once: one makes it, the other is
// told the list exists, never both "Zapisano" with one list lost.
TEST_F(ListyCsv, TwoImportsIntoOneNewListMakeItOnce)
{
    putFile(path("a.csv"), "Kod;Nabywca\n01;Anna\n");
    putFile(path("b.csv"), "Kod;Nabywca\n01;Bogdan\n");
    // How the two processes overlap differs from one start to the next, so one round proves
    // little. Each round uses a list name not used before, so neither process can find the file
    // already there when both begin.
    for (int runda = 1; runda <= 10; ++runda) {
        const QString lista = QStringLiteral("nowa%1.kli").arg(runda);
        QProcess a, b;
        a.start(QStringLiteral(RACHUNKI_PROGRAM), {"--katalog", root(), "klienci", "import", path("a.csv"), lista});
        b.start(QStringLiteral(RACHUNKI_PROGRAM), {"--katalog", root(), "klienci", "import", path("b.csv"), lista});
        ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
        const QString wynikA = QString::fromUtf8(a.readAllStandardOutput() + a.readAllStandardError());
        const QString wynikB = QString::fromUtf8(b.readAllStandardOutput() + b.readAllStandardError());
        // Each comparison counts as 0 or 1, so a sum of 1 means exactly one import succeeded. Both
        // succeeding would mean one list was lost, and both failing that neither made it.
        ASSERT_EQ((a.exitCode() == 0) + (b.exitCode() == 0), 1) << wynikA.toStdString() << wynikB.toStdString();
        const bool wygralA = a.exitCode() == 0;
        EXPECT_TRUE((wygralA ? wynikB : wynikA).contains(u"już istnieje"_s));
        const auto zapisana = CzytajListeKlientow(root() + u"/Uslugi/" + lista);
        // The list on disk must be that of the process which reported success: Anna for the first,
        // Bogdan for the second.
        EXPECT_EQ(zapisana->odbiorca1[0].text(), wygralA ? u"Anna"_s : u"Bogdan"_s) << runda;
    }
}

// Prices the suite's other modules would misread: they take "." as the only
// decimal mark and the digits a text begins with.
TEST_F(Narzedzie, SprawdzNamesPricesTheOtherModulesWouldMisread)
{
    zalozKatalogDanych(root(), {}, QDate::currentDate());
    writeRecordFile(path("Admini/firma.dat"), firmaZNazwa());
    auto lista = nowaListaUslug();
    // The first price is already in the form the modules read, an empty one is no price at all,
    // and -3 is read as it stands, so these three are passed over. The others would be read as 12,
    // 1 and 0.
    const char *ceny[] = {"12.50", "12,50", "1 250,00", "abc", "", "-3"};
    for (int i = 0; i < 6; ++i) {
        lista->nazwa[i].setText(u"Usługa"_s);
        lista->brutto[i].setText(QString::fromLatin1(ceny[i]));
    }
    writeRecordFile(path("Uslugi/uslugi.usl"), *lista);
    const auto w = run({"sprawdz"});
    EXPECT_EQ(w.status, 1);
    const QString plik = "Uslugi" + QString(QDir::separator()) + "uslugi.usl: ";
    // For the two prices that can be understood the report gives the form they will be saved in,
    // 12.50 and 1250.00. From `abc` no price can be worked out, so the advice is to type one in.
    EXPECT_EQ(w.out,
              plik
                  + u"pozycja 2: cena „12,50” – inne moduły odczytają 12; zapisz usługę w Kartotece, a cena "
                    u"zostanie zapisana jako 12.50\n"_s
                  + plik
                  + u"pozycja 3: cena „1 250,00” – inne moduły odczytają 1; zapisz usługę w Kartotece, a cena "
                    u"zostanie zapisana jako 1250.00\n"_s
                  + plik + u"pozycja 4: cena „abc” – inne moduły odczytają 0; wpisz cenę w Kartotece\n"_s
                  + u"Znaleziono 3 problemy.\n"_s);
}
