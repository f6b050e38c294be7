#include "data/notice.h"
#include "data/rejestr.h"
#include "data/zmiany_rejestru.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/test_support.h"

#include <QDir>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

class RejestrTest : public TempFolderTest
{
protected:
    void SetUp() override { writeRecordFile(register_(), startOfPadRecord(QDate(2009, 3, 7))); }
    QString register_() const { return path("dokumenty_r.dat"); }
    void writeRecordFile(const QString &p, const TDokument &d)
    {
        putFile(p, QByteArray(reinterpret_cast<const char *>(&d), sizeof d));
    }
    // The files of a folder but the notes the register's writers keep beside it.
    QStringList leftBehind(const QString &relative = QString()) const
    {
        QStringList found = QDir(path(relative)).entryList(QDir::Files | QDir::Hidden);
        for (const char *note : {"id", "usuniete", "kolizje", "przepisywanie", "numery"})
            found.removeAll(u"dokumenty_r."_s + QLatin1String(note));
        return found;
    }
    // The register of the office's folder "biuro": Ania's, with `bills`
    // bills, the rights `mode`.
    QString registerOfAnia(int bills, mode_t mode)
    {
        const QString reg = path(u"biuro/dokumenty_r.dat"_s);
        EXPECT_TRUE(biuro::folderGrupy(path(u"biuro"_s)));
        QFile::copy(register_(), reg);
        for (int i = 1; i <= bills; ++i)
            rejestr::dopisz(reg, rachunekNr(QString::number(i)));
        EXPECT_TRUE(biuro::plikGrupy(reg, biuro::ania, mode));
        return reg;
    }
    // What a delete of `removed` copying `rebuilt` over the register in
    // place leaves when it stops after deciding.
    void decidedCopy(const QString &folder, const QByteArray &rebuilt, const TDokument &removed)
    {
        const QString reg = path(folder + u"dokumenty_r.dat");
        rejestr::zapiszUsuniety(reg, removed, [] {});
        putFile(path(folder + u"dokumenty_r.nowy"), rebuilt);
        rejestr::ustawLicznikPrzepisan(reg, rejestr::licznikPrzepisan(reg) + 1, [] {});
    }
};

TEST_F(RejestrTest, AppendOverwriteAndDelete)
{
    EXPECT_EQ(rejestr::dopisz(register_(), rachunekNr("1")), 2);
    EXPECT_EQ(rejestr::dopisz(register_(), rachunekNr("2")), 3);
    EXPECT_EQ(rejestr::dopisz(register_(), rachunekNr("3")), 4);
    EXPECT_EQ(numeryRejestru(register_()), (QStringList{"0", "1", "2", "3"}));

    rejestr::zapiszNaMiejscu(register_(), 3, rachunekNr("2"), rachunekNr("2a"));
    EXPECT_EQ(numeryRejestru(register_()), (QStringList{"0", "1", "2a", "3"}));

    rejestr::usun(register_(), 2, rachunekNr("1"));
    EXPECT_EQ(numeryRejestru(register_()), (QStringList{"0", "2a", "3"}));
    const rejestr::DokumentNaPozycji last = rejestr::czytajOstatni(register_());
    EXPECT_EQ(last.pozycja, 3);
    EXPECT_EQ(last.dokument.numerator.text(), QStringLiteral("3"));
    EXPECT_EQ(leftBehind(), QStringList{"dokumenty_r.dat"}) << "no lock or temporary file stays behind";
}

TEST_F(RejestrTest, OnlyTheRecordShownIsChanged)
{
    rejestr::dopisz(register_(), rachunekNr("1"));
    const QByteArray before = fileBytes(register_());
    const struct
    {
        const char *what;
        std::function<void()> action;
    } cases[] = {
        {"overwrite a changed record", [&] { rejestr::zapiszNaMiejscu(register_(), 2, rachunekNr("9"), rachunekNr("x")); }},
        {"overwrite past the end", [&] { rejestr::zapiszNaMiejscu(register_(), 3, rachunekNr("1"), rachunekNr("x")); }},
        {"delete a changed record", [&] { rejestr::usun(register_(), 2, rachunekNr("9")); }},
        {"delete at position 0", [&] { rejestr::usun(register_(), 0, rachunekNr("1")); }},
    };
    for (const auto &c : cases) {
        bool refused = false;
        try {
            c.action();
        } catch (const Notice &) {
            refused = true;
        }
        EXPECT_TRUE(refused) << c.what;
        EXPECT_EQ(fileBytes(register_()), before) << c.what;
    }
}

TEST_F(RejestrTest, MissingRegisterOrFolderIsTold)
{
    EXPECT_EQ(ioMessageOf([&] { rejestr::dopisz(path("brak.dat"), rachunekNr("1")); }), QStringLiteral("File not found."));
    EXPECT_EQ(ioMessageOf([&] { rejestr::dopisz(path("Brak/dokumenty_r.dat"), rachunekNr("1")); }),
              QStringLiteral("Invalid filename."));
}

TEST_F(RejestrTest, FailedDeleteLeavesTheWholeOldRegister)
{
    for (int i = 1; i <= 50; ++i)
        rejestr::dopisz(register_(), rachunekNr(QString::number(i)));
    const QByteArray before = fileBytes(register_());
    const QString message = ioMessageOf([&] {
        const FileSizeLimit limit(20 * sizeof(TDokument));
        rejestr::usun(register_(), 2, rachunekNr("1"));
    });
    EXPECT_EQ(message, QStringLiteral("Disk full."));
    EXPECT_EQ(fileBytes(register_()), before);
    EXPECT_EQ(leftBehind(), QStringList{"dokumenty_r.dat"});
}

// A delete stopped after the share had removed the register but before its
// rebuilt copy took the name: the next reader finishes it. A rebuilt copy
// beside a register is a delete that never happened, and goes.
TEST_F(RejestrTest, AHalfDoneDeleteIsFinishedOrForgotten)
{
    rejestr::dopisz(register_(), rachunekNr("1"));
    const QByteArray whole = fileBytes(register_());
    const QByteArray rebuilt = whole.left(sizeof(TDokument));

    putFile(path("dokumenty_r.old"), rebuilt);
    rejestr::zapiszUsuniety(register_(), rachunekNr("1"), [] {});
    QFile::remove(register_());
    EXPECT_EQ(numeryRejestru(register_()), QStringList{"0"});
    EXPECT_EQ(leftBehind(), QStringList{"dokumenty_r.dat"});

    putFile(register_(), whole);
    putFile(path("dokumenty_r.old"), rebuilt);
    rejestr::dopisz(register_(), rachunekNr("2"));
    EXPECT_EQ(numeryRejestru(register_()), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(leftBehind(), QStringList{"dokumenty_r.dat"});
}

// A scan a block at a time sees the records czytajWszystkie sees, at their
// positions, across blocks and without an incomplete tail; a delete copying
// the register over itself that begins during the scan refuses it, and one
// stopped before it is finished first.
TEST_F(RejestrTest, BlocksHoldEveryWholeRecordAndADeleteInPlaceIsNotReadHalfDone)
{
    QByteArray bytes = fileBytes(register_());
    for (int i = 1; i <= 700; ++i) {
        const TDokument d = rachunekNr(QString::number(i));
        bytes += QByteArray(reinterpret_cast<const char *>(&d), sizeof d);
    }
    putFile(register_(), bytes + QByteArray(100, 'x'));
    const auto bloki = [&] {
        QStringList read;
        rejestr::czytajBlokami(register_(), [&](qint64 pierwsza, const TDokument *d, qint64 ile) {
            EXPECT_EQ(pierwsza, read.size() + 1);
            EXPECT_GT(ile, 0);
            for (qint64 i = 0; i < ile; ++i)
                read << d[i].numerator.text();
        });
        return read;
    };
    const QStringList all = numeryRejestru(register_());
    ASSERT_EQ(all.size(), 701);
    EXPECT_EQ(bloki(), all);

    const QByteArray rebuilt = bytes.left(700 * qsizetype(sizeof(TDokument)));
    QString notice;
    try {
        rejestr::czytajBlokami(register_(), [&](qint64 pierwsza, const TDokument *, qint64) {
            if (pierwsza == 1)
                decidedCopy(QString(), rebuilt, rachunekNr("700"));
        });
    } catch (const Notice &n) {
        notice = n.text();
    }
    EXPECT_TRUE(notice.contains(QStringLiteral("w trakcie odczytu zmieniany"))) << notice.toStdString();

    EXPECT_EQ(bloki(), all.first(700)) << "the stopped copy is finished before the scan";
    EXPECT_EQ(leftBehind(), QStringList{"dokumenty_r.dat"});
}

// On two threads every block comes once, with its records at their
// positions; a failure on either thread is thrown, after the other one
// was told (it would otherwise wait for the failed block's turn), and a
// delete in place begun during the scan refuses it as above.
TEST_F(RejestrTest, BlocksOnTwoThreadsComeOnceAndAFailureOnEitherEndsBoth)
{
    QByteArray bytes = fileBytes(register_());
    for (int i = 1; i <= 1000; ++i) {
        const TDokument d = rachunekNr(QString::number(i));
        bytes += QByteArray(reinterpret_cast<const char *>(&d), sizeof d);
    }
    putFile(register_(), bytes);
    std::mutex mutex;
    std::map<qint64, QStringList> bloki;
    const auto czytaj = [&](const std::function<void()> &w1) {
        bloki.clear();
        rejestr::czytajBlokamiWDwochWatkach(
            register_(),
            [&](qint64 numer, qint64 pozycja, const TDokument *d, qint64 ile) {
            if (numer == 1)
                w1();
            QStringList numery;
            for (qint64 i = 0; i < ile; ++i)
                numery << d[i].numerator.text() + u'@' + QString::number(pozycja + i);
            const std::lock_guard lock(mutex);
            EXPECT_TRUE(bloki.emplace(numer, numery).second) << numer;
            },
            [] {});
    };
    czytaj([] {});
    QStringList wszystkie, oczekiwane;
    for (const auto &[numer, numery] : bloki)
        wszystkie += numery;
    for (int i = 0; i <= 1000; ++i)
        oczekiwane << QString::number(i) + u'@' + QString::number(i + 1);
    EXPECT_EQ(wszystkie, oczekiwane);
    ASSERT_GT(bloki.size(), 3u) << "blocks on both threads, more than once";
    EXPECT_EQ(bloki.rbegin()->first, qint64(bloki.size()) - 1);

    for (const qint64 zly : {0, 1, 2}) {
        std::atomic<bool> powiedziano = false;
        EXPECT_THROW(rejestr::czytajBlokamiWDwochWatkach(
                         register_(),
                         [&](qint64 numer, qint64, const TDokument *, qint64) {
            if (numer == zly)
                throw IoError(IoError::DiskFull);
            // The other thread waits for the failed block, as the export does.
            while (numer > zly && !powiedziano)
                std::this_thread::yield();
                         },
                         [&] { powiedziano = true; }),
                     IoError)
            << zly;
    }

    QString notice;
    try {
        czytaj([&] { decidedCopy(QString(), bytes.left(999 * qsizetype(sizeof(TDokument))), rachunekNr("999")); });
    } catch (const Notice &n) {
        notice = n.text();
    }
    EXPECT_TRUE(notice.contains(QStringLiteral("w trakcie odczytu zmieniany"))) << notice.toStdString();
}

// A member who may change the folder but not the register (another's, not
// the group's) is refused before the delete is decided, naming the file:
// nothing half done, and every reader reads the register as it was.
TEST_F(RejestrTest, ADeleteByAMemberWhoMayNotWriteTheRegisterIsRefusedBeforeItIsDecided)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "acting as two users needs root";
    const QString reg = registerOfAnia(3, 0644);
    const QByteArray before = fileBytes(reg);
    QString notice;
    {
        const OrdinaryUserAccess bartek(biuro::bartek, biuro::grupa);
        try {
            rejestr::usun(reg, 3, rachunekNr("2"));
        } catch (const Notice &n) {
            notice = n.text();
        }
        EXPECT_EQ(numeryRejestru(reg), (QStringList{"0", "1", "2", "3"}));
    }
    EXPECT_TRUE(notice.startsWith(u"Brak prawa zapisu do pliku "_s + reg)) << notice.toStdString();
    EXPECT_EQ(fileBytes(reg), before);
    EXPECT_EQ(leftBehind(u"biuro"_s), QStringList{"dokumenty_r.dat"});
    EXPECT_EQ(rejestr::licznikPrzepisan(reg), 0);
    EXPECT_TRUE(rejestr::usuniete(reg).isEmpty()) << "nothing noted as deleted";
}

// A register of another member of the office is not replaced by a file of
// the one deleting (the others could no longer write it): it is rebuilt
// beside it and copied over in place. A copy stopped half-way is finished by
// whoever takes the lock next.
TEST_F(RejestrTest, ADeleteInTheRegisterOfAnotherMemberKeepsItTheOffices)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "acting as two users needs root";
    const QString reg = registerOfAnia(400, 0664);
    struct stat before;
    ::stat(QFile::encodeName(reg).constData(), &before);
    {
        const OrdinaryUserAccess bartek(biuro::bartek, biuro::grupa);
        rejestr::usun(reg, 3, rachunekNr("2"));
    }
    struct stat after;
    ::stat(QFile::encodeName(reg).constData(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, biuro::ania);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    QStringList expected{"0"};
    for (int i = 1; i <= 400; ++i)
        if (i != 2)
            expected << QString::number(i);
    EXPECT_EQ(numeryRejestru(reg), expected);
    EXPECT_EQ(leftBehind(u"biuro"_s), QStringList{"dokumenty_r.dat"});

    // Stopped after a third of the copy: the register is part new, part old.
    const QByteArray old = fileBytes(reg);
    const QByteArray rebuilt = QByteArray(old).remove(sizeof(TDokument), sizeof(TDokument));
    const qsizetype copied = 100 * sizeof(TDokument) + 17;
    decidedCopy(u"biuro/"_s, rebuilt, rachunekNr("1"));
    putFile(reg, rebuilt.left(copied) + old.mid(copied));
    rejestr::dopisz(reg, rachunekNr("401"));
    expected.removeAt(1);
    expected << "401";
    EXPECT_EQ(numeryRejestru(reg), expected);
    EXPECT_EQ(leftBehind(u"biuro"_s), QStringList{"dokumenty_r.dat"});
}
