#include "data/atomic_file_writer.h"
#include "tests/test_support.h"

#include <QFile>

class AtomicFileWriterTest : public TempFolderTest
{
};

TEST_F(AtomicFileWriterTest, ReplacesTheWholeFile)
{
    putFile(path("a.dat"), "a much longer old content");
    writeWholeFile(path("a.dat"), "new", 3);
    EXPECT_EQ(fileBytes(path("a.dat")), "new");
    EXPECT_EQ(entries(), QStringList{"a.dat"}) << "no temporary file is left behind";
}

TEST_F(AtomicFileWriterTest, FailedWriteLeavesTheOldFileWhole)
{
    putFile(path("a.dat"), "old record");
    const QByteArray big(4096, 'n');
    const QString message = ioMessageOf([&] {
        const FileSizeLimit limit(100);
        writeWholeFile(path("a.dat"), big.constData(), big.size());
    });
    EXPECT_EQ(message, QStringLiteral("Disk full."));
    EXPECT_EQ(fileBytes(path("a.dat")), "old record");
    EXPECT_EQ(entries(), QStringList{"a.dat"});
}

TEST_F(AtomicFileWriterTest, UncommittedWriterLeavesNothing)
{
    putFile(path("a.dat"), "old");
    {
        AtomicFileWriter writer(path("a.dat"));
        writer.write("new", 3);
    }
    EXPECT_EQ(fileBytes(path("a.dat")), "old");
    EXPECT_EQ(entries(), QStringList{"a.dat"});
}

TEST_F(AtomicFileWriterTest, FailuresOfTheTargetCarryTheirTexts)
{
    makeFolder(QStringLiteral("dir.dat/inner"));
    EXPECT_EQ(ioMessageOf([&] { writeWholeFile(path("Brak/a.dat"), "x", 1); }), QStringLiteral("Invalid filename."));
    EXPECT_EQ(ioMessageOf([&] { writeWholeFile(path("dir.dat"), "x", 1); }), QStringLiteral("File access denied."));
    EXPECT_TRUE(QFileInfo(path("dir.dat/inner")).isDir());
    EXPECT_EQ(entries(), QStringList{"dir.dat"});
}

TEST_F(AtomicFileWriterTest, KeepsThePermissionsOfTheReplacedFile)
{
    putFile(path("a.dat"), "old");
    // Wider than the umask would give a new file.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(path("a.dat"), QFile::ReadOwner | QFile::WriteOwner | others));
    writeWholeFile(path("a.dat"), "new", 3);
    EXPECT_EQ(QFile::permissions(path("a.dat")) & others, others);
}

// A writer killed mid-write leaves its temporary file, named by machine and
// process. The next writer of the same file removes it once that process has
// certainly ended; a writer still going, one of another workstation or one
// whose owner cannot be told keeps its file.
TEST_F(AtomicFileWriterTest, NextWriterRemovesWhatAnEndedWriterLeft)
{
    putFile(path("a.dat"), "old");
    const pid_t ended = endedProcess();
    const QString abandoned = leftBy(ended, root(), QStringLiteral("a.dat"));
    const QString stillWriting = leftBy(::getppid(), root(), QStringLiteral("a.dat"));
    const QString ofAnotherFile = leftBy(ended, root(), QStringLiteral("b.dat"));
    QString ofAnotherStation = abandoned;
    ofAnotherStation.replace(QStringLiteral(".tmp-"), QStringLiteral(".tmp-inna-stacja-"));
    const QString unknownOwner = path(QStringLiteral(".a.dat.tmp3f9z"));
    for (const QString &p : {abandoned, stillWriting, ofAnotherFile, ofAnotherStation, unknownOwner})
        putFile(p, "half");

    writeWholeFile(path("a.dat"), "new", 3);
    EXPECT_EQ(fileBytes(path("a.dat")), "new");
    EXPECT_FALSE(QFile::exists(abandoned));
    for (const QString &p : {stillWriting, ofAnotherFile, ofAnotherStation, unknownOwner})
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
}
