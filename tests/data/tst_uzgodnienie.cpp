// A write that lands after its writer's lock was taken over (a station
// stalled inside its write) overwrites or cuts off what another station
// stored. Each station keeps a journal of what it stored and puts back, at
// its next change of the register, whatever is missing and was not deleted
// or saved anew on purpose. Two stations are two journals here: the folder
// of journals follows XDG_STATE_HOME.

#include "data/dziennik.h"
#include "data/dziennik_plikow.h"
#include "data/parametry.h"
#include "data/one_record_file.h"
#include "data/notice.h"
#include "data/ostrzezenia.h"
#include "data/rejestr.h"
#include "data/shared_lock.h"
#include "data/zmiany_rejestru.h"
#include "tests/test_support.h"

#include <QDir>
#include <QScopeGuard>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TDokument bill(const QString &numerator, const QString &buyer)
{
    TDokument d{};
    d.numerator.setText(numerator);
    d.rozszerzenie.setText(u"2026"_s);
    d.odbiorca1.setText(buyer);
    d.rodzaj.setText(u"F"_s);
    return d;
}

QStringList stored(const QString &path)
{
    QStringList result;
    rejestr::czytajWszystkie(path, [&](qint64, const TDokument &d) {
        if (!isStartOfPad(d))
            result << d.numerator.text() + u' ' + d.odbiorca1.text();
    });
    return result;
}

// What the late station's held-up write does: its records land at the
// position it took under the lock it has lost since.
void landLate(const QString &path, qint64 from, const std::vector<TDokument> &records)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const qint64 bytes = qint64(records.size() * sizeof(TDokument));
    EXPECT_EQ(::pwrite(fd, records.data(), size_t(bytes), (from - 1) * qint64(sizeof(TDokument))), bytes);
    ::close(fd);
}

// The stations' journals and what the data layer told each.
class UzgodnienieTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        const TDokument pad = startOfPadRecord(QDate(2026, 1, 2));
        putFile(reg(), QByteArray(reinterpret_cast<const char *>(&pad), sizeof pad));
        ostrzezenia::odbierz();
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", m_state); }

    QString reg() const { return path(u"dokumenty_r.dat"_s); }
    // From now on this process works as `station`.
    void as(const char *station) { qputenv("XDG_STATE_HOME", QFile::encodeName(path(u"stan-"_s + QLatin1String(station)))); }
    // Bills 1 to n of client A appended.
    void appendBills(int n) const
    {
        for (int i = 1; i <= n; ++i)
            rejestr::dopisz(reg(), bill(QString::number(i), u"Klient A"_s));
    }

private:
    QByteArray m_state = qgetenv("XDG_STATE_HOME");
};

} // namespace

// Station A stored three bills; station L, stalled since it chose the same
// place and numbers, lands its two over the first two of them and notes its
// late write. A's next change puts them back and says that their numbers are
// now used twice; nothing is put back twice, and L's bills stay.
TEST_F(UzgodnienieTest, BillsOverwrittenByALateWriteArePutBackAtTheNextChange)
{
    as("a");
    appendBills(3);
    EXPECT_EQ(ostrzezenia::odbierz(), QStringList());

    landLate(reg(), 2, {bill(u"1"_s, u"Klient L"_s), bill(u"2"_s, u"Klient L"_s)});
    rejestr::zglosKolizje(reg(), 2, 2);
    EXPECT_EQ(rejestr::brakujace(reg()).size(), 2u) << "seen before anything is put back";

    rejestr::dopisz(reg(), bill(u"4"_s, u"Klient A"_s));
    EXPECT_EQ(stored(reg()), (QStringList{u"1 Klient L"_s, u"2 Klient L"_s, u"3 Klient A"_s,
                                          u"1 Klient A"_s, u"2 Klient A"_s, u"4 Klient A"_s}));
    const QStringList told = ostrzezenia::odbierz();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].startsWith(u"2 rachunki zapisane na tym stanowisku zniknęły z rejestru dokumentów"_s))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(u"Przywrócono je na koniec rejestru: nr 1/2026 (Klient A), zapisany "_s))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(u"; nr 2/2026 (Klient A), zapisany "_s)) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(u"inny rachunek: 1/2026, 2/2026 – wystaw do jednego z nich rachunek korygujący"_s))
        << told[0].toStdString();

    rejestr::dopisz(reg(), bill(u"5"_s, u"Klient A"_s));
    EXPECT_EQ(stored(reg()).size(), 7);
    EXPECT_EQ(ostrzezenia::odbierz(), QStringList()) << "each put back once";
    EXPECT_TRUE(rejestr::brakujace(reg()).empty());

    as("l");
    rejestr::dopisz(reg(), bill(u"6"_s, u"Klient L"_s));
    EXPECT_EQ(ostrzezenia::odbierz(), QStringList()) << "the other station stored none of these";
}

// A late delete cuts the register back without a note (its station was
// killed before it could leave one): what was stored in the last minutes is
// looked at anyway.
TEST_F(UzgodnienieTest, RecentBillsCutOffWithoutANoteArePutBack)
{
    as("a");
    rejestr::dopisz(reg(), bill(u"1"_s, u"Klient A"_s));
    rejestr::dopisz(reg(), bill(u"2"_s, u"Klient A"_s));
    ASSERT_EQ(::truncate(QFile::encodeName(reg()).constData(), 2 * qint64(sizeof(TDokument))), 0);

    rejestr::dopisz(reg(), bill(u"3"_s, u"Klient A"_s));
    EXPECT_EQ(stored(reg()), (QStringList{u"1 Klient A"_s, u"2 Klient A"_s, u"3 Klient A"_s}));
    EXPECT_EQ(ostrzezenia::odbierz().size(), 1);
}

// What a station deletes or saves anew on purpose is gone from every
// journal's point of view; bills moved by a delete are found where they are.
TEST_F(UzgodnienieTest, DeletedAndSavedAnewOnPurposeStaysSoAndMovedBillsAreFound)
{
    as("a");
    appendBills(4);
    as("b");
    rejestr::usun(reg(), 2, bill(u"1"_s, u"Klient A"_s));
    TDokument changed = bill(u"3"_s, u"Klient A"_s);
    changed.odbiorca2.setText(u"poprawiony"_s);
    rejestr::zapiszNaMiejscu(reg(), 3, bill(u"3"_s, u"Klient A"_s), changed);
    const QStringList after = stored(reg());
    ASSERT_EQ(after, (QStringList{u"2 Klient A"_s, u"3 Klient A"_s, u"4 Klient A"_s}));

    as("a");
    rejestr::zglosKolizje(reg(), 1, 4);
    EXPECT_TRUE(rejestr::brakujace(reg()).empty());
    rejestr::dopisz(reg(), bill(u"5"_s, u"Klient A"_s));
    EXPECT_EQ(stored(reg()), after + QStringList{u"5 Klient A"_s});
    EXPECT_EQ(ostrzezenia::odbierz(), QStringList());
    // Found at their new places, the journal's entries point there now.
    std::vector<qint64> positions;
    for (const Dziennik::Wpis &w : Dziennik(reg(), rejestr::tozsamosc(reg(), false)).wpisy())
        positions.push_back(w.pozycja);
    EXPECT_EQ(positions, (std::vector<qint64>{2, 4, 5}));
}

// Station L, stalled with its save of bill 2 in place, lands it after station
// B deleted bill 1: the save covers bill 3, which moved into bill 2's old
// place. The station that stored bill 3 puts it back.
TEST_F(UzgodnienieTest, ALateSaveInPlaceAfterADeleteBeforeItCoversAMovedBillThatComesBack)
{
    as("a");
    appendBills(3);
    as("b");
    rejestr::usun(reg(), 2, bill(u"1"_s, u"Klient A"_s));
    TDokument changed = bill(u"2"_s, u"Klient A"_s);
    changed.odbiorca2.setText(u"poprawiony"_s);
    landLate(reg(), 3, {changed});
    rejestr::zglosKolizje(reg(), 3, 1);
    ASSERT_EQ(stored(reg()), (QStringList{u"2 Klient A"_s, u"2 Klient A"_s}));

    as("a");
    rejestr::dopisz(reg(), bill(u"4"_s, u"Klient A"_s));
    EXPECT_EQ(stored(reg()), (QStringList{u"2 Klient A"_s, u"2 Klient A"_s, u"3 Klient A"_s, u"4 Klient A"_s}));
    const QStringList told = ostrzezenia::odbierz();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(u"nr 3/2026 (Klient A)"_s)) << told[0].toStdString();
}

namespace {

QString lockOwner;

// Between the check before the write and the write, another station takes
// the lock over, as one does while this one is stalled.
void takenOverAfterTheCheck(const char *step)
{
    if (std::strcmp(step, "po:rejestr.dopisz") == 0)
        putFile(lockOwner, QByteArray("inna 1 x 0\n"));
}

} // namespace

// A writer that finds after its write that its lock was taken over notes the
// late write beside the register and tells its user; the bills it stored
// are in its journal, so that it puts back any the other station's write
// covered.
TEST_F(UzgodnienieTest, AWriterWhoseLockWasTakenOverDuringItsWriteSaysSoAndNotesIt)
{
    as("l");
    rejestr::dopisz(reg(), bill(u"1"_s, u"Klient L"_s));
    lockOwner = SharedLock::pathFor(reg()) + u"/wlasciciel";
    SharedLock::setStepHook(takenOverAfterTheCheck);
    const auto noHook = qScopeGuard([&] {
        SharedLock::setStepHook(nullptr);
        QDir(SharedLock::pathFor(reg())).removeRecursively();
    });
    rejestr::dopisz(reg(), bill(u"2"_s, u"Klient L"_s));

    const std::vector<rejestr::Kolizja> notes = rejestr::kolizje(reg());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].pierwsza, 3);
    EXPECT_EQ(notes[0].ile, 1);
    const QStringList told = ostrzezenia::odbierz();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(u"Rachunek nr 2/2026 zapisano. Blokadę rejestru dokumentów przejęło jednak"_s))
        << told[0].toStdString();
    EXPECT_EQ(Dziennik(reg(), rejestr::tozsamosc(reg(), false)).wpisy().size(), 2u);
}

// A station that may not take the lock (a folder it may only read, or one
// busy for long) reads, while a delete copying in place waits to be
// finished, the register that delete decided on.
TEST_F(UzgodnienieTest, AReaderWhoCannotFinishACopyReadsTheDecidedRegister)
{
    as("a");
    appendBills(3);
    const QByteArray whole = fileBytes(reg());
    const QByteArray rebuilt = QByteArray(whole).remove(2 * sizeof(TDokument), sizeof(TDokument));
    rejestr::zapiszUsuniety(reg(), bill(u"2"_s, u"Klient A"_s), [] {});
    putFile(path(u"dokumenty_r.nowy"_s), rebuilt);
    rejestr::ustawLicznikPrzepisan(reg(), 1, [] {});
    // Half copied: the first bill after the deleted one is there twice.
    putFile(reg(), rebuilt.left(3 * sizeof(TDokument)) + whole.mid(3 * sizeof(TDokument)));

    const QuickLockTimings quick;
    const SharedLock busy(reg(), u"zajęty"_s);
    EXPECT_EQ(stored(reg()), (QStringList{u"1 Klient A"_s, u"3 Klient A"_s}));
}

namespace {

// The change another station made while this one was stalled past its
// check: it lands before this one's late rename, which replaces it.
QString changedFile;
QString stationA;

void anotherChangeLandsFirst(const char *step)
{
    if (std::strcmp(step, "po:plik.zmien") != 0)
        return;
    const QByteArray b = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(stationA));
    TFirma f{};
    f.bank.setText(u"Bank A"_s);
    const QByteArray bytes(reinterpret_cast<const char *>(&f), sizeof f);
    putFile(changedFile, bytes);
    dziennikPlikow::zapamietaj(changedFile, bytes);
    qputenv("XDG_STATE_HOME", b);
    putFile(lockOwner, QByteArray("inna 1 x 0\n"));
}

} // namespace

// A late replacement of a one-record file: the late writer says so and
// notes it beside the file; the station whose change it replaced finds that
// change among those replaced, and can write it back.
TEST_F(UzgodnienieTest, AChangeOfAOneRecordFileReplacedByALateWriteIsNamedAndCanBeBroughtBack)
{
    changedFile = path(u"firma.dat"_s);
    stationA = path(u"stan-a"_s);
    lockOwner = SharedLock::pathFor(changedFile) + u"/wlasciciel";
    as("l");
    SharedLock::setStepHook(anotherChangeLandsFirst);
    const auto noHook = qScopeGuard([&] {
        SharedLock::setStepHook(nullptr);
        QDir(SharedLock::pathFor(changedFile)).removeRecursively();
    });
    changeRecordFile<TFirma>(changedFile, [](TFirma &f) { f.sprzedawca1.setText(u"Zakład L"_s); });
    SharedLock::setStepHook(nullptr);
    // The other station lets go of the lock it took over.
    QDir(SharedLock::pathFor(changedFile)).removeRecursively();

    const QStringList told = ostrzezenia::odbierz();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(u"Zmianę pliku "_s + changedFile + u" zapisano. Blokadę tego pliku przejęło"))
        << told[0].toStdString();
    EXPECT_EQ(readOrEmpty<TFirma>(changedFile).bank.text(), QString()) << "the late write replaced A's change";
    EXPECT_TRUE(dziennikPlikow::zastapione(root()).empty()) << "the late writer's own change stands";

    as("a");
    const std::vector<dziennikPlikow::Wersja> replaced = dziennikPlikow::zastapione(root());
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].plik, QFileInfo(changedFile).canonicalFilePath());
    writeRecordFile(changedFile, replaced[0].tresc.constData(), replaced[0].tresc.size());
    EXPECT_EQ(readOrEmpty<TFirma>(changedFile).bank.text(), u"Bank A"_s);
    EXPECT_TRUE(dziennikPlikow::zastapione(root()).empty());
}

// A journal keeps a month: older entries go when it is written.
TEST_F(UzgodnienieTest, AJournalKeepsAMonth)
{
    as("a");
    rejestr::dopisz(reg(), bill(u"1"_s, u"Klient A"_s));
    rejestr::dopisz(reg(), bill(u"2"_s, u"Klient A"_s));
    Dziennik dziennik(reg(), rejestr::tozsamosc(reg(), false));
    dziennik.zmien([](std::vector<Dziennik::Wpis> &w) { w[0].czas -= 32LL * 24 * 3600 * 1000; });
    const std::vector<Dziennik::Wpis> left = dziennik.wpisy();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].dokument.numerator.text(), u"2"_s);
}
