// What a share answers for a moment (a file being replaced elsewhere, a
// client that lost its server, a name answered from a client's cache) is
// waited out by one policy; what lasts, or never passes, is told naming the
// file and changes nothing. The share's answers are made on demand here.

#include "data/io_error.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/ostrzezenia.h"
#include "data/parametry.h"
#include "data/rejestr.h"
#include "data/share_retry.h"
#include "data/shared_lock.h"
#include "tests/test_support.h"

#include <QDir>
#include <QScopeGuard>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace odmowy_udzialu {

// The share's next answers: `times` attempts of `call` on a file whose name
// ends with `file` are refused with `error`; `during` runs at the first.
struct Answer
{
    ShareCall call;
    const char *file;
    int error;
    int times;
    void (*during)() = nullptr;
};

Answer answer{};
int answered = 0;

int share(ShareCall call, const char *path)
{
    if (call != answer.call || !QByteArray(path).endsWith(answer.file) || answered >= answer.times)
        return 0;
    if (answered++ == 0 && answer.during)
        answer.during();
    return answer.error;
}

TDokument bill(const QString &numerator)
{
    TDokument d{};
    d.numerator.setText(numerator);
    d.rozszerzenie.setText(u"2026"_s);
    d.odbiorca1.setText(u"Anna Nowak"_s);
    d.rodzaj.setText(u"F"_s);
    return d;
}

QString registerPath;

// Another workstation takes the register's lock over, as one does after
// this one stalled for long.
void takenOver()
{
    putFile(SharedLock::pathFor(registerPath) + u"/wlasciciel"_s, "inna-stacja 1 x 0\n");
}

// Each case has a folder of its own: a station's journal would put back
// what an earlier case left out of the register.
class OdmowyUdzialuTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        fresh();
        setShareFault(share);
    }
    void TearDown() override { setShareFault(nullptr); }

    // A new folder with a register of one bill and the bill parameters.
    void fresh()
    {
        setShareFault(nullptr);
        m_folder = path(QString::number(++m_cases));
        QDir().mkpath(m_folder);
        registerPath = reg();
        const TDokument pad = startOfPadRecord(QDate(2026, 1, 2));
        putFile(reg(), QByteArray(reinterpret_cast<const char *>(&pad), sizeof pad));
        rejestr::dopisz(reg(), bill(u"1"_s));
        TRachunekParam parametry{};
        parametry.numerator.setText(u"3"_s);
        writeRecordFile(parameters(), parametry);
        ostrzezenia::odbierz();
        setShareFault(share);
    }
    QString reg() const { return m_folder + u"/dokumenty_r.dat"_s; }
    QString parameters() const { return m_folder + u"/rachunek.dat"_s; }
    void answers(const Answer &a)
    {
        answer = a;
        answered = 0;
    }
    QStringList numbers() const
    {
        QStringList result;
        rejestr::czytajWszystkie(reg(), [&](qint64, const TDokument &d) {
            if (!isStartOfPad(d))
                result << d.numerator.text();
        });
        return result;
    }
    QStringList folder() const
    {
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private:
    QString m_folder;
    int m_cases = 0;
};

TEST_F(OdmowyUdzialuTest, PassingRefusalsAreWaitedOutOnEveryKindOfCall)
{
    const auto append = [this] {
        rejestr::dopisz(reg(), bill(u"2"_s));
        EXPECT_EQ(numbers(), (QStringList{u"1"_s, u"2"_s}));
    };
    const auto read = [this] { EXPECT_EQ(numbers(), QStringList{u"1"_s}); };
    const auto change = [this] {
        changeRecordFile<TRachunekParam>(parameters(), [](TRachunekParam &p) { p.numerator.setText(u"7"_s); });
        EXPECT_EQ(readOrEmpty<TRachunekParam>(parameters()).numerator.text(), u"7"_s);
    };
    const auto remove = [this] {
        rejestr::usun(reg(), 2, rejestr::czytaj(reg(), 2));
        EXPECT_TRUE(numbers().isEmpty());
    };
    const struct
    {
        const char *what;
        Answer answer;
        std::function<void()> work;
    } cases[] = {
        {"register being replaced elsewhere", {ShareCall::Open, "dokumenty_r.dat", EACCES, 3}, append},
        {"client without its server, opening", {ShareCall::Open, "dokumenty_r.dat", EIO, 3}, read},
        {"client without its server, reading", {ShareCall::Read, "dokumenty_r.dat", EIO, 3}, read},
        {"client without its server, writing", {ShareCall::Write, "dokumenty_r.dat", EIO, 3}, append},
        {"length asked of a busy server", {ShareCall::Size, "dokumenty_r.dat", EIO, 3}, append},
        {"reading while a writer elsewhere is killed", {ShareCall::Read, "dokumenty_r.dat", EACCES, 3}, read},
        {"writing while a writer elsewhere is killed", {ShareCall::Write, "dokumenty_r.dat", EACCES, 3}, append},
        {"length asked while a writer elsewhere is killed", {ShareCall::Size, "dokumenty_r.dat", EACCES, 3}, append},
        {"flush interrupted", {ShareCall::Flush, "dokumenty_r.dat", EINTR, 3}, append},
        {"file open elsewhere while replaced", {ShareCall::Replace, "rachunek.dat", EBUSY, 3}, change},
        {"note beside the register open elsewhere", {ShareCall::Replace, "dokumenty_r.usuniete", EACCES, 3}, remove},
        {"lock's owner open elsewhere", {ShareCall::Remove, "wlasciciel", EBUSY, 3}, append},
        {"lock's folder not empty yet", {ShareCall::LockRemove, ".lck", ENOTEMPTY, 3}, append},
        {"lock looked at after the write", {ShareCall::LockLook, "wlasciciel", EIO, 3}, append},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        answers(c.answer);
        c.work();
        EXPECT_EQ(answered, c.answer.times) << "the share was asked";
        EXPECT_TRUE(ostrzezenia::odbierz().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(SharedLock::pathFor(reg()))) << "the lock went";
        EXPECT_FALSE(QFileInfo::exists(SharedLock::pathFor(parameters())));
    }
}

TEST_F(OdmowyUdzialuTest, RefusalsThatLastOrNeverPassNameTheFileAndChangeNothing)
{
    const struct
    {
        const char *what;
        Answer answer;
        bool change; // the parameters, else the register
        int code;
        const char *file;
    } cases[] = {
        {"no right to the register", {ShareCall::Open, "dokumenty_r.dat", EPERM, 1000}, false, IoError::AccessDenied,
         "dokumenty_r.dat"},
        {"a refusal that lasts", {ShareCall::Open, "dokumenty_r.dat", EACCES, 1000}, false, IoError::AccessDenied,
         "dokumenty_r.dat"},
        {"a write refused for good", {ShareCall::Write, "dokumenty_r.dat", EACCES, 1000}, false, IoError::AccessDenied,
         "dokumenty_r.dat"},
        {"a flush that failed is never repeated", {ShareCall::Flush, "dokumenty_r.dat", EIO, 1}, false,
         IoError::Unavailable, "dokumenty_r.dat"},
        {"another file system", {ShareCall::Replace, "rachunek.dat", EXDEV, 1}, true, 1000 + EXDEV, "rachunek.dat"},
        {"a server gone for good", {ShareCall::Open, "rachunek.dat", ETIMEDOUT, 1}, true, IoError::Unavailable,
         "rachunek.dat"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        const QByteArray registerBefore = fileBytes(reg());
        const QStringList folderBefore = folder();
        const QString file = QFileInfo(reg()).dir().filePath(QString::fromUtf8(c.file));
        answers(c.answer);
        try {
            if (c.change)
                changeRecordFile<TRachunekParam>(parameters(), [](TRachunekParam &p) { p.numerator.setText(u"9"_s); });
            else
                rejestr::dopisz(reg(), bill(u"2"_s));
            ADD_FAILURE() << "no error";
        } catch (const IoError &e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.path(), file);
            EXPECT_TRUE(e.messageWithFile().contains(QDir::toNativeSeparators(file))) << qPrintable(e.messageWithFile());
        }
        setShareFault(nullptr);
        if (c.answer.call == ShareCall::Flush) {
            // What was written stays, as after a full disk, and is said to be
            // (the batch's count of stored bills).
            EXPECT_EQ(numbers(), (QStringList{u"1"_s, u"2"_s}));
        } else {
            EXPECT_EQ(fileBytes(reg()), registerBefore);
        }
        EXPECT_EQ(readOrEmpty<TRachunekParam>(parameters()).numerator.text(), u"3"_s);
        EXPECT_EQ(folder(), folderBefore) << "no file left behind, no lock";
    }
}

TEST_F(OdmowyUdzialuTest, AStallOrAStaleAnswerAtTheCheckRefusesTheWrite)
{
    const QuickLockTimings timings;
    const struct
    {
        const char *what;
        Answer answer;
    } cases[] = {
        // Stalled before its write long enough for another to take over.
        {"stalled, taken over", {ShareCall::Write, "dokumenty_r.dat", 0, 1, takenOver}},
        // The client answers from its cache that the lock's owner file is
        // gone: the lock is no longer trusted.
        {"owner answered missing", {ShareCall::LockCheck, "wlasciciel", ENOENT, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        const QByteArray before = fileBytes(reg());
        answers(c.answer);
        EXPECT_THROW(rejestr::dopisz(reg(), bill(u"2"_s)), Notice);
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(fileBytes(reg()), before) << "nothing written";
    }
}

TEST_F(OdmowyUdzialuTest, ARegisterAnsweredMissingForAMomentIsStillReadWhole)
{
    rejestr::dopisz(reg(), bill(u"2"_s));
    answers({ShareCall::Open, "dokumenty_r.dat", ENOENT, 1});
    EXPECT_EQ(numbers(), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(answered, 1);
}

} // namespace odmowy_udzialu
