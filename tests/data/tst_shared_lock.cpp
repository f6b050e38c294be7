#include "data/notice.h"
#include "data/shared_lock.h"
#include "tests/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <future>
#include <thread>
#include <sys/wait.h>

class SharedLockTest : public TempFolderTest
{
protected:
    const QuickLockTimings timings;
    static constexpr qint64 staleAfter = QuickLockTimings::quick.staleAfter.count();
    static constexpr qint64 longestWait = QuickLockTimings::quick.longestWait.count();
};

// What a killed holder can leave behind, in every state it can die in: the
// lock is taken over once it has been silent for long enough, and nothing of
// it stays after the new holder lets go.
TEST_F(SharedLockTest, LocksLeftByKilledHoldersAreTakenOverAfterSeconds)
{
    makeFolder(QStringLiteral("zabity.dat.lck"));
    putFile(path("zabity.dat.lck/wlasciciel"), "stacja 4242 abc 17" + QByteArray(110, ' ') + '\n');
    makeFolder(QStringLiteral("bez_wlasciciela.dat.lck"));
    putFile(path("stara_wersja.dat.lck"), "4242\nrachunek\nstacja\n");

    const auto take = [&](const char *file) {
        return std::async(std::launch::async, [this, file] {
            QElapsedTimer t;
            t.start();
            const SharedLock lock(path(QString::fromLatin1(file)), QStringLiteral("zajęty"));
            const qint64 waited = t.elapsed();
            const QByteArray owner = fileBytes(path(QString::fromLatin1(file) + u".lck/wlasciciel"));
            return std::make_pair(waited, owner);
        });
    };
    auto killed = take("zabity.dat");
    auto empty = take("bez_wlasciciela.dat");
    auto older = take("stara_wersja.dat");
    for (auto *f : {&killed, &empty, &older}) {
        const auto [waited, owner] = f->get();
        // Taken once stale, never before; taken at all means the wait did
        // not run out (a busy machine only makes it later).
        EXPECT_GE(waited, staleAfter);
        const QByteArray me = QSysInfo::machineHostName().toUtf8() + ' ' + QByteArray::number(getpid()) + ' ';
        EXPECT_TRUE(owner.startsWith(me)) << owner.toStdString();
    }
    EXPECT_EQ(entries(), QStringList());
}

// A program killed holding two locks (the register's and the parameters')
// holds the next one up no longer than one lock does.
TEST_F(SharedLockTest, TwoLocksOfOneKilledHolderCostOneWait)
{
    const QByteArray zabity = "stacja 4343 xyz 5" + QByteArray(110, ' ') + '\n';
    for (const char *lock : {"rejestr.dat.lck", "parametry.dat.lck"}) {
        makeFolder(QString::fromLatin1(lock));
        putFile(path(QString::fromLatin1(lock) + u"/wlasciciel"), zabity);
    }
    QElapsedTimer t;
    t.start();
    const SharedLock pierwsza(path("rejestr.dat"), QStringLiteral("zajęty"));
    const qint64 poPierwszej = t.elapsed();
    const SharedLock druga(path("parametry.dat"), QStringLiteral("zajęty"));
    EXPECT_GE(poPierwszej, staleAfter);
    EXPECT_LT(t.elapsed() - poPierwszej, staleAfter) << "the second lock waited for the holder all over again";
}

TEST_F(SharedLockTest, AHolderTakenOverWritesNothingAndLeavesTheLockToTheNewOwner)
{
    const QByteArray other = "inna 1 xyz 0" + QByteArray(115, ' ') + '\n';
    {
        const SharedLock lock(path("plik.dat"), QStringLiteral("Plik jest zajęty."));
        EXPECT_NO_THROW(lock.confirm("test"));
        putFile(path("plik.dat.lck/wlasciciel"), other);
        try {
            lock.confirm("test");
            ADD_FAILURE() << "the lost lock was not noticed";
        } catch (const Notice &n) {
            EXPECT_EQ(n.text(), QStringLiteral("Plik jest zajęty."));
        }
    }
    EXPECT_EQ(fileBytes(path("plik.dat.lck/wlasciciel")), other);
}

// A user who may only read the folder is told so at once, in Polish, rather
// than after the longest wait with "File access denied.".
TEST_F(SharedLockTest, AFolderTheUserMayOnlyReadIsSaidSoAtOnce)
{
    makeFolder(QStringLiteral("ro"));
    QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QElapsedTimer t;
    t.start();
    QString notice;
    {
        const OrdinaryUserAccess user;
        try {
            const SharedLock lock(path("ro/plik.dat"), QStringLiteral("zajęty"));
        } catch (const Notice &n) {
            notice = n.text();
        }
    }
    EXPECT_LT(t.elapsed(), longestWait);
    EXPECT_EQ(notice,
              u"Brak prawa zapisu w katalogu " + QDir::toNativeSeparators(path("ro"))
                  + u" – tu można tylko czytać. Nic nie zapisano.");
    EXPECT_EQ(QDir(path("ro")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST_F(SharedLockTest, TheFolderMustBeThere)
{
    EXPECT_EQ(ioMessageOf([&] { const SharedLock lock(path("Brak/plik.dat"), QString()); }),
              QStringLiteral("Invalid filename."));
}

// A holder letting go on a share may have its folder removal refused and
// repeated; its repeat can remove the folder another station has just made,
// before that station wrote its name into it. That station has no lock then,
// and tries again rather than failing. The repeats come as a share answers,
// some a millisecond apart: removals without a pause on an idle processor
// would win every race, which no station's repeats do.
TEST_F(SharedLockTest, AFolderRemovedAsItIsMadeIsMadeAgain)
{
    const QByteArray folder = QFile::encodeName(path("plik.dat.lck"));
    std::atomic<bool> stop = false;
    auto lateRemovals = std::async(std::launch::async, [&] {
        for (int i = 0; !stop; ++i) {
            ::rmdir(folder.constData());
            if (i % 16 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int taken = 0;
    QString failure;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000 && failure.isEmpty()) {
        try {
            const SharedLock lock(path("plik.dat"), QStringLiteral("zajęty"));
            ++taken;
        } catch (const IoError &e) {
            failure = e.message();
        }
    }
    stop = true;
    lateRemovals.get();
    EXPECT_EQ(failure, QString()) << "after " << taken << " locks";
    EXPECT_GT(taken, 0);
}

// A holder killed in an office's group folder leaves a lock that the other
// members may take over: it is made with the folder's rights, whatever the
// holder's umask. One they may not write (an older one, or one a share gave
// its own rights) is moved aside, and removed later by a user who may.
TEST_F(SharedLockTest, ALockLeftByAnotherMemberOfTheOfficeIsTakenOver)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "acting as two users needs root";
    ASSERT_TRUE(biuro::folderGrupy(path("biuro")));
    const pid_t ania = ::fork();
    if (ania == 0) {
        ::umask(022);
        ::setfsgid(biuro::grupa);
        ::setfsuid(biuro::ania);
        new SharedLock(path("biuro/a.dat"), QStringLiteral("zajęty"));
        ::_exit(0);
    }
    ASSERT_GT(ania, 0);
    ::waitpid(ania, nullptr, 0);
    ASSERT_TRUE(QFileInfo(path("biuro/a.dat.lck/wlasciciel")).isFile());
    for (const char *lock : {"biuro/b.dat.lck", "biuro/c.dat.lck"}) {
        makeFolder(QString::fromLatin1(lock));
        putFile(path(lock) + u"/wlasciciel", "stacja 4242 abc 17" + QByteArray(110, ' ') + '\n');
        ASSERT_TRUE(biuro::plikGrupy(path(lock) + u"/wlasciciel", biuro::ania, 0644));
        ASSERT_TRUE(biuro::plikGrupy(path(lock), biuro::ania, 0755));
    }

    const auto takeAsBartek = [&](const char *file) {
        return std::async(std::launch::async, [this, file] {
            const OrdinaryUserAccess bartek(biuro::bartek, biuro::grupa);
            try {
                const SharedLock lock(path(QString::fromLatin1(file)), QStringLiteral("zajęty"));
                return QString();
            } catch (const Notice &n) {
                return n.text();
            } catch (const IoError &e) {
                return e.message();
            }
        });
    };
    auto a = takeAsBartek("biuro/a.dat");
    auto b = takeAsBartek("biuro/b.dat");
    EXPECT_EQ(a.get(), QString());
    EXPECT_EQ(b.get(), QString());
    // The same stopped program's other lock goes without the whole wait.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(takeAsBartek("biuro/c.dat").get(), QString());
    EXPECT_LT(t.elapsed(), staleAfter);
    const auto left = [&] {
        return QDir(path("biuro")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    ASSERT_EQ(left().size(), 2) << left().join(u' ').toStdString();
    EXPECT_TRUE(left().value(0).startsWith(u".b.dat.lck.stara-")) << left().join(u' ').toStdString();
    EXPECT_TRUE(left().value(1).startsWith(u".c.dat.lck.stara-")) << left().join(u' ').toStdString();
    {
        const OrdinaryUserAccess byAnia(biuro::ania, biuro::grupa);
        const SharedLock b(path("biuro/b.dat"), QStringLiteral("zajęty"));
        const SharedLock c(path("biuro/c.dat"), QStringLiteral("zajęty"));
    }
    EXPECT_EQ(left(), QStringList());
}
