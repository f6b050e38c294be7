/*
 * Prints bills to PDF through the window's buttons and reads the files back with pdfinfo,
 * pdftotext and pdftoppm, so the checks are on real pages, words and colours. The fixture stores
 * the settings, one bill and the seller's data; a test changes these files where it needs to and
 * then opens the window with start(). The dialogs object plays the user: its answers and file
 * paths are set before a click, and what was said or proposed is read after it. The font file is
 * read again for a later printout, so it may also change while the window is open.
 */
#include "data/czcionka.h"
#include "data/parametry.h"
#include "druk/druk_qt.h"
#include "rachunek/okno/czcionki.h"
#include "tests/rachunek/okno_test.h"

#include <QAction>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

class DrukTest : public RachTest
{
protected:
    // The stored bill is consistent in itself: 2.00 × 150.00 = 300.00. Two copies are asked for in
    // the settings, which the page counts below rely on. No font file is written here, so a test
    // without writeFont() prints with no font settings.
    void SetUp() override
    {
        RachTest::SetUp();
        makeFolder(QStringLiteral("FONT"));
        TRachunekParam p{};
        p.kopie.setText(QStringLiteral("2"));
        writeRecordFile(path("Admini/rachunek.dat"), p);
        TDokument d = bill(QStringLiteral("15"), QStringLiteral("2009"), QStringLiteral("Pracownia Krawiecka Igiełka"));
        // The first index of tabela is the column and the second the row: 0 is the name, 3 the
        // quantity, 4 the price and 5 the line total. The numbers are padded on the left as the
        // stored bill has them.
        d.tabela[0][0].setText(QStringLiteral("Szycie zasłon"));
        d.tabela[3][0].setText(QStringLiteral("   2.00"));
        d.tabela[4][0].setText(QStringLiteral("  150.00"));
        d.tabela[5][0].setText(QStringLiteral("   300.00"));
        writeRegister({startOfPadRecord(dzien), d});
        TFirma f{};
        f.sprzedawca1.setText(QStringLiteral("Pracownia Krawiecka"));
        writeRecordFile(path("Admini/firma.dat"), f);
    }
    // The style written is bold whatever the arguments. The colour has red in its lowest byte and
    // blue in its third: 0x0000ff is red and 0x800000 is navy, QColor(0, 0, 128). Printing takes
    // font_kelvas.dat, while the font dialog of Tfont_f works on 44.abc, which is why the file
    // name can be given.
    void writeFont(const QString &name, int size, qint32 kolor = 0, const char *file = "font_kelvas.dat")
    {
        TCzcionka f{};
        f.czcionka.setText(name);
        f.rozmiar = size;
        f.kolor = kolor;
        f.styl = TCzcionka::Pogrubiona;
        writeRecordFile(path(QStringLiteral("FONT/") + QLatin1String(file)), f);
    }
};

TEST_F(DrukTest, PrintsEveryCopyToThePdfChosen)
{
    writeFont(QStringLiteral("Arial"), 8);
    start();
    dialogs.pdf = path("rachunek.pdf");
    okno->SpeedButton20Click();
    EXPECT_EQ(dialogs.said, QStringList{"Drukuj"});

    // The line end after the 2 belongs to the pattern; without it 20 pages would match as well.
    EXPECT_TRUE(outputOf("pdfinfo", {dialogs.pdf}).contains(QRegularExpression("Pages:\\s+2\\n")));
    const QString text = outputOf("pdftotext", {"-layout", dialogs.pdf, "-"});
    for (const char *expected : {"Rachunek nr 15/2009", "Pracownia Krawiecka Igiełka", "Szycie zasłon", "Do zapłaty :",
                                 "300.00 PLN", "Słownie :", "trzysta", "złotych", "Podpis osoby uprawnionej"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The heading is on the page once, so two of them mean that both copies are in the one file.
    EXPECT_EQ(text.count(QStringLiteral("Rachunek nr 15/2009")), 2);
    // Printing has read the font file: the window now holds its typeface and size.
    EXPECT_EQ(okno->font_f().kroj(), QStringLiteral("Arial"));
    EXPECT_EQ(okno->font_f().rozmiar(), 8);
}

// The two changes below are not saved. The one in the header reaches the printout, the one in the
// table does not: 5 is typed as the quantity, yet the stored 2.00 is printed.
TEST_F(DrukTest, HeaderFromTheWindowTableFromTheStoredBill)
{
    start();
    setCell(kolumna::ilosc, 1, QStringLiteral("5"));
    w<QLineEdit>("odbiorca1")->setText(QStringLiteral("Zmieniony nabywca"));
    const DaneWydruku d = okno->daneWydruku();
    EXPECT_EQ(d.naglowek.odbiorca1, QStringLiteral("Zmieniony nabywca"));
    EXPECT_EQ(d.dokument.tabela[3][0].text(), QStringLiteral("   2.00"));
    EXPECT_EQ(d.naglowek.numerator, QStringLiteral("15"));
}

TEST_F(DrukTest, NothingIsPrintedWithoutCopiesAndADamagedFontFilePrintsAtTheDefault)
{
    // Replaces the settings of SetUp() with an empty record, so the number of copies is blank. It
    // has to be written before start().
    writeRecordFile(path("Admini/rachunek.dat"), TRachunekParam{});
    start();
    dialogs.pdf = path("zero.pdf");
    okno->SpeedButton20Click();
    EXPECT_EQ(dialogs.said, QStringList{"Drukuj"}) << "the dialog is shown all the same";
    EXPECT_FALSE(QFile::exists(dialogs.pdf));

    // Only a few bytes, where a font record takes 76.
    putFile(path("FONT/font_kelvas.dat"), "krótki");
    // The window goes first. SetUp() then writes the settings with two copies again, and the
    // window opened after it works with those; otherwise nothing would be printed here either and
    // the damaged font would not be put to the test.
    okno.reset();
    SetUp();
    start();
    dialogs.said.clear();
    dialogs.pdf = path("uszkodzony.pdf");
    okno->SpeedButton20Click();
    EXPECT_EQ(dialogs.said, QStringList{"Drukuj"}) << "a font file that cannot be read prints at the default size";
    EXPECT_TRUE(QFile::exists(dialogs.pdf));

    dialogs.said.clear();
    // An empty path stands for a print dialog that was cancelled.
    dialogs.pdf.clear();
    okno->SpeedButton20Click();
    EXPECT_EQ(dialogs.said, QStringList{"Drukuj"}) << "cancelled: the font file is not even read";
}

TEST_F(DrukTest, FontSettingsReadAndWritten)
{
    start();
    Tfont_f &fonts = okno->font_f();
    // No font file has been written yet, so these are the values the object has before any read
    // succeeds: no typeface, size 0, colour 0.
    EXPECT_EQ(fonts.kroj(), QString());
    EXPECT_EQ(fonts.rozmiar(), 0);
    EXPECT_EQ(qint32(fonts.czcionka().kolor), 0);

    fonts.CzytajFonty(QStringLiteral("font_kelvas.dat")); // missing: nothing changes
    EXPECT_EQ(fonts.kroj(), QString());

    writeFont(QStringLiteral("Arial"), 10, 0x800000);
    fonts.CzytajFonty(QStringLiteral("font_kelvas.dat"));
    EXPECT_EQ(fonts.kroj(), QStringLiteral("Arial"));
    EXPECT_EQ(fonts.rozmiar(), 10);
    EXPECT_EQ(qint32(fonts.czcionka().kolor), 0x800000);
    EXPECT_EQ(fonts.czcionka().styl, TCzcionka::Pogrubiona);

    QFile::remove(path("FONT/font_kelvas.dat"));
    fonts.CzytajFonty(QStringLiteral("font_kelvas.dat"));
    EXPECT_EQ(fonts.kroj(), QStringLiteral("Arial")) << "the values of the last read stay";

    // The writer: cancelled leaves the file alone; confirmed writes 76 bytes.
    writeFont(QStringLiteral("Tahoma"), 9, 0x0000ff, "44.abc");
    const QByteArray before = fileBytes(path("FONT/44.abc"));
    // fontChosen has not been set, so the dialog ends as cancelled. It was still opened with the
    // values of 44.abc, as the preset checks show.
    fonts.Button1Click();
    EXPECT_EQ(fileBytes(path("FONT/44.abc")), before);
    EXPECT_EQ(dialogs.presetFont.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(dialogs.presetFont.pointSize(), 9);
    EXPECT_TRUE(dialogs.presetFont.bold());
    EXPECT_EQ(dialogs.presetColor, QColor(255, 0, 0));

    dialogs.fontChosen = true;
    // The name is longer than the field for it: of the 70 letters 60 are kept, in the file and in
    // the window alike.
    dialogs.font = QFont(QString(70, u'F'), 12);
    // This font is underlined and not bold, so the stored style changes from bold to underlined
    // alone; the old style is not added to.
    dialogs.font.setUnderline(true);
    dialogs.color = QColor(0, 0, 128);
    fonts.Button1Click();
    const QByteArray written = fileBytes(path("FONT/44.abc"));
    ASSERT_EQ(written.size(), 76);
    TCzcionka f{};
    readRecordFile(path("FONT/44.abc"), f);
    EXPECT_EQ(f.czcionka.text(), QString(60, u'F'));
    EXPECT_EQ(f.rozmiar, 12);
    EXPECT_EQ(qint32(f.kolor), 0x800000);
    EXPECT_EQ(f.styl, TCzcionka::Podkreslona);
    EXPECT_EQ(fonts.kroj(), QString(60, u'F'));
}

// Another workstation changes the colour while this one's font dialog is
// open; saving a new size keeps that colour.
TEST_F(DrukTest, FontDialogWritesOnlyWhatTheUserChanged)
{
    start();
    writeFont(QStringLiteral("Tahoma"), 9, 0x0000ff, "44.abc");
    // Runs between the opening of the dialog and its answer. The file's colour goes from red,
    // 0x0000ff, to green, 0x00ff00, while the dialog still holds red.
    dialogs.whileFontDialogOpen = [&] {
        changeRecordFile<TCzcionka>(path("FONT/44.abc"), [](TCzcionka &c) { c.kolor = 0x00ff00; });
    };
    dialogs.fontChosen = true;
    // Typeface, bold and red are the same as those the dialog was opened with, so only the size, 9
    // to 14, counts as the user's change. Without setBold() the style would differ too and be
    // written.
    dialogs.font = QFont(QStringLiteral("Tahoma"), 14);
    dialogs.font.setBold(true);
    dialogs.color = QColor(255, 0, 0);
    okno->font_f().Button1Click();

    TCzcionka f{};
    readRecordFile(path("FONT/44.abc"), f);
    EXPECT_EQ(f.rozmiar, 14);
    EXPECT_EQ(qint32(f.kolor), 0x00ff00);
    EXPECT_EQ(f.czcionka.text(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.styl, TCzcionka::Pogrubiona);
    EXPECT_EQ(qint32(okno->font_f().czcionka().kolor), 0x00ff00) << "the window holds what was written";
}

// With size 0 (no font settings, or a file saying 0) the base texts print at
// the typeface's default size, readable, not one pixel high.
TEST_F(DrukTest, SizeZeroPrintsAtTheDefaultSize)
{
    writeFont(QStringLiteral("Liberation Sans"), 0);
    start();
    dialogs.pdf = path("rachunek.pdf");
    okno->SpeedButton20Click();
    // With -bbox pdftotext gives the box of each word in points. Only the first page is asked for.
    const QString boxes = outputOf("pdftotext", {"-bbox", "-f", "1", "-l", "1", dialogs.pdf, "-"});
    // Captures the top and bottom edge of one base text; their difference is the height of its
    // line.
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">Miejscowość</word>"));
    const auto m = word.match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.left(2000).toStdString();
    const double height = m.captured(2).toDouble() - m.captured(1).toDouble();
    // The range is wide because the default size depends on the typeface. Text one pixel high
    // would be a small fraction of a point at the printer's resolution and fail the lower limit.
    EXPECT_GT(height, 6.0) << "points";
    EXPECT_LT(height, 20.0) << "points";
}

// The print dialog's copy count is not taken: every copy is a job of one.
TEST(PrinterSurfaceTest, EveryJobIsOneCopy)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("a.pdf")));
    // If this 3 were kept, a bill set to two copies would come out six times, as the copies are
    // separate jobs already.
    printer.setCopyCount(3);
    PrinterSurface surface(printer);
    surface.rozpocznijZadanie();
    EXPECT_EQ(printer.copyCount(), 1);
    surface.zakonczZadanie();
}

// Printing in navy and then in black: the second run is black from its first
// line, although the printer object is the same.
TEST_F(DrukTest, ColourOfOneRunDoesNotLeakIntoTheNext)
{
    // Renders the first page at 50 dots per inch and counts the navy pixels in its top 45 rows,
    // that is 0.9 inch. A pixel counts when its blue is more than 60 above both red and green:
    // navy (0, 0, 128) does, while black, white and the greys of smoothed edges have equal
    // channels and do not.
    const auto navyInTopLines = [&](const char *pdf) {
        const QString png = path(QString::fromLatin1(pdf));
        // The last argument is the output name without its ending, so the picture of granatowy.pdf
        // is granatowy.pdf.png.
        outputOf("pdftoppm", {"-r", "50", "-png", "-singlefile", "-f", "1", "-l", "1", png, png});
        const QImage page(png + u".png");
        int navy = 0;
        for (int y = 0; y < std::min(45, page.height()); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                navy += c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
            }
        }
        return navy;
    };
    writeFont(QStringLiteral("Liberation Sans"), 10, 0x800000);
    start();
    dialogs.pdf = path("granatowy.pdf");
    okno->SpeedButton20Click();
    // The window stays open and only the file changes. This is what makes the second run use the
    // same printer object, which a new window would hide.
    writeFont(QStringLiteral("Liberation Sans"), 10, 0);
    dialogs.pdf = path("czarny.pdf");
    okno->SpeedButton20Click();
    EXPECT_GT(navyInTopLines("granatowy.pdf"), 20);
    EXPECT_EQ(navyInTopLines("czarny.pdf"), 0);
}

// Printed to a file, a bill is proposed a name of its own in the documents
// folder, never one file overwritten by every bill.
TEST_F(DrukTest, PrintToFileIsProposedTheBillsOwnName)
{
    // The folder is taken from the function itself, with any bill's number, so the test does not
    // depend on where documents are kept on the machine.
    const QString dokumenty = QFileInfo(plikWydrukuRachunku(u"1"_s, QString(), false)).path();
    EXPECT_TRUE(QFileInfo(dokumenty).isDir()) << dokumenty.toStdString();
    // The cases cover how a name is made: "K/2026" becomes K_2026, "a:b c?" becomes a_b_c_, the
    // space before " 3" is dropped, and an empty rozszerzenie leaves no underscore behind the
    // number.
    struct Case
    {
        QString numerator, rozszerzenie;
        bool korekta;
        QString name;
    } cases[] = {
        {u"12"_s, u"2026"_s, false, u"Rachunek_12_2026.pdf"_s},
        {u"1"_s, u"K/2026"_s, true, u"Korekta_1_K_2026.pdf"_s},
        {u"7"_s, QString(), false, u"Rachunek_7.pdf"_s},
        {u" 3"_s, u"a:b c?"_s, false, u"Rachunek_3_a_b_c_.pdf"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plikWydrukuRachunku(c.numerator, c.rozszerzenie, c.korekta), QDir(dokumenty).filePath(c.name));

    start();
    // No path is set in dialogs.pdf, so nothing is printed; only the proposed name matters here.
    okno->SpeedButton20Click();
    EXPECT_EQ(dialogs.proposedPdf, QDir(dokumenty).filePath(u"Rachunek_15_2009.pdf"_s));
    w<QLineEdit>("numerator")->setText(u"16"_s);
    okno->SpeedButton20Click();
    EXPECT_EQ(dialogs.proposedPdf, QDir(dokumenty).filePath(u"Rachunek_16_2009.pdf"_s))
        << "the printer is kept, the name follows";
}

// On the menu of "Drukuj": a duplicate of the stored bill (its number, date
// and amounts, whatever the window shows now) with "DUPLIKAT" and the day it
// is issued, one copy; and a preview of the copies "Drukuj" would print.
TEST_F(DrukTest, DuplicateAndPreviewFromTheMenuOfDrukuj)
{
    writeFont(QStringLiteral("Liberation Sans"), 10);
    start();
    // The entries are used by their position below, so their order is checked first: 0 is the
    // preview, 1 the duplicate and 2 the e-mail.
    const QList<QAction *> menu = w<QPushButton>("SpeedButton20")->actions();
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[0]->text(), u"Podgląd wydruku…"_s);
    EXPECT_EQ(menu[1]->text(), u"Drukuj duplikat…"_s);
    EXPECT_EQ(menu[2]->text(), u"Wyślij e-mailem…"_s);

    // Changed in the window and not saved. This name tells the two sources apart: it must be
    // missing from the duplicate and present in the preview and the attachment.
    w<QLineEdit>("odbiorca1")->setText(u"Zmieniony nabywca"_s);
    dialogs.pdf = path("duplikat.pdf");
    menu[1]->trigger();
    EXPECT_EQ(dialogs.said, QStringList{"Drukuj"});
    EXPECT_TRUE(dialogs.proposedPdf.endsWith(u"/Rachunek_15_2009_duplikat.pdf"_s)) << dialogs.proposedPdf.toStdString();
    // One page, although the settings ask for two copies; the preview further down has both.
    EXPECT_TRUE(outputOf("pdfinfo", {dialogs.pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QString text = outputOf("pdftotext", {"-layout", dialogs.pdf, "-"});
    for (const QString &expected :
         QStringList{u"DUPLIKAT"_s, u"Data wystawienia duplikatu: "_s + dzien.toString(Qt::ISODate),
                     u"Rachunek nr 15/2009"_s, u"Pracownia Krawiecka Igiełka"_s, u"300.00 PLN"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"Zmieniony nabywca"_s));

    dialogs.said.clear();
    dialogs.previewPdf = path("podglad.pdf");
    menu[0]->trigger();
    EXPECT_EQ(dialogs.said, QStringList{"Podgląd"});
    EXPECT_TRUE(outputOf("pdfinfo", {dialogs.previewPdf}).contains(QRegularExpression("Pages:\\s+2\\n")));
    const QString podglad = outputOf("pdftotext", {"-layout", dialogs.previewPdf, "-"});
    EXPECT_TRUE(podglad.contains(u"Zmieniony nabywca"_s)) << "the preview shows what Drukuj prints";
    EXPECT_FALSE(podglad.contains(u"DUPLIKAT"_s));

    // By e-mail: the page Drukuj prints, as a PDF attached in the mail program.
    const StandInMail poczta;
    dialogs.said.clear();
    menu[2]->trigger();
    EXPECT_EQ(dialogs.said, QStringList());
    const QStringList wywolanie = poczta.call();
    // Of the four strings, the one at 1 is the path of the attached PDF and the one at 3 the
    // bill's title.
    ASSERT_EQ(wywolanie.size(), 4) << wywolanie.join(u'|').toStdString();
    EXPECT_EQ(wywolanie[3], u"Rachunek nr 15/2009"_s);
    EXPECT_EQ(QFileInfo(wywolanie[1]).fileName(), u"Rachunek_15_2009.pdf"_s);
    EXPECT_TRUE(outputOf("pdftotext", {wywolanie[1], "-"}).contains(u"Zmieniony nabywca"_s));
}

// A bill without the seller's name lacks what the law asks of it: the first
// printout of a start says so and where to fill it in, offering to open the
// Kartoteka where it is installed (then nothing is printed); the seller's
// data are read afresh before every printout.
TEST_F(DrukTest, ASellerlessBillIsSaidOncePerStartBeforePrinting)
{
    // An empty record in place of the seller that SetUp() stored.
    writeRecordFile(path("Admini/firma.dat"), TFirma{});
    const QString brak =
        u"Brak danych sprzedawcy: rachunek zostanie wydrukowany bez nazwy i adresu sprzedawcy, a powinien "
        u"je zawierać. Uzupełnij je w programie Kartoteka (zakładka „Sprzedawca”) albo poleceniem "
        u"„rachunki firma”."_s;
    start();
    dialogs.pdf = path("bez.pdf");
    okno->SpeedButton20Click();
    okno->SpeedButton20Click();
    // Two printouts but one message: it comes before the first print dialog and not before the
    // second.
    EXPECT_EQ(dialogs.said, (QStringList{u"Informacja: "_s + brak, u"Drukuj"_s, u"Drukuj"_s}));

    // A path here stands for an installed Kartoteka, which turns the message into a question. The
    // window is made anew because the notice is given once per start and the old window has
    // already given it.
    kartoteka = u"/bin/true"_s;
    okno.reset();
    start();
    dialogs.said.clear();
    // "Yes" opens the program. No "Drukuj" follows among the things said, so the printout was
    // given up.
    dialogs.answers = {true};
    okno->SpeedButton20Click();
    EXPECT_EQ(
        dialogs.said,
        QStringList{u"Pytanie: "_s + brak + u"\n\nOtworzyć teraz Kartotekę? (Nie: drukuj bez danych sprzedawcy)"_s});
    EXPECT_EQ(uruchomione, QStringList{kartoteka});

    // Filled in meanwhile: printed with it, nothing asked again.
    TFirma f{};
    // The same window stays open, so the name can reach the page only if firma.dat is read again
    // at the printout.
    f.sprzedawca1.setText(u"Zakład Szwalniczy Nowak"_s);
    writeRecordFile(path("Admini/firma.dat"), f);
    dialogs.said.clear();
    dialogs.pdf = path("z.pdf");
    okno->SpeedButton20Click();
    EXPECT_EQ(dialogs.said, QStringList{u"Drukuj"_s});
    EXPECT_TRUE(outputOf("pdftotext", {"-layout", dialogs.pdf, "-"}).contains(u"Zakład Szwalniczy Nowak"_s));
}
