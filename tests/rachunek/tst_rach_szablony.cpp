/*
 * Follows a bill template through saving, inserting and deleting, and then through the failures of
 * each. The window's fields are filled, the button handlers are called with queued file names and
 * answers, and the result is checked in the file's bytes, the widgets and the transcript. Answers
 * must be queued before SpeedButton23, which asks before it deletes.
 */
#include "tests/rachunek/okno_test.h"

class SzablonyTest : public RachTest
{
protected:
    void SetUp() override
    {
        RachTest::SetUp();
        // Templates are kept in this folder; saving into a folder that does not exist is a failure
        // tested below.
        makeFolder(QStringLiteral("Szablony"));
    }
};

TEST_F(SzablonyTest, SavedInsertedAndDeleted)
{
    start();
    // Longer than the 80 characters the file has room for, so both the cut in the file and the
    // shortened text read back can be checked.
    w<QLineEdit>("odbiorca1")->setText(QString(95, u'k'));
    w<QLineEdit>("odbiorca2")->setText(QStringLiteral("ul. Długa 1"));
    w<QComboBox>("forma_zaplaty")->setEditText(QStringLiteral("Przelew"));
    w<QLineEdit>("data_wystawienia")->setText(QStringLiteral("2009-02-01"));
    setCell(kolumna::nazwa, 1, QStringLiteral("Sprzątanie biura"));
    setCell(kolumna::brutto, 1, QStringLiteral("  400.00"));

    const QString szablon = path("Szablony/biuro.sza");
    dialogs.files = {szablon};
    okno->SpeedButton21Click();
    EXPECT_EQ(dialogs.said,
              (QStringList{"Zapisz: Szablon dokumentów (*.sza) w " + path("Szablony"),
                           "Informacja: Szablon został zapisany."}));
    const QByteArray bytes = fileBytes(szablon);
    ASSERT_EQ(bytes.size(), 3251);
    // The byte in front of the text holds its length. It is read as unsigned because char may be
    // signed.
    EXPECT_EQ(static_cast<unsigned char>(bytes[84]), 80) << "a 95-character buyer line is cut to 80";
    // A length byte of 1 and then the letter F; an octal escape takes at most three digits, so F
    // is a character of its own.
    EXPECT_EQ(bytes.mid(3218, 2), "\001F");

    // A new bill is started first, so the values checked below must come from the template and not
    // from what was typed before.
    okno->SpeedButton6Click();
    w<QLineEdit>("data_uslugi")->setText(QStringLiteral("2009-03-01"));
    // Remembered before inserting, to show that the template does not replace the new bill's
    // number.
    const QString numer = text("numerator");
    dialogs.files = {szablon};
    dialogs.said.clear();
    okno->SpeedButton22Click();
    EXPECT_EQ(dialogs.said, QStringList{"Otwórz: Szablony dokumentów (*.sza) w " + path("Szablony")});
    EXPECT_EQ(text("odbiorca1"), QString(80, u'k'));
    EXPECT_EQ(text("odbiorca2"), QStringLiteral("ul. Długa 1"));
    EXPECT_EQ(text("forma_zaplaty"), QStringLiteral("Przelew"));
    EXPECT_EQ(text("data_wystawienia"), QStringLiteral("2009-02-01"));
    EXPECT_EQ(cell(kolumna::nazwa, 1)->text(), QStringLiteral("Sprzątanie biura"));
    EXPECT_EQ(cell(kolumna::nazwa, 2)->text(), QString());
    EXPECT_EQ(text("numerator"), numer) << "number, extension and service date stay";
    EXPECT_EQ(text("data_uslugi"), QStringLiteral("2009-03-01"));
    EXPECT_EQ(text("Label22"), QStringLiteral("Edycja nowego rachunku"));
    okno->Timer2Timer();
    EXPECT_TRUE(shown("SpeedButton21")) << "no correction: templates are offered";

    dialogs.said.clear();
    dialogs.files = {szablon};
    // Answering no must keep the file and add no notice after the question.
    dialogs.answers = {false};
    okno->SpeedButton23Click();
    EXPECT_TRUE(QFile::exists(szablon));
    EXPECT_EQ(dialogs.said.size(), 2) << "the dialog and the question, nothing more";

    dialogs.files = {szablon};
    dialogs.answers = {true};
    okno->SpeedButton23Click();
    EXPECT_FALSE(QFile::exists(szablon));
    EXPECT_EQ(dialogs.said.last(), QStringLiteral("Informacja: Szablon został usunięty."));
    EXPECT_EQ(QDir::currentPath(), QDir(root()).canonicalPath());
}

TEST_F(SzablonyTest, FailuresAreToldAndChangeNothing)
{
    start();
    // The question is answered yes, but there is no such file, so the error has to take the place
    // of the success notice.
    dialogs.files = {path("Szablony/brak.sza")};
    dialogs.answers = {true};
    okno->SpeedButton23Click();
    EXPECT_EQ(dialogs.said.last(), errorAbout("File not found.", path("Szablony/brak.sza"))) << "no \"Szablon został usunięty.\"";

    putFile(path("Szablony/krotki.sza"), "za krótki");
    // The marker shows that a template which cannot be read in full changes nothing in the bill.
    w<QLineEdit>("odbiorca1")->setText(QStringLiteral("bez zmian"));
    dialogs.files = {path("Szablony/krotki.sza")};
    okno->SpeedButton22Click();
    EXPECT_EQ(dialogs.said.last(), errorAbout("Read beyond end of file.", path("Szablony/krotki.sza")));
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("bez zmian"));

    // The folder Brak is never created, so the template file cannot be made there.
    dialogs.files = {path("Brak/x.sza")};
    okno->SpeedButton21Click();
    EXPECT_EQ(dialogs.said.last(), errorAbout("Invalid filename.", path("Brak/x.sza")));
}
