/*
 * Tests how a bill's amount is handed to the separate sales register program. A shell script takes
 * that program's place and leaves its working folder and arguments in a file, which received()
 * waits for and returns. In the window SpeedButton25 opens Panel6, the folder is typed or picked
 * there, and SpeedButton30 stores it in Admini/ewidencja.dat and starts the program. The tests
 * compare what arrived, what was stored and whether the panel stayed open.
 */
#include "data/ewidencja.h"
#include "tests/rachunek/okno_test.h"

#include <QRadioButton>
#include <QThread>

class EwidencjaTest : public RachTest
{
protected:
    // A stand-in for the sales register program: it writes down its
    // arguments and working folder.
    QString installProgram(const QString &folder)
    {
        makeFolder(folder);
        const QString program = path(folder + QStringLiteral("/ewidencja.exe"));
        // The script writes to odebrane.tmp and renames it when done, so received() cannot find
        // odebrane.txt half written.
        putFile(program,
                "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$(dirname "
                "\"$0\")/odebrane.tmp\"\n"
                "mv \"$(dirname \"$0\")/odebrane.tmp\" \"$(dirname \"$0\")/odebrane.txt\"\n");
        // Without the right to execute, the script could not be started.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path(folder);
    }
    // The program runs beside the test, so its file is waited for: up to 100 times 50 ms, about 5
    // seconds. A test that starts the program twice must remove odebrane.txt in between, or the
    // second call returns the text of the first run.
    QString received(const QString &folder)
    {
        const QString file = folder + QStringLiteral("/odebrane.txt");
        for (int i = 0; i < 100 && !QFile::exists(file); ++i)
            QThread::msleep(50);
        return QString::fromUtf8(fileBytes(file));
    }
};

TEST_F(EwidencjaTest, HandsTheAmountAndNumberToTheProgram)
{
    TDokument d = bill(QStringLiteral("12"), QStringLiteral("2009"), QStringLiteral("Jan Kowalski"));
    d.data_wystawienia.setText(QStringLiteral("2009-03-07"));
    // The amount is worked out from quantity and price, as no line total is filled in: 1 × 100 + 1
    // × 146 = 246.00, padded on the left to 12 characters.
    d.tabela[3][0].setText(QStringLiteral("1"));
    d.tabela[4][0].setText(QStringLiteral("100"));
    d.tabela[3][1].setText(QStringLiteral("1"));
    d.tabela[4][1].setText(QStringLiteral("146"));
    writeRegister({startOfPadRecord(dzien), d});
    start();
    okno->SpeedButton25Click();
    // Opening the panel has created the missing settings file, as an empty record of 251 zero
    // bytes.
    EXPECT_EQ(fileBytes(path("Admini/ewidencja.dat")), QByteArray(251, '\0'));
    EXPECT_TRUE(shown("Panel6"));
    EXPECT_EQ(text("folder"), QString());
    EXPECT_EQ(text("kwota_brutto"), QStringLiteral("      246.00"));
    EXPECT_EQ(text("Label92"), QStringLiteral("12\\2009"));
    EXPECT_TRUE(w<QRadioButton>("ro1")->isChecked());

    const QString folder = installProgram(QStringLiteral("Sprzedaż"));
    w<QLineEdit>("folder")->setText(folder);
    w<QRadioButton>("ro2")->setChecked(true);
    okno->SpeedButton30Click();
    // Four lines: the program's working folder, the day from 2009-03-07, the padded amount, and
    // the mark of the chosen button with the bill's number. ro2 gives *I* and ro1 gives *F*. The
    // number has a slash here, while Label92 shows it with a backslash.
    EXPECT_EQ(received(folder), folder + u"\n[07]\n[      246.00]\n[*I* 12/2009]\n");
    EXPECT_FALSE(shown("Panel6"));
    TEwidencja stored{};
    readRecordFile(path("Admini/ewidencja.dat"), stored);
    EXPECT_EQ(stored.folder.text(), folder);
    // Only the started program works in its own folder; the window's current folder is still the
    // data root, on which relative paths depend.
    EXPECT_EQ(QDir::currentPath(), QDir(root()).canonicalPath());

    // Reopened: "Firma *F*" again, the stored folder; a short issue date gives day 00.
    QFile::remove(folder + QStringLiteral("/odebrane.txt"));
    w<QLineEdit>("data_wystawienia")->setText(QStringLiteral("7.3.2009"));
    okno->SpeedButton25Click();
    EXPECT_TRUE(w<QRadioButton>("ro1")->isChecked());
    EXPECT_EQ(text("folder"), folder);
    okno->SpeedButton30Click();
    EXPECT_EQ(received(folder), folder + u"\n[00]\n[      246.00]\n[*F* 12/2009]\n");
}

// A folder typed relative to the data root is found and the program started
// in it, as an absolute one is.
TEST_F(EwidencjaTest, RelativeFolderIsResolvedOnce)
{
    writeRegister({startOfPadRecord(dzien), bill(QStringLiteral("12"), QStringLiteral("2009"), QStringLiteral("Jan"))});
    start();
    const QString folder = installProgram(QStringLiteral("rel_ew"));
    okno->SpeedButton25Click();
    w<QLineEdit>("folder")->setText(QStringLiteral("rel_ew"));
    okno->SpeedButton30Click();
    // Resolved a second time from inside the folder, the path would turn into rel_ew/rel_ew and
    // the program would not be found.
    EXPECT_TRUE(received(folder).startsWith(QDir(folder).canonicalPath() + u'\n'))
        << dialogs.said.join(u'|').toStdString();
    TEwidencja stored{};
    readRecordFile(path("Admini/ewidencja.dat"), stored);
    EXPECT_EQ(stored.folder.text(), QStringLiteral("rel_ew")) << "stored as typed";
}

TEST_F(EwidencjaTest, MissingProgramIsToldAndTheFolderStillStored)
{
    start();
    makeFolder(QStringLiteral("Pusty"));
    okno->SpeedButton25Click();
    w<QLineEdit>("folder")->setText(path("Pusty"));
    okno->SpeedButton30Click();
    EXPECT_EQ(dialogs.said.last(),
              QStringLiteral("Informacja: W podanej lokalizacji nie znaleziono programu Ewidencja sprzedzaży."));
    EXPECT_TRUE(shown("Panel6"));
    // The folder is stored even though nothing was started, so it need not be typed again.
    TEwidencja stored{};
    readRecordFile(path("Admini/ewidencja.dat"), stored);
    EXPECT_EQ(stored.folder.text(), path("Pusty"));

    // A program that cannot be started is told too; the panel stays open.
    putFile(path("Pusty/ewidencja.exe"), "not a program");
    // The file is there now, so the search succeeds and it is the start that fails, which has a
    // message of its own.
    okno->SpeedButton30Click();
    EXPECT_EQ(dialogs.said.last(), QStringLiteral("Informacja: Nie udało się uruchomić programu Ewidencja sprzedaży."));
    EXPECT_TRUE(shown("Panel6"));
    okno->SpeedButton29Click();
    EXPECT_FALSE(shown("Panel6"));
}

TEST_F(EwidencjaTest, FolderIsTakenFromTheChosenProgram)
{
    start();
    // Each click takes the next file. The first path has backslashes and the second slashes, and
    // the folder has to be cut off correctly from both.
    dialogs.files = {QStringLiteral("C:\\Program\\Sprzedaz\\ewidencja.exe"), path("Sprzedaz/ewidencja.exe")};
    okno->SpeedButton27Click();
    EXPECT_EQ(text("folder"), QStringLiteral("C:\\Program\\Sprzedaz"));
    okno->SpeedButton27Click();
    EXPECT_EQ(text("folder"), path("Sprzedaz"));
}
