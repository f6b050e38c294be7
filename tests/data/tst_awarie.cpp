/*
 * Starts a separate helper process on a temporary data folder, kills it with SIGKILL after a short
 * random wait and inspects what is left on disk. In each round the one-record file, the register
 * and the reads of a fresh start are checked in turn. The same folder serves all rounds, so damage
 * left by one kill would still be there for the later ones to meet.
 */
#include "data/data_root.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/rejestr.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/test_support.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>

class AwarieTest : public TempFolderTest
{
};

// A helper saving and deleting as fast as it can is killed at random moments;
// after every kill the files must be whole and the next start must work. The
// number of kills comes from AWARIE (50 here, 1,000 in the long run).
TEST_F(AwarieTest, KilledAtAnyMomentLeavesEveryFileWhole)
{
    makeFolder(QStringLiteral("Admini"));
    makeFolder(QStringLiteral("Uslugi"));
    // One known record opens the register, so position 1 can be compared byte for byte and the
    // register may never be smaller than one record.
    const TDokument pad = startOfPadRecord(QDate(2009, 3, 7));
    putFile(path("Uslugi/dokumenty_r.dat"), QByteArray(reinterpret_cast<const char *>(&pad), sizeof pad));

    const int kills = qEnvironmentVariableIsSet("AWARIE") ? qEnvironmentVariableIntValue("AWARIE") : 50;
    auto *random = QRandomGenerator::global();
    qint64 nextId = 1;
    int partialTails = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess helper;
        helper.start(QStringLiteral(HELPER_DIR "/obciazenie"), {root(), QString::number(nextId)});
        ASSERT_TRUE(helper.waitForStarted());
        // bounded(30) gives 0 to 29, so the wait is 2 to 31 ms and the kills fall at different
        // points of the helper's work.
        QThread::msleep(2 + random->bounded(30));
        ::kill(helper.processId(), SIGKILL);
        helper.waitForFinished();
        // A helper that had ended by itself would report NormalExit; this proves the kill struck a
        // running process.
        ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << helper.readAllStandardError().toStdString();

        if (QFile::exists(path("Admini/rachunek.dat"))) {
            ASSERT_EQ(fileBytes(path("Admini/rachunek.dat")).size(), 272) << "kill " << kill;
            TRachunekParam p{};
            readRecordFile(path("Admini/rachunek.dat"), p);
            // The two fields must come from the same save: number 57 needs "Miasto 57", so a mix
            // of two saves fails even when the size is right.
            EXPECT_EQ(p.miejscowosc.text(), u"Miasto " + p.numerator.text()) << "kill " << kill;
            // With 57 on file the next helper gets at least 67, and max never lets the number
            // fall.
            nextId = std::max(nextId, p.numerator.text().toLongLong() + 10);
        }

        const QByteArray bytes = fileBytes(path("Uslugi/dokumenty_r.dat"));
        ASSERT_GE(bytes.size(), qsizetype(sizeof(TDokument))) << "kill " << kill;
        // The comparison adds 0 or 1. A torn last record is counted, not failed; the records
        // before it must still read correctly.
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
                "%lld bills in the register\n",
                kills, nextId, partialTails, rejestr::liczbaWpisow(path("Uslugi/dokumenty_r.dat")));
}
