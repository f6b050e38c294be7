// The register and the settings on a real network share: a Samba server on
// 127.0.0.1 mounted twice as two workstations (udzial.sh, set up once by
// ctest for every test here). Every station works through its own mount; the
// results are read from the server's own folder.

#include "data/historia_firmy.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/pola.h"
#include "data/rejestr.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/share/stacja_proces.h"
#include "tests/test_support.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString folder = QStringLiteral(UDZIAL);

QString firstLine(const QString &file)
{
    return QString::fromLocal8Bit(fileBytes(file)).section(u'\n', 0, 0);
}

} // namespace

class Udzial : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QFile::exists(folder + u"/niedostepny"))
            GTEST_SKIP() << "SKIPPED: no Samba share to test on: " << firstLine(folder + u"/niedostepny").toStdString();
        ASSERT_TRUE(QFile::exists(folder + u"/stacja1.sciezka")) << "the share was not set up (udzial.sh start)";
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_name = QString::fromLatin1(info->name());
        QDir(server()).removeRecursively();
        for (const char *sub : {"Admini", "Uslugi", "Szablony", "FONT"})
            ASSERT_TRUE(QDir().mkpath(server() + u'/' + QLatin1String(sub)));
    }

    // The test's data folder as the server keeps it, and as station 1 or 2 sees it.
    QString server() const { return folder + u"/dane/" + m_name; }
    QString station(int n) const
    {
        return firstLine(folder + QStringLiteral("/stacja%1.sciezka").arg(n)) + u'/' + m_name;
    }
    static QString reg(const QString &root) { return root + u"/Uslugi/dokumenty_r.dat"; }

    void writeRegister(int cBills) const
    {
        QByteArray bytes;
        const TDokument pad = startOfPadRecord(QDate(2026, 12, 15));
        bytes.append(reinterpret_cast<const char *>(&pad), sizeof pad);
        for (int i = 1; i <= cBills; ++i) {
            const TDokument d = rachunekZNumeru(QStringLiteral("C-%1").arg(i));
            bytes.append(reinterpret_cast<const char *>(&d), sizeof d);
        }
        putFile(reg(server()), bytes);
    }

    std::vector<TDokument> stored() const
    {
        std::vector<TDokument> result;
        rejestr::czytajWszystkie(reg(server()), [&](qint64, const TDokument &d) { result.push_back(d); });
        return result;
    }

    std::map<QString, int> countNumbers() const
    {
        std::map<QString, int> count;
        for (const TDokument &d : stored())
            ++count[d.numerator.text()];
        return count;
    }

    // Nothing but the register and the notes its writers keep beside it, and
    // in a delete's moment its rebuilt copy, is left behind: no lock, no
    // temporary file.
    QStringList leftovers() const
    {
        QStringList names = QDir(server() + u"/Uslugi").entryList(QDir::Files | QDir::Hidden);
        for (const char *name : {"dat", "id", "usuniete", "kolizje", "przepisywanie", "numery"})
            names.removeAll(QStringLiteral("dokumenty_r.") + QLatin1String(name));
        return names;
    }

private:
    QString m_name;
};

TEST_F(Udzial, TwoStationsAppendWhileAThirdChangesAndDeletesLoseNoBill)
{
    const int each = 500;
    writeRegister(200);
    Stacja a({"dopisz", reg(station(1)), QString::number(each), "A"});
    Stacja b({"dopisz", reg(station(2)), QString::number(each), "B"});
    Stacja c({"zmien", reg(station(1)), "400"});
    ASSERT_EQ(a.finish(), 0) << a.errors().toStdString();
    ASSERT_EQ(b.finish(), 0) << b.errors().toStdString();
    ASSERT_EQ(c.finish(), 0) << c.errors().toStdString();

    EXPECT_EQ(fileBytes(reg(server())).size() % sizeof(TDokument), 0u);
    const auto count = countNumbers();
    for (const char *tag : {"A", "B"}) {
        for (int i = 1; i <= each; ++i) {
            const QString n = QStringLiteral("%1-%2").arg(QLatin1String(tag)).arg(i);
            const auto it = count.find(n);
            EXPECT_EQ(it == count.end() ? 0 : it->second, 1) << n.toStdString();
        }
    }
    const QStringList deleted = c.said(QStringLiteral("usunieto"));
    const QStringList changed = c.said(QStringLiteral("zmieniono"));
    EXPECT_FALSE(deleted.isEmpty());
    int cLeft = 0;
    for (const TDokument &d : stored()) {
        const QString n = d.numerator.text();
        if (!n.startsWith(u"C-"))
            continue;
        ++cLeft;
        EXPECT_FALSE(deleted.contains(n)) << n.toStdString() << " was deleted";
        EXPECT_TRUE(zgodnyZNumerem(d)) << n.toStdString();
        if (changed.contains(n)) {
            EXPECT_EQ(d.odbiorca2.text(), QStringLiteral("zmieniony")) << n.toStdString();
        }
    }
    EXPECT_EQ(cLeft, 200 - deleted.size());
    for (const TDokument &d : stored()) {
        if (!d.numerator.text().startsWith(u"C-") && d.numerator.text() != u"0") {
            EXPECT_TRUE(zgodnyZNumerem(d)) << d.numerator.text().toStdString();
        }
    }
    EXPECT_EQ(leftovers(), QStringList());

    // The same saves on the local disk, for the figures.
    QTemporaryDir local;
    QDir().mkpath(local.path() + u"/Uslugi");
    const TDokument pad = startOfPadRecord(QDate(2026, 12, 15));
    putFile(reg(local.path()), QByteArray(reinterpret_cast<const char *>(&pad), sizeof pad));
    Stacja alone({"dopisz", reg(local.path()), "200", "L"});
    ASSERT_EQ(alone.finish(), 0);
    std::printf("share: station 1 saves %s ms, station 2 saves %s ms, changes and deletes %s ms "
                "(%lld deleted, %lld changed); local disk alone %s ms; bills expected %d, found %d\n",
                qPrintable(a.said("czasy").value(0)), qPrintable(b.said("czasy").value(0)),
                qPrintable(c.said("czasy").value(0)), qint64(deleted.size()), qint64(changed.size()),
                qPrintable(alone.said("czasy").value(0)), 2 * each, int(stored().size()) - 1 - cLeft);
}

TEST_F(Udzial, KilledLockHolderStopsTheOtherStationForSecondsOnly)
{
    writeRegister(0);
    {
        Stacja holder({"trzymaj", reg(station(1))});
        ASSERT_TRUE(holder.waitForLine(QStringLiteral("trzymam"), 30000)) << holder.errors().toStdString();
        holder.killNow();
    }
    QElapsedTimer t;
    t.start();
    Stacja after({"dopisz", reg(station(2)), "20", "K"});
    ASSERT_EQ(after.finish(), 0) << after.errors().toStdString();
    const qint64 firstSave = after.said("czasy").value(0).section(u' ', 4, 4).toLongLong();
    EXPECT_LE(firstSave, 10000) << "the longest save waited for the killed holder's lock";
    std::printf("killed holder: the other station saved after %lld ms (20 bills in %lld ms)\n", firstSave, t.elapsed());

    // Writers killed at random moments while the other station saves: every
    // bill either station was told was saved is there once, none twice.
    QRandomGenerator random(ziarnoTestu("UDZIAL_ZIARNO", "writers killed at random"));
    for (int round = 1; round <= 3; ++round) {
        const QString x = QStringLiteral("X%1").arg(round);
        const QString y = QStringLiteral("Y%1").arg(round);
        Stacja killed({"dopisz", reg(station(1)), "100000", x});
        ASSERT_TRUE(killed.waitForLine(QStringLiteral("ok %1-1").arg(x), 30000)) << killed.errors().toStdString();
        Stacja other({"dopisz", reg(station(2)), "30", y});
        QThread::msleep(random.bounded(1500));
        killed.killNow();
        ASSERT_EQ(other.finish(), 0) << other.errors().toStdString();
        const auto count = countNumbers();
        const QStringList acknowledged = killed.said(QStringLiteral("ok"));
        for (const QString &n : acknowledged)
            EXPECT_EQ(count.count(n) ? count.at(n) : 0, 1) << n.toStdString();
        for (const auto &[n, times] : count)
            EXPECT_EQ(times, 1) << n.toStdString();
        for (int i = 1; i <= 30; ++i)
            EXPECT_EQ(count.count(QStringLiteral("%1-%2").arg(y).arg(i)), 1u) << round << " " << i;
        std::printf("round %d: %lld bills acknowledged before the kill, the other station's longest save %s ms\n",
                    round, qint64(acknowledged.size()), qPrintable(other.said("czasy").value(0).section(u' ', 4, 4)));
    }
    for (const TDokument &d : stored()) {
        if (d.numerator.text() != u"0") {
            EXPECT_TRUE(zgodnyZNumerem(d)) << d.numerator.text().toStdString();
        }
    }
}

// Every whole read while the other station deletes and saves in place holds
// the bills in their order, each once, and lacks only bills that station
// deleted: the register as it was before or after a delete. Each round is
// 20 s on a register of 300 bills, 250-430 reads; UDZIAL_ODCZYTY_RUNDY sets
// how many (the long form 4).
TEST_F(Udzial, DeleteWhileTheOtherStationReads)
{
    const int rounds = qEnvironmentVariableIsSet("UDZIAL_ODCZYTY_RUNDY")
        ? qEnvironmentVariableIntValue("UDZIAL_ODCZYTY_RUNDY")
        : 1;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(round);
        // A register made anew: the stations' journals of the last round's
        // bills are not its.
        QFile::remove(QString(reg(server())).replace(u".dat"_s, u".id"_s));
        writeRegister(300);
        Stacja reader({"czytaj", reg(station(2)), "20", "300"});
        Stacja changer({"zmien", reg(station(1)), "300"});
        ASSERT_EQ(changer.finish(), 0) << changer.errors().toStdString();
        ASSERT_EQ(reader.finish(), 0) << "the reader failed: " << reader.errors().toStdString();
        const QStringList deleted = changer.said(QStringLiteral("usunieto"));
        EXPECT_FALSE(deleted.isEmpty());
        for (const QString &line : reader.said(QStringLiteral("brak"))) {
            for (const QString &n : line.split(u' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(deleted.contains(n)) << "a read lacked " << n.toStdString() << ", which was never deleted";
        }
        const auto count = countNumbers();
        for (int i = 1; i <= 300; ++i) {
            const QString n = QStringLiteral("C-%1").arg(i);
            EXPECT_EQ(count.count(n) ? count.at(n) : 0, deleted.contains(n) ? 0 : 1) << n.toStdString();
        }
        std::printf("reads on station 2: %s; on station 1: %lld deletes and %lld saves done (%s ms), "
                    "%lld refused with a notice\n",
                    qPrintable(reader.said("odczyty").value(0)), qint64(deleted.size()),
                    qint64(changer.said(QStringLiteral("zmieniono")).size()),
                    qPrintable(changer.said("czasy").value(0)), qint64(changer.errors().count(u'\n')));
    }

    // This share gives a new file rights of its own, so the register is
    // never replaced but copied over in place: a station keeping it open
    // does not hold a delete up, and reads the register as it is after.
    QByteArray after = fileBytes(reg(server()));
    after.remove(sizeof(TDokument), sizeof(TDokument));
    QFile open(reg(station(2)));
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    rejestr::usun(reg(station(1)), 2, rejestr::czytaj(reg(station(1)), 2));
    EXPECT_EQ(fileBytes(reg(server())), after);
    EXPECT_EQ(open.readAll(), after);
    open.close();
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(Udzial, OneRecordFilesWrittenByBothStationsAtOnce)
{
    // Whole records written from both sides, each read back at once: never
    // missing, never mixed.
    Stacja a({"parametry", station(1) + u"/Admini/rachunek.dat", "100", "A"});
    Stacja b({"parametry", station(2) + u"/Admini/rachunek.dat", "100", "B"});
    ASSERT_EQ(a.finish(), 0) << a.errors().toStdString();
    ASSERT_EQ(b.finish(), 0) << b.errors().toStdString();
    TRachunekParam p{};
    readRecordFile(server() + u"/Admini/rachunek.dat", p);
    EXPECT_TRUE(p.miejscowosc.text() == u"A-100" || p.miejscowosc.text() == u"B-100")
        << p.miejscowosc.text().toStdString();
    std::printf("parameters: station 1 writes %s ms, station 2 writes %s ms\n", qPrintable(a.said("czasy").value(0)),
                qPrintable(b.said("czasy").value(0)));

    // Two offices' changes of different seller fields at the same moment: both stay.
    for (int round = 1; round <= 20; ++round) {
        QProcess one, two;
        one.start(QStringLiteral(RACHUNKI_PROGRAM),
                  {"--katalog", station(1), "firma", "--sprzedawca1", QStringLiteral("Firma %1").arg(round)});
        two.start(QStringLiteral(RACHUNKI_PROGRAM),
                  {"--katalog", station(2), "firma", "--bank", QStringLiteral("Bank %1").arg(round)});
        for (QProcess *p : {&one, &two}) {
            ASSERT_TRUE(p->waitForFinished(60000));
            ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
        TFirma f{};
        readRecordFile(server() + u"/Admini/firma.dat", f);
        ASSERT_EQ(f.sprzedawca1.text(), QStringLiteral("Firma %1").arg(round));
        ASSERT_EQ(f.bank.text(), QStringLiteral("Bank %1").arg(round));
    }
    EXPECT_EQ(QDir(server() + u"/Admini").entryList(QDir::Files | QDir::Hidden),
              (QStringList{"firma.dat", "firma.historia", "rachunek.dat"}));
    // Every change of both offices is in the seller data's history, the last
    // one as the file holds it.
    const std::vector<WpisFirmy> historia = historiaFirmy::czytaj(server() + u"/Admini/firma.dat");
    ASSERT_EQ(historia.size(), 40u);
    TFirma teraz{};
    readRecordFile(server() + u"/Admini/firma.dat", teraz);
    EXPECT_EQ(0, std::memcmp(&historia.back().firma, &teraz, sizeof teraz));
}

// Bills issued by the tool on two workstations at once: every bill stored
// once, no number handed out twice.
TEST_F(Udzial, BillsIssuedOnTwoStationsAtOnceGetUniqueNumbers)
{
    writeRegister(0);
    writeRecordFile(server() + u"/Admini/rachunek.dat", TRachunekParam{});
    QTemporaryDir csv;
    for (const char *kto : {"A", "B"}) {
        QByteArray rows = "Nabywca;Usługa;Ilość;Cena\n";
        for (int i = 1; i <= 25; ++i)
            rows += kto + QByteArray::number(i) + ";Lekcja;1;50\n";
        putFile(csv.filePath(QLatin1String(kto)), rows);
    }
    QProcess one, two;
    one.start(QStringLiteral(RACHUNKI_PROGRAM), {"--katalog", station(1), "wystaw", csv.filePath("A")});
    two.start(QStringLiteral(RACHUNKI_PROGRAM), {"--katalog", station(2), "wystaw", csv.filePath("B")});
    for (QProcess *p : {&one, &two}) {
        ASSERT_TRUE(p->waitForFinished(300000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const auto count = countNumbers();
    EXPECT_EQ(count.size(), 51u) << "50 numbers and the start of the pad";
    for (const auto &[numer, ile] : count)
        EXPECT_EQ(ile, 1) << numer.toStdString();
    QSet<QString> buyers;
    for (const TDokument &d : stored())
        buyers.insert(d.odbiorca1.text());
    EXPECT_EQ(buyers.size(), 51);
    TRachunekParam p{};
    readRecordFile(server() + u"/Admini/rachunek.dat", p);
    EXPECT_EQ(p.numerator.text(), u"50"_s);
    EXPECT_EQ(leftovers(), QStringList());
}

// Two people of one office, each with an account of their own on the share
// (Samba's default create mask: a file made through the share is its maker's
// alone), in the office's group folder with its files as the office set them
// up. Each issues, corrects and deletes bills, changes the seller data and a
// client list and lists the register after the other, round after round:
// nobody is ever refused, and every file keeps the office's rights.
TEST_F(Udzial, TwoAccountsWorkAfterEachOtherAndNobodyIsRefused)
{
    const QString biuro =
        folder + u"/dane/biuro/" + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir(biuro).removeRecursively();
    const auto narzedzie = [](const QStringList &argumenty) {
        QProcess p;
        p.start(QStringLiteral(RACHUNKI_PROGRAM), argumenty);
        p.waitForFinished(120000);
        return std::pair(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                         QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    QTemporaryDir csv;
    putFile(csv.filePath("w.csv"), "Nabywca;Usługa;Ilość;Cena\nAnna;Lekcja;1;50\nJan;Lekcja;2;40\n");
    // Set up on the server as the office did: every file the group's to write.
    ASSERT_EQ(narzedzie({"zaloz", biuro}).first, 0);
    ASSERT_EQ(narzedzie({"--katalog", biuro, "firma", "--sprzedawca1", "Biuro"}).first, 0);
    ASSERT_EQ(narzedzie({"--katalog", biuro, "wystaw", csv.filePath("w.csv")}).first, 0);
    QProcess::execute(QStringLiteral("chgrp"), {"-R", "rachunek-biuro", biuro});
    QProcess::execute(QStringLiteral("find"), {biuro, "-type", "d", "-exec", "chmod", "2775", "{}", "+"});
    QProcess::execute(QStringLiteral("find"), {biuro, "-type", "f", "-exec", "chmod", "0664", "{}", "+"});
    const auto prawa = [&] {
        QStringList wynik;
        QDirIterator it(biuro, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            // The notes beside the register are replaced whole by whoever
            // writes them: their rights are nobody's to keep.
            if (QFileInfo(p).completeBaseName() == u"dokumenty_r" && !p.endsWith(u".dat"))
                continue;
            struct stat st;
            ::stat(QFile::encodeName(p).constData(), &st);
            wynik << QStringLiteral("%1 %2 %3")
                         .arg(p.mid(biuro.size() + 1))
                         .arg(st.st_mode & 07777, 4, 8, QChar(u'0'))
                         .arg(st.st_gid);
        }
        wynik.sort();
        return wynik;
    };
    const QStringList przed = prawa();

    const QString osoby[] = {firstLine(folder + u"/stacja3.sciezka") + biuro.mid(biuro.indexOf(u"/biuro/")),
                             firstLine(folder + u"/stacja4.sciezka") + biuro.mid(biuro.indexOf(u"/biuro/"))};
    const int rundy = 8;
    int kroki = 0;
    QStringList odmowy;
    const auto krok = [&](const QString &co, int status, const QString &powiedziane) {
        ++kroki;
        if (status != 0)
            odmowy << co + u": " + powiedziane;
    };
    static const QRegularExpression wydane(QStringLiteral("rachunek nr (\\d+)/"));
    for (int runda = 1; runda <= rundy; ++runda) {
        for (int kto = 0; kto < 2; ++kto) {
            const QString &dane = osoby[kto];
            const QString nazwa = QStringLiteral("runda %1 osoba %2").arg(runda).arg(kto + 1);
            const auto [status, out] = narzedzie({"--katalog", dane, "wystaw", csv.filePath("w.csv")});
            krok(nazwa + u" wystaw", status, out);
            QStringList numery;
            for (auto m = wydane.globalMatch(out); m.hasNext();)
                numery << m.next().captured(1);
            if (numery.size() != 2) {
                odmowy << nazwa + u": issued " + numery.join(u',');
                continue;
            }
            Stacja popraw({"popraw", reg(dane), numery[0]});
            krok(nazwa + u" popraw", popraw.finish(), popraw.log());
            Stacja usun({"usun", reg(dane), numery[1]});
            krok(nazwa + u" usun", usun.finish(), usun.log());
            const auto firma = narzedzie({"--katalog", dane, "firma", "--sprzedawca1", nazwa});
            krok(nazwa + u" firma", firma.first, firma.second);
            Stacja klient({"klient", dane + u"/Uslugi/klienci.kli", "1", QStringLiteral("K%1-%2").arg(runda).arg(kto)});
            krok(nazwa + u" klient", klient.finish(), klient.log());
            const auto lista = narzedzie({"--katalog", dane, "lista"});
            krok(nazwa + u" lista", lista.first, lista.second);
        }
    }
    EXPECT_EQ(odmowy, QStringList());
    EXPECT_EQ(prawa(), przed);

    // What both did is there: per round two bills each, one deleted, one corrected.
    std::vector<TDokument> bills;
    rejestr::czytajWszystkie(reg(biuro), [&](qint64, const TDokument &d) { bills.push_back(d); });
    EXPECT_EQ(bills.size(), 1u + 2u + 2u * rundy);
    int poprawione = 0;
    for (const TDokument &d : bills)
        poprawione += d.odbiorca2.text() == u"zmieniony";
    EXPECT_EQ(poprawione, 2 * rundy);
    TFirma f{};
    readRecordFile(biuro + u"/Admini/firma.dat", f);
    EXPECT_EQ(f.sprzedawca1.text(), QStringLiteral("runda %1 osoba 2").arg(rundy));
    std::printf("two accounts: %d rounds, %d steps, %lld refused\n", rundy, kroki, qint64(odmowy.size()));
}

namespace {

// The network client (smbnetfs) of station `n`, found by its command line.
pid_t networkClientOf(int n)
{
    const QByteArray mount = QFile::encodeName(folder) + "/stacja" + QByteArray::number(n);
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        const QList<QByteArray> words = fileBytes(u"/proc/"_s + entry + u"/cmdline").split('\0');
        if (words.size() > 1 && words[0].endsWith("smbnetfs") && words[1] == mount)
            return pid_t(entry.toInt());
    }
    return 0;
}

// Issues batches of `size` bills with the tool on a station until told to
// stop; keeps the buyers it was told were issued.
class Issuer
{
public:
    Issuer(QString root, QString tag, int size)
        : m_root(std::move(root))
        , m_tag(std::move(tag))
        , m_size(size)
    {
        m_thread = std::thread([this] { run(); });
    }
    QStringList stop()
    {
        m_stop = true;
        m_thread.join();
        return m_acknowledged;
    }
    int batches() const { return m_batches; }
    const QString &told() const { return m_told; }

private:
    void run()
    {
        const QRegularExpression issued(u"^Pozycja [0-9]+: rachunek nr [^,]+, ([^,]+), "_s);
        QTemporaryDir csv;
        while (!m_stop) {
            QByteArray rows = "Nabywca;Usługa;Ilość;Cena\n";
            for (int i = 1; i <= m_size; ++i)
                rows += (m_tag + QString::number(m_batches) + u'-' + QString::number(i)).toUtf8() + ";Lekcja;1;50\n";
            putFile(csv.filePath(u"w.csv"_s), rows);
            QProcess p;
            p.start(QStringLiteral(RACHUNKI_PROGRAM), {"--katalog", m_root, "wystaw", csv.filePath(u"w.csv"_s)});
            p.waitForFinished(120000);
            for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
                if (const auto m = issued.match(line); m.hasMatch())
                    m_acknowledged << m.captured(1);
            }
            m_told += QString::fromUtf8(p.readAllStandardError());
            ++m_batches;
        }
    }

    QString m_root, m_tag;
    int m_size;
    std::atomic<bool> m_stop = false;
    int m_batches = 0;
    QStringList m_acknowledged;
    QString m_told;
    std::thread m_thread;
};

} // namespace

// Both stations issue bills with the tool in loops while station 1's network
// client stops now and then for longer than a silent lock lasts (a Wi-Fi
// drop): a write of station 1 held up in the client lands after station 2
// took the lock over. After each station's next change of the register,
// every bill either station was told was issued is there. UDZIAL_ZIARNO
// repeats a run, UDZIAL_PRZESTOJE sets the number of stalls (the long run:
// scripts/reliability.sh).
TEST_F(Udzial, RandomNetworkStallsLoseNoAcknowledgedBill)
{
    const int stalls = qEnvironmentVariableIsSet("UDZIAL_PRZESTOJE") ? qEnvironmentVariableIntValue("UDZIAL_PRZESTOJE") : 2;
    QRandomGenerator random(ziarnoTestu("UDZIAL_ZIARNO", "random network stalls"));
    writeRegister(0);
    writeRecordFile(server() + u"/Admini/rachunek.dat", TRachunekParam{});
    const pid_t client = networkClientOf(1);
    ASSERT_GT(client, 0) << "no network client of station 1";

    Issuer one(station(1), u"A"_s, 1000);
    Issuer two(station(2), u"B"_s, 3);
    for (int i = 0; i < stalls; ++i) {
        QThread::msleep(500 + random.bounded(2500));
        ::kill(client, SIGSTOP);
        // Longer than a silent lock lasts (six seconds) and its takeover is trusted.
        QThread::msleep(7500 + random.bounded(1500));
        ::kill(client, SIGCONT);
    }
    QThread::msleep(1500);
    const QStringList acknowledged = one.stop() + two.stop();

    const auto missing = [&] {
        QSet<QString> there;
        for (const TDokument &d : stored())
            there.insert(d.odbiorca1.text());
        int n = 0;
        for (const QString &buyer : acknowledged)
            n += !there.contains(buyer);
        return n;
    };
    const int lostBefore = missing();
    QString told = one.told() + two.told();
    for (int n : {2, 1}) {
        QProcess next;
        next.start(QStringLiteral(RACHUNKI_PROGRAM), {"--katalog", station(n), "sprawdz", "--napraw"});
        ASSERT_TRUE(next.waitForFinished(120000));
        told += QString::fromUtf8(next.readAllStandardError());
    }
    const int lostAfter = missing();
    int twice = 0;
    for (const auto &[numer, ile] : countNumbers())
        twice += ile > 1 && numer != u"0";
    const qsizetype late = told.count(u"przejęło jednak w tym czasie inne stanowisko"_s);
    const qsizetype putBack = told.count(u"Przywrócono"_s);
    EXPECT_EQ(lostAfter, 0) << told.toStdString();
    if (twice > 0) {
        EXPECT_GT(late + putBack, 0) << "numbers given twice, and nobody told";
    }
    std::printf("random network stalls: %d stalls, %d + %d batches, %lld acknowledged, lost before repair %d, "
                "after %d; late writes told %lld, put back told %lld, numbers twice %d\n",
                stalls, one.batches(), two.batches(), qint64(acknowledged.size()), lostBefore, lostAfter, late,
                putBack, twice);
}
