#include "data/katalog_danych.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/rejestr.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/test_support.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <optional>

class AwarieTest : public TempFolderTest
{};

namespace {

// The bills of the register from position 2 on (their numbers) and the
// number in the bill parameters, as the helper's changes leave them.
struct Stan
{
    QStringList rachunki;
    QString parametry;

    // One change as the helper announces it: "P 12", "D 12", "N 5 -12", "U 5".
    void zastosuj(const QStringList &zmiana)
    {
        const QString &rodzaj = zmiana.at(0);
        if (rodzaj == u"P")
            parametry = zmiana.at(1);
        else if (rodzaj == u"D")
            rachunki << zmiana.at(1);
        else if (rodzaj == u"N")
            rachunki[zmiana.at(1).toInt() - 2] = zmiana.at(2);
        else if (rodzaj == u"U")
            rachunki.removeAt(zmiana.at(1).toInt() - 2);
    }
    bool operator==(const Stan &) const = default;
};

} // namespace

// A helper saving and deleting as fast as it can is killed at random moments;
// after every kill the files must be whole and the next start must work. The
// number of kills comes from AWARIE (50 here, 1,000 in the long run), the
// moments from AWARIE_ZIARNO (printed).
TEST_F(AwarieTest, KilledAtAnyMomentLeavesEveryFileWhole)
{
    makeFolder(QStringLiteral("Admini"));
    makeFolder(QStringLiteral("Uslugi"));
    const TDokument pad = startOfPadRecord(QDate(2009, 3, 7));
    putFile(path("Uslugi/dokumenty_r.dat"), QByteArray(reinterpret_cast<const char *>(&pad), sizeof pad));

    const int kills = qEnvironmentVariableIsSet("AWARIE") ? qEnvironmentVariableIntValue("AWARIE") : 50;
    QRandomGenerator random(ziarnoTestu("AWARIE_ZIARNO", "helper killed at random moments"));
    qint64 nextId = 1;
    int partialTails = 0;
    Stan stan;
    qint64 potwierdzone = 0;
    int przerwaneZrobione = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess helper;
        helper.start(QStringLiteral(HELPER_DIR "/obciazenie"), {root(), QString::number(nextId)});
        ASSERT_TRUE(helper.waitForStarted());
        // Killed at a random moment of its work, not while it starts.
        ASSERT_TRUE(helper.waitForReadyRead(10000)) << "kill " << kill;
        QThread::msleep(random.bounded(30));
        ::kill(helper.processId(), SIGKILL);
        helper.waitForFinished();
        ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << helper.readAllStandardError().toStdString();

        // Every change reported as done must be there; the one under way
        // when the kill came may be there or not.
        Stan oczekiwany = stan;
        std::optional<QStringList> wToku;
        for (const QByteArray &linia : helper.readAllStandardOutput().split('\n')) {
            if (linia.startsWith("> ")) {
                wToku = QString::fromUtf8(linia.mid(2)).split(u' ');
            } else if (linia == "ok" && wToku) {
                oczekiwany.zastosuj(*wToku);
                wToku.reset();
                ++potwierdzone;
            }
        }
        Stan faktyczny;
        rejestr::czytajWszystkie(path("Uslugi/dokumenty_r.dat"), [&](qint64 pozycja, const TDokument &d) {
            if (pozycja > 1)
                faktyczny.rachunki << d.numerator.text();
        });
        if (QFile::exists(path("Admini/rachunek.dat"))) {
            TRachunekParam p{};
            readRecordFile(path("Admini/rachunek.dat"), p);
            faktyczny.parametry = p.numerator.text();
        }
        Stan zWToku = oczekiwany;
        if (wToku)
            zWToku.zastosuj(*wToku);
        EXPECT_TRUE(faktyczny == oczekiwany || faktyczny == zWToku)
            << "kill " << kill << ": a change reported as done is missing, or another one appeared";
        przerwaneZrobione += wToku && faktyczny == zWToku && !(faktyczny == oczekiwany);
        stan = faktyczny;
        // The killed helper's locks: the next workstation takes them over
        // once they have been silent for a few seconds (see the lock's own
        // tests); removed here so that a thousand trials need not wait.
        for (const char *lock : {"Admini/rachunek.dat.lck", "Uslugi/dokumenty_r.dat.lck"})
            QDir(path(QString::fromLatin1(lock))).removeRecursively();

        if (QFile::exists(path("Admini/rachunek.dat"))) {
            ASSERT_EQ(fileBytes(path("Admini/rachunek.dat")).size(), 272) << "kill " << kill;
            TRachunekParam p{};
            readRecordFile(path("Admini/rachunek.dat"), p);
            EXPECT_EQ(p.miejscowosc.text(), u"Miasto " + p.numerator.text()) << "kill " << kill;
            nextId = std::max(nextId, p.numerator.text().toLongLong() + 10);
        }

        const QByteArray bytes = fileBytes(path("Uslugi/dokumenty_r.dat"));
        ASSERT_GE(bytes.size(), qsizetype(sizeof(TDokument))) << "kill " << kill;
        partialTails += bytes.size() % sizeof(TDokument) != 0;
        rejestr::czytajWszystkie(path("Uslugi/dokumenty_r.dat"), [&](qint64 pozycja, const TDokument &d) {
            if (pozycja == 1)
                EXPECT_EQ(std::memcmp(&d, &pad, sizeof d), 0);
            else
                EXPECT_TRUE(zgodnyZNumerem(d)) << "kill " << kill << ", position " << pozycja;
        });
        // What the next start reads.
        EXPECT_EQ(ioMessageOf([&] {
                      UstalKatalogDanych(root());
                      rejestr::czytajOstatni(path("Uslugi/dokumenty_r.dat"));
                  }),
                  QString());
    }
    std::printf("%d kills, bill numbers up to %lld, %d kills left an incomplete last record (ignored by readers), "
                "%lld bills in the register; %lld changes reported as done, all present; %d kills came after a change "
                "was made but before it was reported\n",
                kills, nextId, partialTails, rejestr::liczbaWpisow(path("Uslugi/dokumenty_r.dat")), potwierdzone,
                przerwaneZrobione);
}
