#pragma once

#include "data/io_error.h"
#include "data/shared_lock.h"
#include "data/temporary_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Tests make many data folders: the command-line tool they start makes no
// daily backups of them (the installed package's test proves those).
inline const bool bezKopiiCodziennych = qputenv("RACHUNEK_BEZ_KOPII", "1");

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// The seed of a test that draws at random: `zmienna` from the environment,
// or a new one; printed first, with the way to run the same draws again.
inline quint32 ziarnoTestu(const char *zmienna, const char *co)
{
    const quint32 ziarno =
        qEnvironmentVariableIsSet(zmienna) ? qgetenv(zmienna).toUInt() : QRandomGenerator::system()->generate();
    std::printf("%s: seed %u (%s=%u repeats it)\n", co, ziarno, zmienna, ziarno);
    std::fflush(stdout);
    return ziarno;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// What a program prints (pdftotext, pdfinfo); a text naming it when it fails.
inline QString outputOf(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What the error box says of a failed operation on `file`.
inline QString errorAbout(const char *text, const QString &file)
{
    return QStringLiteral("Błąd: ") + QString::fromUtf8(text) + QStringLiteral("\nPlik: ") + QDir::toNativeSeparators(file);
}

inline void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The number of a process of this machine that has ended.
inline pid_t endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// A temporary name for `target` in `folder` as a writer on this machine with
// process number `pid` makes it.
inline QString leftBy(pid_t pid, const QString &folder, const QString &target)
{
    QString name = QFile::decodeName(temporaryPath(QFile::encodeName(folder), QFile::encodeName(target)));
    return name.replace(u'-' + QString::number(::getpid()) + u'-', u'-' + QString::number(pid) + u'-');
}

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString root() const { return m_dir.path(); }
    void makeFolder(const QString &relative) const { ASSERT_TRUE(QDir(root()).mkpath(relative)); }
    QStringList entries(const QString &relative = QString()) const
    {
        return QDir(path(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir m_dir;
};

// Runs `action` and returns the message of the IoError it throws, or "" if none.
template<typename Action>
QString ioMessageOf(Action &&action)
{
    try {
        action();
    } catch (const IoError &e) {
        return e.message();
    }
    return QString();
}

// While alive, this process's locks keep a quarter of the real timings, so
// that a test waiting for a lock to go stale or a wait to run out spends
// seconds less; the real ones come back afterwards.
class QuickLockTimings
{
public:
    static constexpr SharedLock::Timings quick{std::chrono::milliseconds(250), std::chrono::milliseconds(1500),
                                               std::chrono::milliseconds(2500), std::chrono::milliseconds(250),
                                               std::chrono::milliseconds(1000)};
    QuickLockTimings() { SharedLock::setTimings(quick); }
    ~QuickLockTimings() { SharedLock::setTimings(SharedLock::Timings()); }
    QuickLockTimings(const QuickLockTimings &) = delete;
    QuickLockTimings &operator=(const QuickLockTimings &) = delete;
};

// While alive, files cannot grow past `bytes`: writes fail as on a full disk,
// for root as well.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
};

// While alive, this thread's file access is checked as an ordinary user's
// (nobody, or the user and group given), also when the tests run as root, so
// that permission bits stop a write: a root file system user keeps every
// right, any other loses them.
class OrdinaryUserAccess
{
public:
    explicit OrdinaryUserAccess(uid_t uid = 65534, gid_t gid = 65534)
    {
        if (runningAsRoot()) {
            ::setfsgid(gid);
            ::setfsuid(uid);
        }
    }
    ~OrdinaryUserAccess()
    {
        if (runningAsRoot()) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    OrdinaryUserAccess(const OrdinaryUserAccess &) = delete;
    OrdinaryUserAccess &operator=(const OrdinaryUserAccess &) = delete;
};

// Two people of one office on this machine: users of one group, with no
// account here (numbers only), and a folder of that group as offices share
// it (set-group-ID, the group may write).
namespace biuro {
constexpr gid_t grupa = 60000;
constexpr uid_t ania = 60001;
constexpr uid_t bartek = 60002;

// The folder above it (a test's temporary folder) becomes one others may enter.
inline bool folderGrupy(const QString &folder)
{
    return QDir().mkpath(folder) && ::chmod(QFile::encodeName(QFileInfo(folder).path()).constData(), 0755) == 0
        && ::chown(QFile::encodeName(folder).constData(), 0, grupa) == 0
        && ::chmod(QFile::encodeName(folder).constData(), 02775) == 0;
}

// A file of the office: `owner`'s, the group may write.
inline bool plikGrupy(const QString &file, uid_t owner, mode_t mode = 0664)
{
    return ::chown(QFile::encodeName(file).constData(), owner, grupa) == 0
        && ::chmod(QFile::encodeName(file).constData(), mode) == 0;
}
} // namespace biuro

// A small file system of its own (tmpfs) that a test can fill to the last
// byte; mounting needs root, so `mounted()` is false elsewhere and the test
// skips.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = m_dir.isValid()
            && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Takes every free byte left.
    void fill() const
    {
        QFile f(m_dir.filePath(QStringLiteral("zapelnienie")));
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {}
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// HOME and XDG_CONFIG_HOME at `folder` while the object lives, as for a user
// whose home it is (where files to send and settings go).
class HomeAt
{
public:
    explicit HomeAt(const QString &folder)
        : m_home(qgetenv("HOME"))
        , m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QFile::encodeName(folder));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/.config")));
    }
    ~HomeAt()
    {
        qputenv("HOME", m_home);
        m_config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", m_config);
    }
    HomeAt(const HomeAt &) = delete;
    HomeAt &operator=(const HomeAt &) = delete;

private:
    QByteArray m_home, m_config;
};

// While alive, the desktop's mail commands are recording stand-ins found
// first on the path: xdg-settings names `handler` as the mail program (none
// when empty), and xdg-email writes the arguments it was given, one a line.
class StandInMail
{
public:
    explicit StandInMail(const QByteArray &handler = "thunderbird.desktop")
        : m_path(qgetenv("PATH"))
    {
        const QByteArray bin = QFile::encodeName(m_dir.filePath(QStringLiteral("bin")));
        const QByteArray record = QFile::encodeName(recordFile());
        QDir().mkpath(QFile::decodeName(bin));
        writeScript(bin + "/xdg-email",
                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + ".tmp' && mv '" + record
                        + ".tmp' '" + record + "'\n");
        writeScript(bin + "/xdg-settings", "echo '" + handler + "'\n");
        qputenv("PATH", bin + ':' + m_path);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));
    }
    ~StandInMail()
    {
        qputenv("PATH", m_path);
        qunsetenv("XDG_CACHE_HOME");
    }
    StandInMail(const StandInMail &) = delete;
    StandInMail &operator=(const StandInMail &) = delete;

    // The arguments xdg-email was started with, once it has written them.
    QStringList call() const
    {
        for (int i = 0; i < 100 && !QFile::exists(recordFile()); ++i)
            ::usleep(100000);
        return QString::fromUtf8(fileBytes(recordFile())).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString recordFile() const { return m_dir.filePath(QStringLiteral("xdg-email.txt")); }
    static void writeScript(const QByteArray &path, const QByteArray &body)
    {
        putFile(QFile::decodeName(path), "#!/bin/sh\n" + body);
        QFile::setPermissions(QFile::decodeName(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_dir;
    QByteArray m_path;
};
