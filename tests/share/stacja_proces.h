#pragma once

// A workstation's helper process (tests/helpers/stacja.cpp), started by the
// tests that run several workstations at once, and what it said.

#include "tests/test_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <csignal>

// The state of a process: 'T' while stopped.
inline char processState(qint64 pid)
{
    const QByteArray stat = fileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end >= 0 && end + 2 < stat.size() ? stat[end + 2] : '?';
}

class Stacja
{
public:
    explicit Stacja(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(HELPER_DIR "/stacja"), arguments);
        m_process.waitForStarted();
    }
    ~Stacja()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Stacja(const Stacja &) = delete;
    Stacja &operator=(const Stacja &) = delete;

    // Waits for the end; the exit status, or -1, with what it said kept.
    int finish(int timeoutMs = 600000)
    {
        // waitForFinished() says false for a process already seen to end.
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
            return -1;
        read();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    void killNow()
    {
        ::kill(m_process.processId(), SIGKILL);
        m_process.waitForFinished();
        read();
    }
    bool waitForLine(const QString &line, int timeoutMs)
    {
        return waitFor([&] { return m_out.contains(line); }, timeoutMs);
    }
    // Waits until it has stopped itself at its step (--zatrzymaj).
    bool waitUntilStopped(int timeoutMs)
    {
        return waitFor(
            [&] { return !said(QStringLiteral("zatrzymany")).isEmpty() && processState(m_process.processId()) == 'T'; },
            timeoutMs);
    }
    void resume() { ::kill(m_process.processId(), SIGCONT); }
    void endInput() { m_process.closeWriteChannel(); }

    // The lines that start with `word`, without it.
    QStringList said(const QString &word) const
    {
        QStringList result;
        for (const QString &line : m_out)
            if (line.startsWith(word + u' '))
                result << line.mid(word.size() + 1);
        return result;
    }
    QString errors() const { return m_err; }
    // Everything it said, for a failure's message.
    QString log() const { return m_out.join(u'\n') + u'\n' + m_partial + m_err; }

private:
    template<typename Done>
    bool waitFor(Done &&done, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(20);
            read();
            if (done())
                return true;
        }
        read();
        return done();
    }

    void read()
    {
        m_partial += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        const qsizetype end = m_partial.lastIndexOf(u'\n');
        if (end >= 0) {
            m_out += m_partial.left(end).split(u'\n');
            m_partial = m_partial.mid(end + 1);
        }
        m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
    }

    QProcess m_process;
    QStringList m_out;
    QString m_partial;
    QString m_err;
};
