// Test helper: one workstation working on a register or a parameter file,
// started by the tests that run several of them at once.
//
//   stacja [OPCJE] TRYB PLIK ...
//
//   dopisz REJESTR N TAG    appends bills TAG-1 .. TAG-N, each after a look
//                           at the register's size as a window would take;
//                           prints "ok TAG-i" for every save that reported
//                           success
//   zmien REJESTR N         N times saves in place or deletes a bill whose
//                           number starts with "C-"; prints "zmieniono C-i"
//                           or "usunieto C-i" for every change that reported
//                           success
//   popraw REJESTR NUMER    saves the bill NUMER in place with "zmieniony" as
//                           its second buyer line; prints "ok NUMER"
//   usun REJESTR NUMER      deletes the bill NUMER; prints "ok NUMER"
//   wystaw KATALOG N TAG    issues bills made from TAG-1 .. TAG-N with the
//                           next numbers; prints "ok TAG-i NUMER" for every
//                           bill stored, and "uwaga TAG-i: ..." when its
//                           number could not be written back
//   firma PLIK POLE TEKST   sets one field of the seller data as it is in
//                           the file now; prints "ok POLE=TEKST"
//   klient LISTA N TAG      makes the client list if it is missing and adds
//                           the clients TAG-1 .. TAG-N; prints "ok TAG-i"
//   zaplata ZAPLATY N TAG   records a payment of 1.00 for each of the bills
//                           TAG-1 .. TAG-N in the payments file ZAPLATY
//                           beside the register; prints "ok TAG-i"
//   czytaj REJESTR SEKUNDY [N]
//                           reads the last bill and the whole register
//                           again and again; a whole read refused because
//                           a delete began meanwhile is counted. With N,
//                           every whole read must hold bills of C-1 .. C-N
//                           in that order, each once; it prints "brak" and
//                           the ones it lacks
//   trzymaj PLIK...         takes the lock of every file in turn, prints
//                           "trzymam" and keeps them until its input ends
//                           (or it is killed); then prints "utracona PLIK"
//                           for a lock that is no longer its own
//   parametry PLIK N TAG    writes bill parameters made from TAG-i and
//                           reads them back, N times; prints "ok TAG-i"
//   dostep REJESTR          takes the register's lock and lets it go, as
//                           the next change of the register does
//   przywroc KATALOG        writes back the changes of one-record files
//                           below the data folder that a late write of
//                           another station replaced; prints "przywrocono
//                           PLIK" for each
//
// Options:
//   --szybko         the short lock timings of the tests; every process of
//                    one trial uses them
//   --zatrzymaj KROK stops the whole process (SIGSTOP) the first time a
//                    lock is checked before the step KROK (a write step,
//                    "zwolnij" or the beat "bicie"), or right after that
//                    check passed ("po:" and a write step), after printing
//                    "zatrzymany KROK"; it goes on on SIGCONT
//
// What the data layer tells the user in passing is printed as
// "ostrzezenie TEXT".
//
// A change refused with a notice (busy register, record moved) is tried
// again, and the notice goes to stderr; once the process has been stopped,
// the refusal is final: it prints "odmowa ID: NOTICE" and ends with 3.
// Ends with "czasy N srednio MS najdluzej MS" over the changes made, exit 4
// when a lock held was lost, exit 1 at the first failure that is not a
// notice.

#include "data/dziennik_plikow.h"
#include "data/edycja_listy.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/ostrzezenia.h"
#include "data/parametry.h"
#include "data/przywracanie.h"
#include "data/pola.h"
#include "data/rejestr.h"
#include "data/rodzaje_list.h"
#include "data/shared_lock.h"
#include "data/zaplaty.h"
#include "rachunek/core/wystawienie.h"
#include "tests/helpers/rachunek_testowy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Czasy
{
    int ile = 0;
    qint64 razem = 0;
    qint64 najdluzej = 0;

    template<typename Work>
    void zmierz(Work &&work)
    {
        QElapsedTimer t;
        t.start();
        work();
        const qint64 ms = t.elapsed();
        ++ile;
        razem += ms;
        najdluzej = std::max(najdluzej, ms);
    }
    void wypisz() const
    {
        std::printf("czasy %d srednio %.1f najdluzej %lld\n", ile, ile ? double(razem) / ile : 0.0, najdluzej);
    }
};

void powiedz(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The write step to stop at, until the process has stopped there once. The
// lock's beat reaches it on a thread of its own.
QByteArray krokZatrzymania;
std::atomic<bool> zatrzymany = false;
int odmowy = 0;

void zatrzymajSie(const char *krok)
{
    if (krokZatrzymania != krok || zatrzymany.exchange(true))
        return;
    powiedz(QStringLiteral("zatrzymany ") + QLatin1String(krok));
    // Sent to this thread, which stops before it takes another step; the
    // stop takes every other thread with it.
    std::raise(SIGSTOP);
}

// Runs the change `id` until it is done; false when it was refused for good.
template<typename Work>
bool sprobuj(const QString &id, Work &&work)
{
    for (;;) {
        try {
            work();
            return true;
        } catch (const Notice &n) {
            if (zatrzymany) {
                ++odmowy;
                powiedz(QStringLiteral("odmowa %1: %2").arg(id, n.text()));
                return false;
            }
            std::fprintf(stderr, "%s\n", n.what());
        }
    }
}

// The position of the bill numbered `numer`, and the bill as it is there.
rejestr::DokumentNaPozycji znajdz(const QString &path, const QString &numer)
{
    rejestr::DokumentNaPozycji wpis;
    rejestr::czytajWszystkie(path, [&](qint64 pozycja, const TDokument &d) {
        if (d.numerator.text() == numer)
            wpis = {pozycja, d};
    });
    if (wpis.pozycja == 0)
        throw std::runtime_error("no bill " + numer.toStdString());
    return wpis;
}

int dopisz(const QString &path, int count, const QString &tag, Czasy &czasy)
{
    for (int i = 1; i <= count; ++i) {
        const QString numer = tag + u'-' + QString::number(i);
        const bool zapisany = sprobuj(numer, [&] {
            // What a window looking at the register does: the list or the
            // last bill reads the size, and the client keeps it for a while.
            struct stat st;
            ::stat(QFile::encodeName(path).constData(), &st);
            rejestr::liczbaWpisow(path);
            czasy.zmierz([&] { rejestr::dopisz(path, rachunekZNumeru(numer)); });
        });
        if (zapisany)
            powiedz(QStringLiteral("ok ") + numer);
    }
    return 0;
}

int zmien(const QString &path, int count, Czasy &czasy)
{
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < count; ++i) {
        const qint64 n = rejestr::liczbaWpisow(path);
        const qint64 pozycja = 1 + qint64(random->bounded(quint32(n)));
        const TDokument pokazany = rejestr::czytaj(path, pozycja);
        if (!pokazany.numerator.text().startsWith(u"C-"))
            continue;
        try {
            czasy.zmierz([&] {
                if (i % 2 == 0) {
                    TDokument zmieniony = pokazany;
                    zmieniony.odbiorca2.setText(QStringLiteral("zmieniony"));
                    rejestr::zapiszNaMiejscu(path, pozycja, pokazany, zmieniony);
                } else {
                    rejestr::usun(path, pozycja, pokazany);
                }
            });
            std::printf("%s %s\n", i % 2 == 0 ? "zmieniono" : "usunieto", qPrintable(pokazany.numerator.text()));
            std::fflush(stdout);
        } catch (const Notice &e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    return 0;
}

int popraw(const QString &path, const QString &numer, Czasy &czasy)
{
    if (sprobuj(numer, [&] {
            const rejestr::DokumentNaPozycji pokazany = znajdz(path, numer);
            TDokument zmieniony = pokazany.dokument;
            zmieniony.odbiorca2.setText(QStringLiteral("zmieniony"));
            czasy.zmierz([&] { rejestr::zapiszNaMiejscu(path, pokazany.pozycja, pokazany.dokument, zmieniony); });
        }))
        powiedz(QStringLiteral("ok ") + numer);
    return 0;
}

int usun(const QString &path, const QString &numer, Czasy &czasy)
{
    if (sprobuj(numer, [&] {
            const rejestr::DokumentNaPozycji pokazany = znajdz(path, numer);
            czasy.zmierz([&] { rejestr::usun(path, pokazany.pozycja, pokazany.dokument); });
        }))
        powiedz(QStringLiteral("ok ") + numer);
    return 0;
}

int wystaw(const QString &katalog, int count, const QString &tag, Czasy &czasy)
{
    for (int i = 1; i <= count; ++i) {
        const QString id = tag + u'-' + QString::number(i);
        Wystawiony w;
        if (!sprobuj(id, [&] {
                czasy.zmierz([&] { w = wystawRachunek(katalog, rachunekZNumeru(id), Numer::Nastepny, false); });
            }))
            continue;
        powiedz(QStringLiteral("ok %1 %2").arg(id, w.dokument.numerator.text()));
        if (!w.uwaga.isEmpty())
            powiedz(QStringLiteral("uwaga %1: %2").arg(id, w.uwaga));
    }
    return 0;
}

// The `count` bills issued as one batch, as `rachunki wystaw` issues a file.
int wystawRazem(const QString &katalog, int count, const QString &tag, Czasy &czasy)
{
    std::vector<TDokument> rachunki;
    for (int i = 1; i <= count; ++i)
        rachunki.push_back(rachunekZNumeru(tag + u'-' + QString::number(i)));
    Wystawianie::Razem razem;
    if (!sprobuj(tag, [&] { czasy.zmierz([&] { razem = Wystawianie(katalog).wystawRazem(rachunki); }); }))
        return 0;
    for (const Wystawiony &w : razem.rachunki) {
        const QString id = w.dokument.odbiorca1.text().mid(7); // after "Klient "
        powiedz(QStringLiteral("ok %1 %2").arg(id, w.dokument.numerator.text()));
        if (!w.uwaga.isEmpty())
            powiedz(QStringLiteral("uwaga %1: %2").arg(id, w.uwaga));
    }
    if (razem.przerwanie)
        powiedz(QStringLiteral("przerwano po %1").arg(razem.rachunki.size()));
    return 0;
}

bool ustawPole(TFirma &f, const QString &nazwa, const QString &tekst)
{
    bool jest = false;
    pola(f, [&](const char *pole, auto &wartosc) {
        if (nazwa == QLatin1String(pole)) {
            wartosc.setText(tekst);
            jest = true;
        }
    });
    return jest;
}

int firma(const QString &path, const QString &pole, const QString &tekst, Czasy &czasy)
{
    TFirma wzor{};
    if (!ustawPole(wzor, pole, tekst)) {
        std::fprintf(stderr, "no seller field %s\n", qPrintable(pole));
        return 2;
    }
    const QString id = pole + u'=' + tekst;
    if (sprobuj(id, [&] {
            czasy.zmierz([&] { changeRecordFile<TFirma>(path, [&](TFirma &f) { ustawPole(f, pole, tekst); }); });
        }))
        powiedz(QStringLiteral("ok ") + id);
    return 0;
}

int klient(const QString &path, int count, const QString &tag, Czasy &czasy)
{
    for (int i = 1; i <= count; ++i) {
        const QString nazwa = tag + u'-' + QString::number(i);
        if (sprobuj(nazwa, [&] {
                czasy.zmierz([&] {
                    Klienci::utworz(path);
                    dodajWpis<Klienci>(path, {QString(), nazwa});
                });
            }))
            powiedz(QStringLiteral("ok ") + nazwa);
    }
    return 0;
}

int zaplata(const QString &path, int count, const QString &tag, Czasy &czasy)
{
    const QString rejestr = QFileInfo(path).path() + u"/dokumenty_r.dat"_s;
    for (int i = 1; i <= count; ++i) {
        const QString numer = tag + u'-' + QString::number(i);
        Zaplata z;
        z.rachunek = {u"F"_s, numer, u"2026"_s, u"2026-12-15"_s};
        z.data = QDate(2026, 12, 16);
        z.grosze = 100;
        if (sprobuj(numer, [&] { czasy.zmierz([&] { zaplaty::dopisz(rejestr, z); }); }))
            powiedz(QStringLiteral("ok ") + numer);
    }
    return 0;
}

int czytaj(const QString &path, int seconds, int prepared)
{
    QElapsedTimer t;
    t.start();
    int reads = 0;
    int refused = 0;
    while (t.elapsed() < seconds * 1000) {
        rejestr::czytajOstatni(path);
        try {
            QSet<QString> numbers;
            bool twice = false;
            int last = 0;
            bool inOrder = true;
            rejestr::czytajWszystkie(path, [&](qint64, const TDokument &d) {
                twice = twice || (numbers.contains(d.numerator.text()) && d.numerator.text() != u"0");
                numbers.insert(d.numerator.text());
                if (d.numerator.text().startsWith(u"C-")) {
                    const int c = d.numerator.text().mid(2).toInt();
                    inOrder = inOrder && c > last;
                    last = c;
                }
            });
            // A read of a register half rewritten would see a bill twice,
            // or out of its order.
            if (twice || (prepared > 0 && !inOrder)) {
                std::printf("niespojny odczyt\n");
                return 1;
            }
            QStringList missing;
            for (int c = 1; c <= prepared; ++c) {
                if (!numbers.contains(u"C-" + QString::number(c)))
                    missing << u"C-" + QString::number(c);
            }
            if (!missing.isEmpty())
                powiedz(u"brak "_s + missing.join(u' '));
        } catch (const Notice &) {
            // A delete began during the read: said so, nothing half read.
            ++refused;
        }
        ++reads;
    }
    std::printf("odczyty %d, w tym %d odmowy\n", reads, refused);
    return 0;
}

int trzymaj(const QStringList &paths)
{
    std::vector<std::unique_ptr<SharedLock>> locks;
    for (const QString &path : paths)
        locks.push_back(std::make_unique<SharedLock>(path, recordFileBusyText(path)));
    powiedz(QStringLiteral("trzymam"));
    while (std::fgetc(stdin) != EOF) {}
    // A lock taken over or removed stays lost; one whose beat was held up
    // by a busy machine passes again after its next beat.
    int status = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QElapsedTimer t;
        t.start();
        bool ours = false;
        while (!ours && t.elapsed() < 3000) {
            try {
                locks[i]->confirm("trzymaj");
                ours = true;
            } catch (const Notice &) {
                QThread::msleep(100);
            }
        }
        if (!ours) {
            powiedz(QStringLiteral("utracona ") + paths[i]);
            status = 4;
        }
    }
    return status;
}

int przywroc(const QString &katalog)
{
    for (const dziennikPlikow::Wersja &w : dziennikPlikow::zastapione(katalog)) {
        przywrocZmiane(w);
        powiedz(u"przywrocono "_s + w.plik);
    }
    return 0;
}

int dostep(const QString &path)
{
    const rejestr::Lock lock(path);
    return 0;
}

int parametry(const QString &path, int count, const QString &tag, Czasy &czasy)
{
    for (int i = 1; i <= count; ++i) {
        const QString numer = tag + u'-' + QString::number(i);
        TRachunekParam p{};
        p.miejscowosc.setText(numer);
        p.podpis.setText(numer);
        if (!sprobuj(numer, [&] { czasy.zmierz([&] { writeRecordFile(path, p); }); }))
            continue;
        powiedz(QStringLiteral("ok ") + numer);
        TRachunekParam read{};
        readRecordFile(path, read);
        if (read.miejscowosc.text().isEmpty() || read.miejscowosc.text() != read.podpis.text()) {
            std::fprintf(stderr, "mixed parameters: %s / %s\n", qPrintable(read.miejscowosc.text()),
                         qPrintable(read.podpis.text()));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ostrzezenia::ustawOdbiorce([](const QString &tekst) { powiedz(u"ostrzezenie " + tekst); });
    QStringList a = app.arguments().mid(1);
    if (a.removeAll(QStringLiteral("--szybko")) > 0)
        SharedLock::setTimings(SharedLock::Timings{250ms, 1500ms, 4000ms, 250ms, 1000ms});
    if (const qsizetype i = a.indexOf(QStringLiteral("--zatrzymaj")); i >= 0 && i + 1 < a.size()) {
        krokZatrzymania = a[i + 1].toLatin1();
        a.remove(i, 2);
        SharedLock::setStepHook(zatrzymajSie);
    }
    if (a.size() < 2)
        return 2;
    const QString &mode = a[0];
    const QString &path = a[1];
    Czasy czasy;
    int status = 2;
    try {
        if (mode == u"dopisz" && a.size() == 4)
            status = dopisz(path, a[2].toInt(), a[3], czasy);
        else if (mode == u"zmien" && a.size() == 3)
            status = zmien(path, a[2].toInt(), czasy);
        else if (mode == u"popraw" && a.size() == 3)
            status = popraw(path, a[2], czasy);
        else if (mode == u"usun" && a.size() == 3)
            status = usun(path, a[2], czasy);
        else if (mode == u"wystaw" && a.size() == 4)
            status = wystaw(path, a[2].toInt(), a[3], czasy);
        else if (mode == u"wystaw_razem" && a.size() == 4)
            status = wystawRazem(path, a[2].toInt(), a[3], czasy);
        else if (mode == u"firma" && a.size() == 4)
            status = firma(path, a[2], a[3], czasy);
        else if (mode == u"klient" && a.size() == 4)
            status = klient(path, a[2].toInt(), a[3], czasy);
        else if (mode == u"zaplata" && a.size() == 4)
            status = zaplata(path, a[2].toInt(), a[3], czasy);
        else if (mode == u"czytaj" && (a.size() == 3 || a.size() == 4))
            status = czytaj(path, a[2].toInt(), a.value(3).toInt());
        else if (mode == u"trzymaj")
            status = trzymaj(a.mid(1));
        else if (mode == u"przywroc" && a.size() == 2)
            status = przywroc(path);
        else if (mode == u"dostep" && a.size() == 2)
            status = dostep(path);
        else if (mode == u"parametry" && a.size() == 4)
            status = parametry(path, a[2].toInt(), a[3], czasy);
    } catch (const IoError &e) {
        std::fprintf(stderr, "%s (%s)\n", qPrintable(e.message()), qPrintable(e.path()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    czasy.wypisz();
    return status == 0 && odmowy > 0 ? 3 : status;
}
