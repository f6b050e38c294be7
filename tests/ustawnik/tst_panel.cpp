/*
 * Drives the control panel window in a temporary data folder and compares what it shows with the
 * bytes it leaves in Admini. A test calls start(), which builds the panel on that folder, then
 * types with typeOver() and calls the button slots directly, as a click would. Results are read
 * back from disk with parametry(), readRecordFile() or fileBytes(), so a save is judged by the
 * file and not by the panel's own memory. Messages and questions go to the scripted dialogs, which
 * record what was said and give the prepared answers.
 */
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/siec.h"
#include "rachunek/okno/rach.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"
#include "tests/typing.h"
#include "ustawnik/panel.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

class PanelTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        makeFolder(QStringLiteral("Admini"));
        QDir::setCurrent(root());
    }
    void TearDown() override { QDir::setCurrent(m_before); }

    // Builds the panel over whatever SetUp() and the test have put in the folder. Files a test
    // wants the panel to find must be written before this call; the helpers below use the panel
    // and need it made first.
    Tpanel_f &start()
    {
        panel = std::make_unique<Tpanel_f>(dialogs, root(), [this] { ++zakonczenia; });
        return *panel;
    }
    QLineEdit *edit(const char *name) const { return panel->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Asks for visibility relative to the panel, because most tests never show the window and
    // isVisible() would then be false for a child that is open.
    bool shown(const char *name) const
    {
        return panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(panel.get());
    }
    // Reads the parameters afresh from disk on each call, into a zeroed record.
    TRachunekParam parametry() const
    {
        TRachunekParam p{};
        readRecordFile(path("Admini/rachunek.dat"), p);
        return p;
    }

    // Initialised when the fixture is constructed, so it holds the directory from before SetUp()
    // changes it.
    const QString m_before = QDir::currentPath();
    // Declared before the panel, which uses it, so that it is destroyed after the panel.
    ScriptedDialogs dialogs;
    std::unique_ptr<Tpanel_f> panel;
    // Counts calls of the callback given to the panel, which is how a test sees that the end of
    // work was confirmed.
    int zakonczenia = 0;
};

TEST_F(PanelTest, FirstStartCreatesThePointerAndTwoZeroFilesOnly)
{
    start();
    EXPECT_TRUE(dialogs.said.isEmpty());
    EXPECT_EQ(entries(), QStringList{"Admini"});
    EXPECT_EQ(entries(QStringLiteral("Admini")), (QStringList{"info.dat", "rachunek.dat", "siec.dat"}));
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), QByteArray(272, '\0'));
    EXPECT_EQ(fileBytes(path("Admini/info.dat")), QByteArray(66, '\0'));
    EXPECT_EQ(fileBytes(path("Admini/siec.dat"))[0], 1);
    for (QLineEdit *e : panel->findChildren<QLineEdit *>())
        EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();

    // Saving with no field touched must leave all 272 bytes zero, not turn empty fields into some
    // other filling.
    panel->SpeedButton13Click();
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), QByteArray(272, '\0')) << "saved without typing";
}

TEST_F(PanelTest, CommandButtonsShowTheirPictures)
{
    start();
    // The right-to-left layout puts the picture after the caption.
    for (const char *name : {"SpeedButton2", "SpeedButton4", "SpeedButton1"}) {
        const auto *button = panel->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(button->icon().pixmap(16, 16).isNull()) << name;
        EXPECT_EQ(button->layoutDirection(), Qt::RightToLeft) << name;
    }
}

TEST_F(PanelTest, SavedFieldsAreCutToTheirWidths)
{
    start();
    panel->SpeedButton2Click();
    EXPECT_TRUE(shown("Panel5"));
    EXPECT_EQ(panel->findChild<QWidget *>("Panel5")->geometry(), QRect(22, 18, 657, 601));
    EXPECT_FALSE(panel->findChild<QWidget *>("SpeedButton1")->isEnabled());
    // Forty-five letters are typed and forty come back. The letter ś takes two bytes in UTF-8, so
    // the width is seen to count letters, not UTF-8 bytes.
    typeOver(edit("miejscowosc"), QString(45, u'ś'));
    typeOver(edit("kopie"), QStringLiteral("12345"));
    typeOver(edit("stopka"), QStringLiteral("Dziękujemy"));
    panel->SpeedButton13Click();
    const TRachunekParam p = parametry();
    EXPECT_EQ(p.miejscowosc.text(), QString(40, u'ś'));
    EXPECT_EQ(p.kopie.text(), QStringLiteral("123"));
    EXPECT_EQ(p.stopka.text(), QStringLiteral("Dziękujemy"));
    EXPECT_TRUE(shown("Panel5")) << "the panel stays open after saving";

    panel->SpeedButton4Click();
    typeOver(edit("info3"), QStringLiteral("Telefon komórkowy"));
    panel->SpeedButton7Click();
    TInfoPola info{};
    // The caption fields are narrower: of "Telefon komórkowy" the first ten characters, "Telefon
    // ko", are stored.
    readRecordFile(path("Admini/info.dat"), info);
    EXPECT_EQ(info.info3.text(), QStringLiteral("Telefon ko"));
}

TEST_F(PanelTest, ReturnKeepsUnsavedTextAndTheFile)
{
    start();
    panel->SpeedButton2Click();
    typeOver(edit("podpis"), QStringLiteral("Jan Nowak"));
    panel->SpeedButton12Click();
    EXPECT_FALSE(shown("Panel5"));
    EXPECT_TRUE(panel->findChild<QWidget *>("SpeedButton1")->isEnabled());
    // Opening the panel again must not reload the fields from the file, or the unsaved signature
    // would be lost.
    panel->SpeedButton2Click();
    EXPECT_EQ(edit("podpis")->text(), QStringLiteral("Jan Nowak"));
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), QByteArray(272, '\0'));
}

TEST_F(PanelTest, FailedSaveKeepsTheOldParameters)
{
    start();
    typeOver(edit("numerator"), QStringLiteral("14"));
    panel->SpeedButton13Click();
    // Taken after a successful save of 14, so the comparison below is with a real earlier state
    // and not with the zero bytes of a new file.
    const QByteArray before = fileBytes(path("Admini/rachunek.dat"));
    typeOver(edit("numerator"), QStringLiteral("15"));
    {
        // The limit of 100 bytes is below the 272 of the record, so the write cannot complete. The
        // block ends the limit before the checks.
        const FileSizeLimit limit(100);
        panel->SpeedButton13Click();
    }
    EXPECT_EQ(dialogs.said.last(), errorAbout("Disk full.", path("Admini/rachunek.dat")));
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), before);
}

TEST_F(PanelTest, PointerFileDecidesTheDataRoot)
{
    TSiec siec{};
    // With tryb 3 and a sciezka_lokalna that names another folder, the panel still works on the
    // folder it was given and creates rachunek.dat there.
    siec.tryb = 3;
    siec.sciezka_lokalna.setText(path("gdzie_indziej"));
    writeRecordFile(path("Admini/siec.dat"), siec);
    start();
    EXPECT_EQ(panel->katalogDanych(), root());
    EXPECT_TRUE(QFile::exists(path("Admini/rachunek.dat")));
}

TEST_F(PanelTest, StartUpFailureIsShownAndTheWindowStaysOpen)
{
    // Without the folder the first failure, at siec.dat, is the one message expected; the other
    // two files add none of their own.
    QDir(path("Admini")).removeRecursively();
    start();
    EXPECT_EQ(dialogs.said, QStringList{errorAbout("Invalid filename.", path("Admini/siec.dat"))});
    panel->SpeedButton2Click();
    EXPECT_TRUE(shown("Panel5"));
}

TEST_F(PanelTest, ClosingAsksFirst)
{
    start();
    // The window has to be really shown here, since the test checks that a refused close leaves it
    // visible.
    panel->show();
    dialogs.answers = {false};
    panel->close();
    EXPECT_EQ(dialogs.said, QStringList{"Pytanie: Koniec pracy ?"});
    EXPECT_EQ(zakonczenia, 0);
    EXPECT_TRUE(panel->isVisible());
    dialogs.answers = {true};
    panel->SpeedButton1Click();
    EXPECT_EQ(zakonczenia, 1);
}

TEST_F(PanelTest, SavedValueIsWhatTheBillModuleProposesNext)
{
    makeFolder(QStringLiteral("Uslugi"));
    // Made before the panel saves, so the number 42 below can only come from a read of the
    // parameters when its button is pressed: the stored 41 plus one.
    Tfaktura_f faktura(dialogs, {QDate(2009, 3, 7), root(), [] {}, {}, {}});
    start();
    typeOver(edit("numerator"), QStringLiteral("41"));
    typeOver(edit("miejscowosc"), QStringLiteral("Gdańsk"));
    panel->SpeedButton13Click();

    faktura.SpeedButton6Click();
    EXPECT_EQ(faktura.findChild<QLineEdit *>("numerator")->text(), QStringLiteral("42"));
    EXPECT_EQ(faktura.findChild<QLineEdit *>("miejscowosc")->text(), QStringLiteral("Gdańsk"));
}

// Open in the morning showing number 41, saved in the afternoon after bills
// up to 57 were stored elsewhere: only what the user changed is written.
TEST_F(PanelTest, SaveWritesOnlyWhatTheUserChanged)
{
    TRachunekParam rano{};
    rano.numerator.setText(QStringLiteral("41"));
    rano.stopka.setText(QStringLiteral("Stopka"));
    writeRecordFile(path("Admini/rachunek.dat"), rano);
    start();
    // Makes sure the panel holds the morning's number before the file changes behind it.
    ASSERT_EQ(edit("numerator")->text(), QStringLiteral("41"));

    TRachunekParam popoludnie = rano;
    // The panel still shows 41 and an empty napis. Writing all its fields back would undo both of
    // these changes.
    popoludnie.numerator.setText(QStringLiteral("57"));
    popoludnie.napis.setText(QStringLiteral("Zwolniony z VAT"));
    writeRecordFile(path("Admini/rachunek.dat"), popoludnie);

    typeOver(edit("kopie"), QStringLiteral("2"));
    typeOver(edit("stopka"), QStringLiteral("Dziękujemy"));
    panel->SpeedButton13Click();
    EXPECT_TRUE(dialogs.said.isEmpty()) << dialogs.said.join(u'\n').toStdString();
    const TRachunekParam p = parametry();
    EXPECT_EQ(p.numerator.text(), QStringLiteral("57"));
    EXPECT_EQ(p.napis.text(), QStringLiteral("Zwolniony z VAT"));
    EXPECT_EQ(p.kopie.text(), QStringLiteral("2"));
    EXPECT_EQ(p.stopka.text(), QStringLiteral("Dziękujemy"));
    EXPECT_EQ(edit("numerator")->text(), QStringLiteral("57")) << "the panel shows the file as saved";

    // A value typed back to what the panel showed is what the user wants,
    // whatever the file holds meanwhile.
    TRachunekParam wieczor = parametry();
    // The file says 60 while the panel shows 57, and 57 is typed again. Comparing texts would find
    // no change and leave 60; the field's mark of being changed by the user makes the save write
    // 57.
    wieczor.numerator.setText(QStringLiteral("60"));
    writeRecordFile(path("Admini/rachunek.dat"), wieczor);
    typeOver(edit("numerator"), QStringLiteral("57"));
    panel->SpeedButton13Click();
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("57"));
    EXPECT_EQ(edit("numerator")->text(), QStringLiteral("57"));

    // The captions likewise.
    TInfoPola pola{};
    // Stored after the panel read its captions, so info2 survives only if the save writes info1
    // alone.
    pola.info2.setText(QStringLiteral("Telefon"));
    writeRecordFile(path("Admini/info.dat"), pola);
    typeOver(edit("info1"), QStringLiteral("E-mail"));
    panel->SpeedButton7Click();
    TInfoPola zapisane{};
    readRecordFile(path("Admini/info.dat"), zapisane);
    EXPECT_EQ(zapisane.info1.text(), QStringLiteral("E-mail"));
    EXPECT_EQ(zapisane.info2.text(), QStringLiteral("Telefon"));
}
