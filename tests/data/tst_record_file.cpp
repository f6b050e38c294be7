/*
 * Checks a file treated as a row of fixed-size records: moving, reading and writing by record, and
 * the error texts of failures. The mode given on opening decides whether an existing file is kept,
 * emptied or only read. A read or a write moves the position on by one record, so calls can follow
 * each other without a seek.
 */
#include "data/record_file.h"
#include "tests/test_support.h"

#include <QFile>

#include <functional>
#include <sys/stat.h>

class RecordFileTest : public TempFolderTest
{};

TEST_F(RecordFileTest, ReadsWritesAndSeeksWholeRecords)
{
    putFile(path("f.dat"), "aaaabbbbccccdd");
    RecordFile file(path("f.dat"), 4);
    EXPECT_EQ(file.size(), 3) << "the incomplete tail does not count";
    char record[4];
    // Positions count records, not bytes: record 1 is bytes 4 to 7. Reading it leaves the position
    // at 2, so the next write lands on bytes 8 to 11 and the two-byte tail stays as it was.
    file.seek(1);
    file.read(record);
    EXPECT_EQ(QByteArray(record, 4), "bbbb");
    EXPECT_EQ(file.position(), 2);
    file.write("XXXX");
    EXPECT_EQ(file.position(), 3);
    file.seek(0);
    file.write("YYYY");
    file.close();
    EXPECT_EQ(fileBytes(path("f.dat")), "YYYYbbbbXXXXdd");
}

TEST_F(RecordFileTest, CreateCutsAnExistingFile)
{
    putFile(path("f.dat"), "old content");
    RecordFile file(path("f.dat"), 2, RecordFile::Mode::Create);
    // The cut happens on opening, before anything is written.
    EXPECT_EQ(file.size(), 0);
    file.write("ab");
    file.close();
    EXPECT_EQ(fileBytes(path("f.dat")), "ab");
}

TEST_F(RecordFileTest, FailuresCarryTheirTexts)
{
    makeFolder(QStringLiteral("folder.dat"));
    // Opening a pipe that has no other end can block, and /dev/zero never ends, so both must be
    // refused rather than read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.dat")).constData(), 0666), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.dat")));
    // Each link names the other, so the path never reaches a file. The first is made before its
    // target exists.
    ASSERT_TRUE(QFile::link(path("loop2.dat"), path("loop1.dat")));
    ASSERT_TRUE(QFile::link(path("loop1.dat"), path("loop2.dat")));
    putFile(path("short.dat"), "abc");
    putFile(path("ok.dat"), "abcd");
    const struct
    {
        const char *what;
        std::function<void()> action;
        const char *message;
    } cases[] =
        {
            {"missing file", [&] { RecordFile(path("none.dat"), 4); }, "File not found."},
            {"missing folder", [&] { RecordFile(path("Brak/none.dat"), 4); }, "Invalid filename."},
            {"file where a folder is expected", [&] { RecordFile(path("ok.dat/x.dat"), 4); }, "Invalid filename."},
            {"folder where a file is expected", [&] { RecordFile(path("folder.dat"), 4); }, "File access denied."},
            // Neither may hold the program up.
            {"pipe where a file is expected", [&] { RecordFile(path("pipe.dat"), 4); }, "File access denied."},
            {"link to a device", [&] { RecordFile(path("zero.dat"), 4); }, "File access denied."},
            {"links in a circle", [&] { RecordFile(path("loop1.dat"), 4); }, "Invalid filename."},
            {"creating in a missing folder", [&] { RecordFile(path("Brak/x.dat"), 4, RecordFile::Mode::Create); },
             "Invalid filename."},
            {"file shorter than a record",
             [&] {
        char r[4];
        RecordFile(path("short.dat"), 4).read(r);
             },
             "Read beyond end of file."},
            {"reading past the last record",
             [&] {
        char r[4];
        // One object serves both reads, since the second must start where the first ended, after
        // the only record.
        RecordFile f(path("ok.dat"), 4);
        f.read(r);
        f.read(r);
             },
             "Read beyond end of file."},
      {"seeking before the first record", [&] { RecordFile(path("ok.dat"), 4).seek(-1); }, "I/O error 131."},
      };
    for (const auto &c : cases)
        EXPECT_EQ(ioMessageOf(c.action), QString::fromUtf8(c.message)) << c.what;
}

// Reading needs read rights only, and a file opened to read is never written.
TEST_F(RecordFileTest, AFileOpenedToReadNeedsNoWriteRightAndIsNeverWritten)
{
    putFile(path("ro.dat"), "abcd");
    QFile::setPermissions(path("ro.dat"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    RecordFile file(path("ro.dat"), 4, RecordFile::Mode::Read);
    char record[4];
    file.read(record);
    EXPECT_EQ(QByteArray(record, 4), "abcd");
    // Going back to the existing record shows that the refusal comes from the read mode, not from
    // the position.
    file.seek(0);
    EXPECT_THROW(file.write("wxyz"), IoError);
    file.close();
    EXPECT_EQ(fileBytes(path("ro.dat")), "abcd");
    // Root may open the file for writing in spite of its permissions, so only an ordinary user
    // meets the refusal.
    if (!runningAsRoot()) {
        EXPECT_EQ(ioMessageOf([&] { RecordFile(path("ro.dat"), 4); }), QStringLiteral("File access denied."));
    }
}

TEST_F(RecordFileTest, WriteBeyondTheSpaceLeftIsDiskFull)
{
    putFile(path("f.dat"), "");
    const QString message = ioMessageOf([&] {
        // Six bytes take the first record of 4, but the second would end at byte 8.
        const FileSizeLimit limit(6);
        RecordFile f(path("f.dat"), 4);
        f.write("abcd");
        f.write("efgh");
    });
    EXPECT_EQ(message, QStringLiteral("Disk full."));
}
