/*
 * Breaks the file system under an open bill window, by a limit on file size or by removing the
 * register and its folder, and then runs the window's commands. Each test checks the message and
 * that the window still works. The disk-full test also checks the files left behind, opens a
 * second window on them, and repeats the save once there is room.
 */
#include "tests/rachunek/okno_test.h"

// A file system failing in the middle of a command: the command stops with
// its message, the window stays usable, and the next start can read every file.
class AwarieOknaTest : public RachTest
{
protected:
    // Opens a second window on the same folder with dialogs of its own, so messages already
    // collected by the first cannot hide a new one. Constructing it is enough to run the start-up
    // reading; silence means every file was readable.
    void expectNextStartWorks()
    {
        ScriptedDialogs next;
        Tfaktura_f again(next, {dzien, root(), [] {}, {}, {}});
        EXPECT_TRUE(next.said.isEmpty()) << next.said.join(u'\n').toStdString();
    }
};

TEST_F(AwarieOknaTest, DiskFullWhileSavingANewBill)
{
    start();
    okno->SpeedButton6Click();
    w<QLineEdit>("odbiorca1")->setText(QStringLiteral("Jan Kowalski"));
    const QByteArray parametersBefore = fileBytes(path("Admini/rachunek.dat"));
    dialogs.answers = {true};
    {
        // One record is already in the register, so the append can write only 1000 bytes before it
        // fails partway through the second. The limit ends with this block and the later save has
        // room.
        const FileSizeLimit limit(sizeof(TDokument) + 1000);
        okno->SpeedButton2Click();
    }
    EXPECT_EQ(dialogs.said.last(), errorAbout("Disk full.", path("Uslugi/dokumenty_r.dat")));
    EXPECT_EQ(text("Label22"), QStringLiteral("Edycja nowego rachunku")) << "the bill is still there to be saved";
    EXPECT_EQ(registerRecords().size(), 1);
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), parametersBefore);
    expectNextStartWorks();

    dialogs.answers = {true};
    okno->SpeedButton2Click();
    EXPECT_EQ(registerRecords().size(), 2);
    EXPECT_EQ(fileBytes(path("Uslugi/dokumenty_r.dat")).size(), 2 * qsizetype(sizeof(TDokument)))
        << "the broken tail of the failed append is written over";
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Jan Kowalski"));
}

TEST_F(AwarieOknaTest, RegisterVanishesOrItsFolderBecomesAFile)
{
    writeRegister({startOfPadRecord(dzien), bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("A"))});
    start();
    QFile::remove(path("Uslugi/dokumenty_r.dat"));
    dialogs.answers = {true, true};
    okno->SpeedButton8Click();
    okno->SpeedButton2Click();
    // Only the save asks; the command before it fails without a question. Even after a yes, the
    // save must report the absent register.
    EXPECT_EQ(dialogs.said,
              (QStringList{errorAbout("File not found.", path("Uslugi/dokumenty_r.dat")),
                           "Pytanie: Zapisać zmiany w rachunku ?",
                           errorAbout("File not found.", path("Uslugi/dokumenty_r.dat"))}));

    QDir(path("Uslugi")).removeRecursively();
    // With a plain file in the folder's place the path itself is unusable, hence a different
    // message from that of a register merely absent from its folder.
    putFile(path("Uslugi"), "a file where the folder was");
    dialogs.said.clear();
    okno->SpeedButton6Click();
    dialogs.answers = {true};
    okno->SpeedButton2Click();
    EXPECT_EQ(dialogs.said.last(), errorAbout("Invalid filename.", path("Uslugi/dokumenty_r.dat")));
    okno->SpeedButton4Click();
    EXPECT_TRUE(shown("Panel4")) << "the window stays usable";
}
