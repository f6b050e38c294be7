#pragma once

#include "rachunki/drukuj.h"
#include "rachunki/polecenia.h"
#include "tests/test_support.h"

#include <QProcess>
#include <QTextStream>

#include <ostream>

// What a run of the command-line tool gave.
struct Wynik
{
    int status = -1;
    QString out;
    QString err;
};

inline std::ostream &operator<<(std::ostream &os, const Wynik &w)
{
    return os << "status " << w.status << "\nout: " << w.out.toStdString() << "\nerr: " << w.err.toStdString();
}

// The tool run in-process, with its printing.
inline Wynik narzedzie(const QStringList &argumenty)
{
    wlaczDrukowanie();
    Wynik w;
    QTextStream out(&w.out);
    QTextStream err(&w.err);
    Console k{out, err};
    w.status = rachunki(argumenty, k);
    out.flush();
    err.flush();
    return w;
}

// A program run as a process of its own, a minute at most.
inline Wynik uruchomProgram(const QString &program, const QStringList &argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    Wynik w;
    if (!p.waitForFinished(60000))
        return w;
    w.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    w.out = QString::fromUtf8(p.readAllStandardOutput());
    w.err = QString::fromUtf8(p.readAllStandardError());
    return w;
}

// The tool on a temporary start folder.
class NarzedzieTest : public TempFolderTest
{
protected:
    // `argumenty` after "--katalog <the test's folder>".
    Wynik run(const QStringList &argumenty) const { return narzedzie(QStringList{"--katalog", root()} + argumenty); }

    // The folders the programs need, as "zaloz" makes them.
    void dataFolder() const
    {
        for (const char *folder : {"Admini", "Uslugi", "Szablony", "FONT"})
            makeFolder(QString::fromLatin1(folder));
    }
};
