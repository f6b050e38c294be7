// An office with nothing else of the suite: from an empty home folder, through
// the first start from the menu and the Kartoteka, to a printed bill.

#include "gui/wybor_katalogu_danych.h"
#include "kartoteka/kartoteka.h"
#include "kartoteka/lista.h"
#include "rachunek/okno/rach.h"
#include "rachunek/okno/siatka_rachunku.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"

#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include "gui/siatka.h"
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

// A name that is not found ends only this function and is reported; the calling test runs on.
void type(QWidget *window, const char *name, const QString &text)
{
    auto *edit = window->findChild<QLineEdit *>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

// Picks the first entry of the list the window's pick list shows.
void pickFirst(Tfaktura_f &okno)
{
    auto *lista = okno.findChild<QListView *>(u"lista"_s);
    // The double click is not sent but its handler called, so the entry it works on has to be made
    // current first.
    lista->setCurrentIndex(lista->model()->index(0, 0));
    okno.listaDblClick();
}

// The height in points of the words of the page, from pdftotext -bbox.
std::map<QString, double> wordHeights(const QString &pdf)
{
    // Keyed by the word itself: one printed several times keeps the height of its last place on
    // the page.
    std::map<QString, double> heights;
    QXmlStreamReader xml(outputOf(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s}));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"word") {
            // Worked out before readElementText(), which moves the reader to the end of the
            // element, where the attributes are gone.
            const double h =
                xml.attributes().value(u"yMax"_s).toDouble() - xml.attributes().value(u"yMin"_s).toDouble();
            heights[xml.readElementText()] = h;
        }
    }
    return heights;
}

} // namespace

class PierwszyRachunek : public TempFolderTest
{};

TEST_F(PierwszyRachunek, FromAnEmptyHomeToAPrintedBill)
{
    makeFolder(u"dom"_s);
    // The current folder belongs to the whole process, so it is put back further down.
    const QString before = QDir::currentPath();
    ScriptedDialogs dialogs;
    // Kept in a file in the test's own folder, so the settings of the person running the test are
    // not touched.
    QSettings settings(path(u"ustawienia.conf"_s), QSettings::IniFormat);
    dialogs.dataFolderAnswers.push_back([](WyborKataloguDanych &w) { w.dane = {u"Kraków"_s, u"Anna Nowak"_s}; });
    const QString folder = katalogDanychZMenu(dialogs, settings, path(u"dom"_s), QDate::currentDate(), false);
    ASSERT_EQ(folder, path(u"dom/Rachunki"_s));
    ASSERT_TRUE(QDir::setCurrent(folder));

    {
        // The block closes the Kartoteka before the bill window opens, so seller, client and
        // service can pass between them only through the files.
        Tkartoteka_f kartoteka(dialogs, folder);
        type(&kartoteka, "sprzedawca1", u"Zakład Fryzjerski Anna Nowak"_s);
        type(&kartoteka, "sprzedawca2", u"ul. Długa 12"_s);
        type(&kartoteka, "nip_sprzedawcy", u"676-101-22-33"_s);
        kartoteka.zapiszSprzedawceClick();
        type(kartoteka.klienci(), "pole1", u"Jan Kowalski"_s);
        type(kartoteka.klienci(), "pole2", u"ul. Polna 3"_s);
        kartoteka.klienci()->dodajClick();
        type(kartoteka.uslugi(), "pole1", u"Strzyżenie damskie"_s);
        type(kartoteka.uslugi(), "pole3", u"usł."_s);
        type(kartoteka.uslugi(), "pole5", u"45,00"_s);
        kartoteka.uslugi()->dodajClick();
    }
    // The question about the folder is the only message so far; saving the seller and adding the
    // entries must be silent.
    ASSERT_EQ(dialogs.said, QStringList{u"Folder danych"_s}) << dialogs.said.join(u" | ").toStdString();

    Tfaktura_f okno(dialogs,
                    {QDate::currentDate(),
                     folder,
                     [] {},
                     [](const QString &, const QStringList &, const QString &) { return false; },
                     {}});
    okno.SpeedButton6Click();
    // In the order of use: the clients' list for the first pick, the services' list for the
    // second.
    dialogs.files = {folder + u"/Uslugi/klienci.kli"_s, folder + u"/Uslugi/uslugi.usl"_s};
    okno.SpeedButton5Click();
    pickFirst(okno);
    okno.SpeedButton13Click();
    pickFirst(okno);
    auto *tabela = okno.findChild<Siatka *>(u"tabela"_s);
    // The helpers turn a bill row and column into those of the grid; plain numbers would depend on
    // how the grid is laid out.
    tabela->model()->setData(tabela->model()->index(siatka::wierszSiatki(0), siatka::kolumnaSiatki(kolumna::ilosc)), u"2"_s);
    // The timer's handler is called directly, so the test does not wait for it to fire.
    okno.Timer2Timer();
    dialogs.answers = {true};
    okno.SpeedButton2Click();
    okno.Timer2Timer();
    // Set before the print button is pressed, since the path is read from here by the checks
    // below.
    dialogs.pdf = path(u"rachunek.pdf"_s);
    okno.SpeedButton20Click();
    EXPECT_EQ(dialogs.proposedPdf.section(u'/', -1), u"Rachunek_1_%1.pdf"_s.arg(QDate::currentDate().year()));
    // Put back before the remaining ASSERT checks, which could leave the test early.
    QDir::setCurrent(before);

    const QString text = outputOf(u"pdftotext"_s, {u"-layout"_s, dialogs.pdf, u"-"_s});
    // The total comes from the quantity 2 and the price 45,00: 90.00 PLN, in words
    // dziewięćdziesiąt złotych.
    for (const QString &expected :
         {u"Rachunek nr 1/%1"_s.arg(QDate::currentDate().year()), u"Miejscowość Kraków"_s,
          u"Zakład Fryzjerski Anna Nowak"_s, u"676-101-22-33"_s, u"Jan Kowalski"_s, u"ul. Polna 3"_s,
          u"Strzyżenie damskie"_s, u"90.00 PLN"_s, u"dziewięćdziesiąt złotych"_s, u"Anna Nowak"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The line end in the pattern matters: without it 10 or 12 pages would match as well.
    EXPECT_EQ(outputOf(u"pdfinfo"_s, {dialogs.pdf}).contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), true)
        << "one copy";

    // The base size is readable: the seller's and buyer's lines are at least
    // 6 points high, the smallest texts of the page too.
    const auto heights = wordHeights(dialogs.pdf);
    for (const char *word : {"Kowalski", "Fryzjerski", "Strzyżenie"}) {
        // at() throws for a word that is missing, so its presence is required first.
        ASSERT_TRUE(heights.count(QString::fromUtf8(word))) << word;
        EXPECT_GE(heights.at(QString::fromUtf8(word)), 6.0) << word;
    }
    // Starts above any height on a page. It cannot pass on an empty page, because three words were
    // required above.
    double smallest = 1000;
    for (const auto &[word, h] : heights)
        smallest = std::min(smallest, h);
    EXPECT_GE(smallest, 6.0);
}
