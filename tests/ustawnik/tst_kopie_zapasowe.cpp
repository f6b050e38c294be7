// "Kopie zapasowe…" of the control panel: the daily backups listed newest
// first with their bills and size, and one restored after asking, by the
// command-line tool, into a new folder beside the data folder; and
// "Ewidencja przychodów…", which the tool saves too.

#include "data/kopie_codzienne.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"
#include "ustawnik/ewidencja_przychodow.h"
#include "ustawnik/kopie_zapasowe.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>

using namespace Qt::Literals::StringLiterals;

class KopieZapasoweTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("dom")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("ustawienia")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("ustawienia"));
        ASSERT_EQ(rachunki({"zaloz", dane()}), 0);
        ASSERT_EQ(rachunki({"--katalog", dane(), "kopia", "--automatyczna"}), 0);
        const std::vector<kopie::Archiwum> dzis = kopie::archiwa(kopie::katalog(dane()));
        ASSERT_EQ(dzis.size(), 1u);
        // An older one, of a register of seven bills.
        const QString starsza = QFileInfo(dzis[0].plik).path() + u"/kopia-rachunki-2026-11-30-180000.tar.gz"_s;
        ASSERT_TRUE(QFile::copy(dzis[0].plik, starsza));
        kopie::zapiszOpis(starsza, 7);
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    QString dane() const { return path("biuro/dane"); }
    static int rachunki(const QStringList &argumenty)
    {
        return QProcess::execute(QStringLiteral(RACHUNKI_PROGRAM), argumenty);
    }

    ScriptedDialogs dialogs;
};

TEST_F(KopieZapasoweTest, TheBackupsAreListedNewestFirstAndOneIsRestoredAfterAsking)
{
    KopieZapasowe okno(dialogs, dane(), QStringLiteral(RACHUNKI_PROGRAM));
    auto *lista = okno.findChild<QTableWidget *>(u"lista"_s);
    ASSERT_EQ(lista->rowCount(), 2);
    EXPECT_TRUE(lista->item(0, 0)->text().startsWith(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(lista->item(0, 1)->text(), u"0"_s) << "a new folder has no bills";
    EXPECT_EQ(lista->item(1, 0)->text(), u"2026-11-30 18:00"_s);
    EXPECT_EQ(lista->item(1, 1)->text(), u"7"_s);
    EXPECT_FALSE(lista->item(1, 2)->text().isEmpty());

    // Asked, and refused: nothing restored.
    lista->selectRow(1);
    dialogs.answers = {false};
    okno.odtworzWybrana();
    const QString cel = path("biuro/dane-kopia-2026-11-30-1800");
    EXPECT_FALSE(QFileInfo::exists(cel));

    dialogs.answers = {true};
    dialogs.said.clear();
    okno.odtworzWybrana();
    ASSERT_EQ(dialogs.said.size(), 2) << dialogs.said.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.said[0].contains(u"Odtworzyć kopię z 2026-11-30 18:00 do nowego katalogu"_s));
    EXPECT_TRUE(dialogs.said[1].startsWith(u"Informacja: Odtworzono kopię w"_s)) << dialogs.said[1].toStdString();
    EXPECT_TRUE(QFileInfo::exists(cel + u"/Admini/rachunek.dat"_s) || QFileInfo::exists(cel + u"/ADMINI/rachunek.dat"_s));

    // Once more into the same place: the tool's check refuses, and says so.
    dialogs.answers = {true};
    dialogs.said.clear();
    okno.odtworzWybrana();
    ASSERT_EQ(dialogs.said.size(), 2);
    EXPECT_TRUE(dialogs.said[1].startsWith(u"Błąd: rachunki: Katalog"_s)) << dialogs.said[1].toStdString();
}

TEST_F(KopieZapasoweTest, WithoutTheToolNothingIsOfferedToRestore)
{
    KopieZapasowe okno(dialogs, dane(), QString());
    EXPECT_FALSE(okno.findChild<QPushButton *>(u"odtworz"_s)->isEnabled());
}

// "Ewidencja przychodów…": the month just ended offered, the file asked for,
// the record saved there by the tool and what it said shown; a refusal of the
// tool shown as an error, nothing saved.
TEST_F(KopieZapasoweTest, TheIncomeRecordIsSavedWhereThePersonChooses)
{
    ASSERT_EQ(rachunki({"--katalog", dane(), "stawki", "--domyslna", "8,5"}), 0);
    EwidencjaPrzychodow okno(dialogs, dane(), QStringLiteral(RACHUNKI_PROGRAM), QDate(2027, 1, 10));
    EXPECT_EQ(okno.findChild<QSpinBox *>(u"rok"_s)->value(), 2026);
    EXPECT_EQ(okno.findChild<QComboBox *>(u"miesiac"_s)->currentText(), u"grudzień"_s);

    okno.findChild<QRadioButton *>(u"csv"_s)->setChecked(true);
    dialogs.files = {path("grudzien.csv")};
    okno.zapiszClick();
    EXPECT_EQ(dialogs.proposed, u"ewidencja_przychodow_2026-12.csv"_s);
    EXPECT_TRUE(dialogs.said.last().startsWith(u"Informacja: Zapisano ewidencję przychodów od 2026-12-01 do 2026-12-31"_s))
        << dialogs.said.last().toStdString();
    EXPECT_TRUE(fileBytes(path("grudzien.csv")).contains("Razem"));

    // Without the taxpayer's data the tool refuses the JPK file.
    okno.findChild<QRadioButton *>(u"jpk"_s)->setChecked(true);
    dialogs.files = {path("jpk.xml")};
    okno.zapiszClick();
    EXPECT_EQ(dialogs.proposed, u"JPK_EWP_2026-12.xml"_s);
    EXPECT_TRUE(dialogs.said.last().startsWith(u"Błąd: rachunki: "_s)) << dialogs.said.last().toStdString();
    EXPECT_FALSE(QFile::exists(path("jpk.xml")));
}
