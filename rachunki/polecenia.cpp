/*
 * Runs one command of the tool from its argument list to its exit status. rachunkiNaKonsoli() sets
 * up the streams and calls rachunki(), which turns exceptions into a message and status 1 around
 * wykonaj(), where the command is found in a table and called. Only after status 0 does
 * codziennaKopia() look at the same arguments again to find the data folder to back up.
 */
#include "rachunki/polecenia.h"

#include "data/kopie_codzienne.h"
#include "data/ostrzezenia.h"
#include "rachunki/katalogi.h"
#include "rachunki/wydruk_pdf.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTextStream>

#include <map>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one. The
// macro makes sure the help text is registered even when linked from a static library.
static QString pomoc()
{
    Q_INIT_RESOURCE(rachunki);
    QFile plik(u":/pomoc.txt"_s);
    plik.open(QIODevice::ReadOnly);
    return QString::fromUtf8(plik.readAll());
}

namespace {

int wykonaj(const QStringList &argumenty, Console &k)
{
    using Polecenie = int (*)(const QStringList &, Console &);
    // The printing commands go through drukowanie(), asked for only when such a command runs, so
    // the others work without it.
    static const std::map<QString, Polecenie> polecenia = {
        {u"zaloz"_s, zaloz},
        {u"firma"_s, firma},
        {u"parametry"_s, parametry},
        {u"czcionka"_s, czcionka},
        {u"klienci"_s, klienci},
        {u"uslugi"_s, uslugi},
        {u"lista"_s, lista},
        {u"eksport"_s, eksport},
        {u"podliczenie"_s, podliczenie},
        {u"drukuj"_s, [](const QStringList &a, Console &k) { return drukowanie().drukuj(a, k); }},
        {u"wystaw"_s, wystaw},
        {u"usun"_s, usun},
        {u"zaplata"_s, zaplata},
        {u"zalegle"_s, zalegle},
        {u"ewidencja"_s, ewidencja},
        {u"stawki"_s, stawki},
        {u"sprawdz"_s, sprawdz},
        {u"kopia"_s, kopia},
        {u"odtworz"_s, odtworz},
        {u"wyslij"_s, [](const QStringList &a, Console &k) { return drukowanie().wyslij(a, k); }},
        {u"wezwanie"_s, [](const QStringList &a, Console &k) { return drukowanie().wezwanie(a, k); }},
    };

    // The command is the first word; "--katalog" may stand before it.
    QStringList reszta = argumenty;
    // Options found before the command are put back in front of its own: "--katalog X lista
    // --suma" calls lista with "--katalog X --suma".
    QStringList przed;
    while (!reszta.isEmpty() && reszta.front().startsWith(u'-')) {
        const QString opcja = reszta.takeFirst();
        if (opcja == u"-h" || opcja == u"--help") {
            k.out << pomoc();
            return 0;
        }
        if (opcja == u"--version") {
            k.out << "rachunki " << QCoreApplication::applicationVersion() << Qt::endl;
            return 0;
        }
        if (opcja != u"--katalog" && !opcja.startsWith(u"--katalog="))
            throw Notice(u"Nieznana opcja "_s + opcja + u". Pomoc: rachunki --help");
        przed << opcja;
        // Written without "=", the option owns the next word, which must not be mistaken for the
        // command.
        if (opcja == u"--katalog" && !reszta.isEmpty())
            przed << reszta.takeFirst();
    }
    // No command is a usage error: the help goes to the error stream, with status 2 rather than 0.
    if (reszta.isEmpty()) {
        k.err << pomoc();
        return 2;
    }
    if (reszta.front() == u"pomoc") {
        k.out << pomoc();
        return 0;
    }
    const auto polecenie = polecenia.find(reszta.front());
    if (polecenie == polecenia.end())
        throw Notice(u"Nieznane polecenie „"_s + reszta.front() + u"”. Pomoc: rachunki --help");
    reszta.removeFirst();
    // Asked for anywhere after the command, help is shown instead of running it, so nothing is
    // changed.
    if (reszta.contains(u"--help"_s) || reszta.contains(u"-h"_s)) {
        k.out << pomoc();
        return 0;
    }
    return polecenie->second(przed + reszta, k);
}

// After a command that went well, the day's backup of its data folder is
// started in the background where there is none yet (not after the
// commands that make or restore a data folder or back it up).
void codziennaKopia(const QStringList &argumenty, Console &k)
{
    Arguments a;
    QString polecenie;
    // A looser reading than the command's own: just the folder and the command matter. Before the
    // command wykonaj() accepts no option but "--katalog", so the first word that is neither an
    // option nor the folder is the command.
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        const QString &arg = argumenty[i];
        if (arg == u"--katalog" && i + 1 < argumenty.size())
            a.options.insert(u"katalog"_s, argumenty[++i]);
        else if (arg.startsWith(u"--katalog="))
            a.options.insert(u"katalog"_s, arg.mid(10));
        else if (arg.startsWith(u'-'))
            continue;
        else if (polecenie.isEmpty())
            polecenie = arg;
    }
    static const QStringList bez = {u"zaloz"_s, u"kopia"_s, u"odtworz"_s, u"pomoc"_s};
    // A run that only printed the help or the version also ends with status 0, but has no data
    // folder to back up.
    if (polecenie.isEmpty() || bez.contains(polecenie) || argumenty.contains(u"--help"_s) || argumenty.contains(u"-h"_s))
        return;
    try {
        const Katalogi kat = katalogi(a);
        // An empty text means there is nothing to report; anything else becomes a warning and
        // leaves the exit status alone.
        if (const QString blad = kopie::codziennaWTle(kat.start, kat.dane, QCoreApplication::applicationFilePath());
            !blad.isEmpty())
            k.warn(blad);
    } catch (const Notice &) {
        // The command went well; its folder cannot be looked at for a backup now.
    } catch (const IoError &) {
    }
}

} // namespace

int rachunki(const QStringList &argumenty, Console &k)
{
    ostrzezenia::ustawOdbiorce([&k](const QString &tekst) { k.warn(tekst); });
    // The receiver holds a reference to `k`, so it is removed on every way out, before the console
    // can cease to exist.
    const auto poPoleceniu = qScopeGuard([] { ostrzezenia::ustawOdbiorce({}); });
    QString blad;
    try {
        return wykonaj(argumenty, k);
    } catch (const Notice &e) {
        blad = e.text();
    } catch (const IoError &e) {
        blad = describeFileError(e);
    } catch (const std::exception &e) {
        blad = QString::fromUtf8(e.what());
    }
    // What the command printed before failing goes out ahead of the error message.
    k.out.flush();
    k.err << "rachunki: " << blad << Qt::endl;
    return 1;
}

int rachunkiNaKonsoli(const char *wersja)
{
    QCoreApplication::setApplicationName(QStringLiteral("rachunki"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(wersja));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // With the descriptor given, OutputBuffer writes its bytes straight to standard output, past
    // the `out` stream.
    Console konsola{out, err, STDOUT_FILENO};
    const QStringList argumenty = QCoreApplication::arguments().mid(1);
    const int status = rachunki(argumenty, konsola);
    // The command's result is out before the backup is started or warned about.
    out.flush();
    if (status == 0)
        codziennaKopia(argumenty, konsola);
    return status;
}
