#include "data/atomic_file_writer.h"
#include "tests/test_support.h"

#include <QFile>

class AtomicFileWriterTest : public TempFolderTest
{};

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

// In an office's group folder every file written stays one each member may
// write: a file of another member is written in place and keeps its owner
// (only the administrator may give a file away), one of the writer's own is
// replaced and keeps its mode and group.
TEST_F(AtomicFileWriterTest, AFileOfTheOfficeStaysWritableByEveryMember)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "acting as two users needs root";
    ASSERT_TRUE(biuro::folderGrupy(path("biuro")));
    const struct
    {
        const char *name;
        uid_t owner;
        mode_t mode;
        bool inPlace;
    } files[] = {
        {"ani.dat", biuro::ania, 0664, true},
        {"bartka.dat", biuro::bartek, 0660, false},
    };
    for (const auto &f : files) {
        const QString p = path(QStringLiteral("biuro/") + QLatin1String(f.name));
        putFile(p, "a longer old content");
        ASSERT_TRUE(biuro::plikGrupy(p, f.owner, f.mode));
        struct stat before;
        ::stat(QFile::encodeName(p).constData(), &before);
        {
            const OrdinaryUserAccess bartek(biuro::bartek, biuro::grupa);
            writeWholeFile(p, "new", 3);
        }
        struct stat after;
        ::stat(QFile::encodeName(p).constData(), &after);
        EXPECT_EQ(fileBytes(p), "new") << f.name;
        EXPECT_EQ(after.st_uid, f.owner) << f.name;
        EXPECT_EQ(after.st_gid, biuro::grupa) << f.name;
        EXPECT_EQ(after.st_mode & 07777, f.mode) << f.name;
        EXPECT_EQ(after.st_ino == before.st_ino, f.inPlace) << f.name;
    }
    EXPECT_EQ(QDir(path("biuro")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"ani.dat", "bartka.dat"}));
}
