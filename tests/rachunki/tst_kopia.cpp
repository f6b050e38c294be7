// Backups of the data folder ("kopia") and their restore ("odtworz").

#include "data/dokument.h"
#include "data/listy.h"
#include "data/one_record_file.h"
#include "data/shared_lock.h"
#include "data/siec.h"
#include "data/temporary_files.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/rachunki/narzedzie_test.h"

#include <QDirIterator>
#include <QRandomGenerator>

#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every file below `folder` with its bytes, by relative path; folders with "/".
QMap<QString, QByteArray> tree(const QString &folder)
{
    // Hidden entries are listed too, so a dotted temporary file or lock that slipped into a
    // restored folder shows up as an extra key instead of passing unseen.
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        // A folder gets a trailing slash and empty bytes. That keeps empty folders in the
        // comparison, and a folder restored as an empty file gives a different key: "FONT/"
        // against "FONT".
        result[info.isDir() ? name + u'/' : name] = info.isDir() ? QByteArray() : fileBytes(info.filePath());
    }
    return result;
}

// The same with names as the bytes the file system holds, links followed.
std::map<std::string, std::string> byteTree(const QString &folder)
{
    namespace fs = std::filesystem;
    // The path is built from bytes and is not turned back into a QString, where a name that is not
    // UTF-8 could lose its bytes.
    const fs::path base(QFile::encodeName(folder).toStdString());
    std::map<std::string, std::string> result;
    // Folder links are walked like folders, so a linked folder and the plain one restored from it
    // give equal maps. Whether something is still a link has to be checked apart from this.
    for (const auto &e : fs::recursive_directory_iterator(base, fs::directory_options::follow_directory_symlink)) {
        const std::string name = e.path().lexically_relative(base).native();
        if (e.is_directory()) {
            result[name + '/'] = std::string();
        } else {
            // fopen takes the name's bytes as they are and follows a link to the file behind it.
            std::FILE *in = std::fopen(e.path().c_str(), "rb");
            std::string bytes;
            // The int keeps a byte 0xff apart from EOF. A file that could not be opened skips the
            // loop.
            for (int c; in && (c = std::fgetc(in)) != EOF;)
                bytes += char(c);
            if (in)
                std::fclose(in);
            result[name] = in ? bytes : std::string("<unreadable>");
        }
    }
    return result;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Bytes like these
// do not compress, which keeps the archive about as large as its data.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(17);
    for (char &c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

// Permission bits together with set-uid, set-gid and sticky, without the file type. The zeroed
// struct makes a path that cannot be read come out as 0, which matches none of the modes expected
// below.
mode_t modeOf(const QString &path)
{
    struct stat st
    {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

// Starts each test with a small data folder "dane" and an empty folder "kopie" to receive
// archives. Tests add their special case to "dane", run the tool's "kopia" and "odtworz", and
// compare the folders afterwards.
class Kopia : public NarzedzieTest
{
protected:
    void SetUp() override
    {
        // "Szablony" and "FONT" stay empty here, so a backup that recorded only files would lose
        // them and fail the tree comparison.
        makeFolder("dane/Admini");
        makeFolder("dane/Uslugi");
        makeFolder("dane/Szablony");
        makeFolder("dane/FONT");
        makeFolder("kopie");
        TDokument d = startOfPadRecord(QDate(2009, 3, 7));
        putFile(path("dane/Uslugi/dokumenty_r.dat"), bytesOf(d) + bytesOf(d));
        UtworzListeKlientow(path("dane/Uslugi/klienci.dat"));
        putFile(path("dane/Admini/firma.dat"), QByteArray(306, 'f'));
        // The length is given because the content starts with a zero byte, at which a plain C
        // string would end. The name has letters outside ASCII.
        putFile(path("dane/Uslugi/Zażółć.kli"), QByteArray("\x00\xff\x01", 3));
    }
    // The archive a backup has just made. With no visible file in "kopie", or more than one, the
    // result is empty, so a test must leave exactly one there before calling this.
    QString archiwum() const
    {
        const QStringList made = QDir(path("kopie")).entryList(QDir::Files);
        return made.size() == 1 ? path("kopie/" + made[0]) : QString();
    }
};

TEST_F(Kopia, BackupRestoresByteIdenticalFiles)
{
    // Both files are in place before the snapshot, so "before" holds them and the expected tree
    // has to drop them: a lock and a half-written temporary are not part of a backup.
    putFile(path("dane/Uslugi/dokumenty_r.dat.lck"), "123");
    putFile(path("dane/Admini/.firma.dat.tmpabc12"), "half");
    const auto before = tree(path("dane"));

    const auto backup = narzedzie({"--katalog", path("dane"), "kopia", path("kopie")});
    ASSERT_EQ(backup.status, 0) << backup;
    ASSERT_FALSE(archiwum().isEmpty());
    EXPECT_TRUE(
        QFileInfo(archiwum()).fileName().startsWith(u"kopia-rachunki-" + QDate::currentDate().toString(Qt::ISODate)));
    // Hidden files are counted here because archiwum() does not see them.
    EXPECT_EQ(QDir(path("kopie")).entryList(QDir::Hidden | QDir::Files).size(), 1) << "no temporary file left";

    // The parent "odtworzone" does not exist yet, so the restore has to create the whole path.
    const auto restore = narzedzie({"odtworz", archiwum(), path("odtworzone/dane")});
    ASSERT_EQ(restore.status, 0) << restore;
    auto expected = before;
    expected.remove("Uslugi/dokumenty_r.dat.lck");
    expected.remove("Admini/.firma.dat.tmpabc12");
    EXPECT_EQ(tree(path("odtworzone/dane")), expected);
    // Times are compared in whole seconds; a finer fraction is not demanded of the archive.
    EXPECT_EQ(QFileInfo(path("odtworzone/dane/Admini/firma.dat")).lastModified().toSecsSinceEpoch(),
              QFileInfo(path("dane/Admini/firma.dat")).lastModified().toSecsSinceEpoch());

    // The target now holds the first restore. A second one must refuse it and change none of its
    // files.
    const auto again = narzedzie({"odtworz", archiwum(), path("odtworzone/dane")});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(u"nie jest pusty")) << again;
    EXPECT_EQ(tree(path("odtworzone/dane")), expected);
}

TEST_F(Kopia, BackupWaitsForTheRegisterAndStaysOutsideTheData)
{
    // This run comes before the lock is taken, so its refusal can only be about the place of the
    // archive.
    const auto inside = narzedzie({"--katalog", path("dane"), "kopia", path("dane/Szablony")});
    EXPECT_EQ(inside.status, 1);
    EXPECT_TRUE(inside.err.contains(u"Kopię zapisz poza katalogiem danych")) << inside;
    EXPECT_TRUE(entries("dane/Szablony").isEmpty());

    // The lock lives to the end of the test, so the backup below meets a register held by someone
    // else.
    const SharedLock lock(path("dane/Uslugi/dokumenty_r.dat"), QString());
    const auto busy = narzedzie({"--katalog", path("dane"), "kopia", path("kopie")});
    EXPECT_EQ(busy.status, 1);
    EXPECT_TRUE(busy.err.contains(u"Rejestr dokumentów jest zajęty")) << busy;
    EXPECT_TRUE(entries("kopie").isEmpty());
}

TEST_F(Kopia, ArchiveReachingOutsideOrNamingTheFolderItselfIsRefusedWhole)
{
    // Unpacked into "cel/dane", the first name would land in "cel/uciekinier.dat", one folder
    // above the target. The second names the target folder itself, as if it were a file.
    for (const char *zla : {"../uciekinier.dat", "."}) {
        const QString bad = path("kopie/zla.tar.gz");
        archive *a = archive_write_new();
        archive_write_add_filter_gzip(a);
        archive_write_set_format_pax_restricted(a);
        ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(bad).constData()), ARCHIVE_OK);
        // The good entry comes first. A restore that checked names only while unpacking would
        // already have written "Admini/firma.dat" when it reached the bad one, and "cel" would not
        // be empty.
        for (const char *name : {"Admini/firma.dat", zla}) {
            archive_entry *e = archive_entry_new();
            archive_entry_set_pathname(e, name);
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            // The size goes into the entry's header, so it must be set before the header is
            // written and must match the one byte of data that follows.
            archive_entry_set_size(e, 1);
            archive_write_header(a, e);
            archive_write_data(a, "x", 1);
            archive_entry_free(e);
        }
        // Closing writes the end of the tar and of the gzip stream; without it the archive would
        // be refused as damaged, not for its names.
        archive_write_close(a);
        archive_write_free(a);

        const auto w = narzedzie({"odtworz", bad, path("cel/dane")});
        EXPECT_EQ(w.status, 1) << zla;
        EXPECT_TRUE(
            w.err.contains(u"Archiwum nie jest kopią katalogu danych: zawiera „" + QString::fromLatin1(zla) + u"”."))
            << w;
        EXPECT_FALSE(QFile::exists(path("cel/uciekinier.dat")));
        // A folder that was never created lists as empty too, so this holds whether or not "cel"
        // was made.
        EXPECT_TRUE(QDir(path("cel")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << zla;
    }
}

// Every data folder's pointer file names the folder itself; a copy restored
// elsewhere would still name the original, and the programs started on the
// copy would change the live data.
TEST_F(Kopia, RestoredCopyPointsAtItself)
{
    // Zeroed first, because the last check compares the whole record byte for byte, including the
    // parts not set here.
    TSiec siec{};
    siec.tryb = TSiec::Lokalna;
    siec.sciezka_lokalna.setText(path("dane"));
    writeRecordFile(path("dane/Admini/siec.dat"), siec);
    ASSERT_EQ(narzedzie({"--katalog", path("dane"), "kopia", path("kopie")}).status, 0);

    const auto w = narzedzie({"odtworz", archiwum(), path("odtworzone/dane")});
    EXPECT_EQ(w.status, 0) << w;
    EXPECT_TRUE(w.out.contains(u"teraz wskazuje odtworzony katalog")) << w;
    TSiec restored{};
    readRecordFile(path("odtworzone/dane/Admini/siec.dat"), restored);
    EXPECT_EQ(restored.tryb, TSiec::Lokalna);
    EXPECT_EQ(restored.sciezka_lokalna.text(), path("odtworzone/dane"));
    // The pointer is changed only in the restored copy; the original's record must still be
    // exactly what was written above.
    EXPECT_EQ(fileBytes(path("dane/Admini/siec.dat")), QByteArray(reinterpret_cast<const char *>(&siec), sizeof siec));
}

// The windows follow a list folder that is a link to another disk, and a
// register that alone is a link; a list named on Windows has a name that is
// not UTF-8. The backup holds all of them, and the restore gives them back
// as plain files and folders with the same bytes in their names.
TEST_F(Kopia, BackupHoldsWhatTheProgramsReadNamesKeptAsBytes)
{
    // The list folder moves out of "dane" and is linked back, then the register inside it is moved
    // and linked as well. Reading "dane/Uslugi/dokumenty_r.dat" now passes through two links.
    makeFolder("inny_dysk");
    ASSERT_TRUE(QDir().rename(path("dane/Uslugi"), path("inny_dysk/Uslugi")));
    ASSERT_TRUE(QFile::link(path("inny_dysk/Uslugi"), path("dane/Uslugi")));
    ASSERT_TRUE(QFile::rename(path("inny_dysk/Uslugi/dokumenty_r.dat"), path("inny_dysk/rejestr.dat")));
    ASSERT_TRUE(QFile::link(path("inny_dysk/rejestr.dat"), path("inny_dysk/Uslugi/dokumenty_r.dat")));
    // The raw bytes are added after encoding, and the file is made with fopen, because a QString
    // holds characters and could not be relied on to carry these bytes unchanged.
    const QByteArray windowsName = QFile::encodeName(path("dane/Szablony/")) + "Za\xbf\xf3\xb3\xe6.kli";
    std::FILE *f = std::fopen(windowsName.constData(), "wb");
    ASSERT_TRUE(f);
    std::fputs("lista", f);
    std::fclose(f);
    const auto before = byteTree(path("dane"));
    // Makes sure the file system kept the name as given; otherwise the comparison after the
    // restore would prove nothing about such names.
    ASSERT_EQ(before.count("Szablony/Za\xbf\xf3\xb3\xe6.kli"), 1u);

    const auto backup = narzedzie({"--katalog", path("dane"), "kopia", path("kopie")});
    ASSERT_EQ(backup.status, 0) << backup;
    const auto restore = narzedzie({"odtworz", archiwum(), path("odtworzone")});
    ASSERT_EQ(restore.status, 0) << restore;
    EXPECT_EQ(byteTree(path("odtworzone")), before);
    // byteTree() follows links, so equal maps would not reveal a link in the restored folder.
    EXPECT_FALSE(QFileInfo(path("odtworzone/Uslugi")).isSymLink());
    EXPECT_FALSE(QFileInfo(path("odtworzone/Uslugi/dokumenty_r.dat")).isSymLink());
}

TEST_F(Kopia, BackupRefusesWhatItCannotHoldNamingIt)
{
    // Each case puts one obstacle in the data folder and gives the reason the message must name.
    // Opening the fifo for reading would wait for a writer, so a backup has to look at the kind of
    // a file before opening it.
    const struct
    {
        const char *name;
        std::function<void()> make;
        const char *why;
    } cases[] =
        {
            {"Uslugi/stara.kli", [&] { QFile::link(path("nie/ma/takiego"), path("dane/Uslugi/stara.kli")); },
             "dowiązanie prowadzi do pliku, którego nie ma"},
            {"Szablony/a.sza",
             [&] {
        // The two links point at each other, so following either never reaches a file.
        QFile::link(path("dane/Szablony/b.sza"), path("dane/Szablony/a.sza"));
        QFile::link(path("dane/Szablony/a.sza"), path("dane/Szablony/b.sza"));
             },
             "dowiązanie zatacza koło"},
            {"Szablony/wyzej", [&] { QFile::link(path("dane"), path("dane/Szablony/wyzej")); },
             "dowiązanie prowadzi z powrotem do katalogu, w którym leży"},
            {"FONT/kolejka", [&] { ::mkfifo(QFile::encodeName(path("dane/FONT/kolejka")).constData(), 0666); },
             "to nie jest plik ani katalog"},
    };
    for (const auto &c : cases) {
        // Clears the obstacles of earlier rounds, so that each run meets only its own. Links are
        // removed themselves, not what they lead to, which matters for "wyzej", a link to the
        // whole data folder.
        ASSERT_TRUE(QDir(path("dane/Szablony")).removeRecursively());
        makeFolder("dane/Szablony");
        QFile::remove(path("dane/Uslugi/stara.kli"));
        QFile::remove(path("dane/FONT/kolejka"));
        c.make();
        const auto w = narzedzie({"--katalog", path("dane"), "kopia", path("kopie")});
        EXPECT_EQ(w.status, 1) << c.name;
        EXPECT_TRUE(
            w.err.contains(u"Kopia nie może objąć „" + QString::fromUtf8(c.name) + u"”: " + QString::fromUtf8(c.why)))
            << w;
        EXPECT_TRUE(entries("kopie").isEmpty()) << c.name;
    }
}

// gzip keeps a checksum of everything at its very end; a byte changed inside
// a file's data passes every tar header check, so only reading the archive to
// its end finds it.
TEST_F(Kopia, DamagedArchiveIsRefusedAndNothingRestored)
{
    const QByteArray amounts = randomBytes(64 * 1024); // stored as it is: deflate cannot shrink it
    putFile(path("dane/Uslugi/kwoty.dat"), amounts);
    ASSERT_EQ(narzedzie({"--katalog", path("dane"), "kopia", path("kopie")}).status, 0);
    const QByteArray good = fileBytes(archiwum());
    // Looks for 32 bytes from the middle of the file in the archive. They can be found only
    // because the data is stored uncompressed; if that changed, the result would be -1 and the
    // next check would stop the test.
    const qsizetype inData = good.indexOf(amounts.mid(32 * 1024, 32));
    ASSERT_GT(inData, 0);

    QByteArray changed = good;
    // Five bytes into the slice found above, flipping the lowest bit, so the byte surely differs
    // while every length stays the same. "good" is a separate value and keeps the right bytes.
    changed[inData + 5] = char(changed[inData + 5] ^ 0x01);
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *why;
    } cases[] = {
        {"one byte changed", changed, "suma kontrolna się nie zgadza"},
        {"cut short", good.left(good.size() - 100), "plik jest ucięty"},
        {"not gzip", QByteArray(4096, 'x'), "to nie jest archiwum gzip"},
        {"something after the end", good + "garbage", "po końcu danych są jeszcze inne bajty"},
    };
    for (const auto &c : cases) {
        // Overwrites the archive under its own name, so "kopie" still has one file and archiwum()
        // keeps finding it.
        putFile(archiwum(), c.bytes);
        const auto w = narzedzie({"odtworz", archiwum(), path("cel/dane")});
        EXPECT_EQ(w.status, 1) << c.what;
        EXPECT_TRUE(w.err.contains(u"jest uszkodzone (" + QString::fromUtf8(c.why) + u"). Nic nie odtworzono")) << w;
        EXPECT_TRUE(entries("cel").isEmpty()) << c.what;
    }
    // The undamaged bytes restore into the same target. This shows that the refusals came from the
    // damage and that they left nothing behind to block a later restore.
    putFile(archiwum(), good);
    EXPECT_EQ(narzedzie({"odtworz", archiwum(), path("cel/dane")}).status, 0);
    EXPECT_EQ(fileBytes(path("cel/dane/Uslugi/kwoty.dat")), amounts);
}

TEST_F(Kopia, RestoreOntoAFullDiskFailsAndLeavesNothing)
{
    const SmallDisk disk(512 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "a small disk needs root";
    // 2 MiB of data against a disk of 512 KiB: the restore must run out of room partway through
    // this file. The archive itself is written to "kopie", not to the small disk.
    putFile(path("dane/Uslugi/duzy.dat"), randomBytes(2 * 1024 * 1024));
    ASSERT_EQ(narzedzie({"--katalog", path("dane"), "kopia", path("kopie")}).status, 0);

    const auto w = narzedzie({"odtworz", archiwum(), disk.path() + u"/dane"});
    EXPECT_EQ(w.status, 1) << w;
    // The expected text comes from the same function that describes the error, so the test checks
    // the cause and not a copy of the wording.
    EXPECT_TRUE(w.err.contains(describeError(IoError(IoError::DiskFull)))) << w;
    EXPECT_FALSE(w.out.contains(u"Odtworzono")) << w;
    EXPECT_TRUE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A shared data folder is open to every workstation's user; the restore
// gives the folders and files back their read and write bits whatever the
// umask, but never set-uid, set-gid or sticky.
TEST_F(Kopia, RestoreKeepsReadAndWriteBitsButNoSpecialOnes)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path("dane")).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("dane/Uslugi")).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("dane/Uslugi/klienci.dat")).constData(), 0666), 0);
    // The sticky bit here, and set-uid with set-gid on "firma.dat" below, must be gone after the
    // restore, while the other bits stay: 01777 becomes 0777 and 06755 becomes 0755.
    ASSERT_EQ(::chmod(QFile::encodeName(path("dane/Szablony")).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("dane/Admini/firma.dat")).constData(), 06755), 0);
    // Under this umask a newly created folder asked for with 0777 gets 0755, and a file asked for
    // with 0666 gets 0644. The modes expected below are reached only if the restore sets them
    // explicitly.
    const mode_t umaskBefore = ::umask(022);
    const auto backup = narzedzie({"--katalog", path("dane"), "kopia", path("kopie")});
    const auto restore = narzedzie({"odtworz", archiwum(), path("odtworzone")});
    ::umask(umaskBefore);
    // The results are checked only after the umask is put back: a failed ASSERT leaves the test at
    // once, and later tests would run with the changed umask.
    ASSERT_EQ(backup.status, 0) << backup;
    ASSERT_EQ(restore.status, 0) << restore;
    EXPECT_EQ(modeOf(path("odtworzone")), 0777u) << "the data folder itself as it was";
    EXPECT_EQ(modeOf(path("odtworzone/Uslugi")), 0777u);
    EXPECT_EQ(modeOf(path("odtworzone/Uslugi/klienci.dat")), 0666u);
    EXPECT_EQ(modeOf(path("odtworzone/Szablony")), 0777u);
    EXPECT_EQ(modeOf(path("odtworzone/Admini/firma.dat")), 0755u);
}

// A killed backup leaves its half-written archive, a killed restore its
// half-unpacked folder. The next run removes those whose process has ended
// on this machine, and nothing of a run still going.
TEST_F(Kopia, LeftoversOfKilledRunsGoAtTheNextRun)
{
    const pid_t ended = endedProcess();
    const QString halfArchive = leftBy(ended, path("kopie"), u"kopia-rachunki-2026-01-02-030405.tar.gz"_s);
    // The parent process is certain to be running while the test does, so its archive counts as
    // still being written.
    const QString stillWriting = leftBy(::getppid(), path("kopie"), u"kopia-rachunki-2026-01-02-030406.tar.gz"_s);
    // Its process has ended too, but the name is not that of a backup, so the clean-up must leave
    // it.
    const QString otherFile = leftBy(ended, path("kopie"), u"wyciag.pdf"_s);
    putFile(halfArchive, "half");
    putFile(stillWriting, "half");
    putFile(otherFile, "half");
    makeFolder("cel");
    const QString halfRestore = leftBy(ended, path("cel"), u"dane"_s);
    // makeFolder() takes a path below the test's root, while leftBy() gives a full one.
    makeFolder(QDir(root()).relativeFilePath(halfRestore) + u"/Uslugi");
    putFile(halfRestore + u"/Uslugi/dokumenty_r.dat", "half");

    // The backup clears leftovers in the folder it writes to. The half-restored folder in "cel" is
    // the concern of the restore further down.
    ASSERT_EQ(narzedzie({"--katalog", path("dane"), "kopia", path("kopie")}).status, 0);
    EXPECT_FALSE(QFile::exists(halfArchive));
    EXPECT_TRUE(QFile::exists(stillWriting));
    EXPECT_TRUE(QFile::exists(otherFile));
    QFile::remove(stillWriting);
    QFile::remove(otherFile);
    ASSERT_EQ(narzedzie({"odtworz", archiwum(), path("cel/dane")}).status, 0);
    // Only the restored folder is left, so the half-unpacked one beside it was removed.
    EXPECT_EQ(entries("cel"), QStringList{"dane"});
}

// Archives that are no backup of a data folder: empty, of something else, or
// with a file of holes that would unpack into far more than the archive holds.
TEST_F(Kopia, ArchivesThatAreNoBackupAreRefusedAndNothingRestored)
{
    // Writes a gzipped tar holding whatever the callback adds; with a callback that adds nothing,
    // a well-formed archive without entries.
    const auto write = [&](const QString &file, const std::function<void(archive *)> &entries) {
        archive *a = archive_write_new();
        archive_write_add_filter_gzip(a);
        archive_write_set_format_pax(a);
        archive_write_open_filename(a, QFile::encodeName(file).constData());
        entries(a);
        archive_write_close(a);
        archive_write_free(a);
    };
    const auto add = [](archive *a, const char *name, qint64 size, const QByteArray &data, bool holes) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, name);
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, size);
        // Declares one stretch of real data at the start; the rest, up to "size", is a hole. It
        // belongs to the header, so it has to be added before the header is written.
        if (holes)
            archive_entry_sparse_add_entry(e, 0, data.size());
        archive_write_header(a, e);
        archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(e);
    };
    write(path("kopie/pusta.tar.gz"), [](archive *) {});
    write(path("kopie/notatki.tar.gz"), [&](archive *a) { add(a, "notatki.txt", 5, "abcde", false); });
    // The file claims 10 GiB but carries 3251 bytes. Its name is that of the real register, so the
    // archive passes as holding one and can be refused only for the hole.
    write(path("kopie/luki.tar.gz"),
          [&](archive *a) { add(a, "Uslugi/dokumenty_r.dat", qint64(10) << 30, QByteArray(3251, 'r'), true); });
    // Confirms that the hole was stored as a hole and not as gigabytes of zeros, which even
    // compressed would take far more than 4096 bytes.
    ASSERT_LT(QFileInfo(path("kopie/luki.tar.gz")).size(), 4096);
    const struct
    {
        const char *archiwum;
        QString powod;
    } cases[] = {
        {"pusta", u"nie ma w nim rejestru rachunków ani parametrów rachunków"_s},
        {"notatki", u"nie ma w nim rejestru rachunków ani parametrów rachunków"_s},
        {"luki", u"plik „Uslugi/dokumenty_r.dat” ma w nim luki albo inną długość, niż zapowiada"_s},
    };
    // All three archives read to their end without damage, so the message must say that they are
    // no backup and why, not that they are broken.
    for (const auto &c : cases) {
        const auto w =
            narzedzie({"odtworz", path(u"kopie/"_s + QLatin1String(c.archiwum) + u".tar.gz"_s), path("cel/dane")});
        EXPECT_EQ(w.status, 1) << c.archiwum;
        EXPECT_TRUE(w.err.contains(u"nie jest kopią katalogu danych"_s) && w.err.contains(c.powod)) << w;
        EXPECT_TRUE(QDir(path("cel")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << c.archiwum;
    }
}
