/*
 * Tests how taken bill numbers are kept as runs and how a note of them, stored beside the
 * register, saves reading the register whole. Numbers are grouped by kind and extension. The first
 * test compares the runs with a plain set of keys; the others write a register, store a note
 * holding one number too many, change something and see whether that number is still reported. If
 * it is, the note was used; if not, the register was read from the start.
 */
#include "data/numery_rejestru.h"
#include "data/rejestr.h"
#include "data/zmiany_rejestru.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/test_support.h"

#include <QFile>
#include <QRandomGenerator>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// Numbers added in any order are found as a set of their keys finds them,
// and the same numbers make the same runs whatever their order.
TEST(Numeracja, RunsAnswerAsTheSetOfNumbersDoes)
{
    QRandomGenerator random(ziarnoTestu("NUMERY_ZIARNO", "numbers added at random"));
    for (int proba = 0; proba < 200; ++proba) {
        QStringList numery;
        // Up to 39 numbers are drawn from only 30 values, so duplicates, neighbours and gaps all
        // come up often.
        for (int i = int(random.bounded(40)); i > 0; --i) {
            const quint32 n = random.bounded(30);
            // Half the numbers get a leading space, a quarter a leading zero and a quarter the
            // letter a, to exercise the forms a number can be typed in.
            switch (random.bounded(4)) {
            case 0:
                numery << u"0"_s + QString::number(n);
                break;
            case 1:
                numery << QString::number(n) + u"a"_s;
                break;
            default:
                numery << u" "_s + QString::number(n);
            }
        }
        Numeracja n, odwrotnie;
        QSet<QString> klucze;
        for (const QString &numer : std::as_const(numery)) {
            n.dodaj(numer);
            klucze.insert(kluczNumeru(numer));
        }
        for (auto it = numery.crbegin(); it != numery.crend(); ++it)
            odwrotnie.dodaj(*it);
        EXPECT_EQ(n, odwrotnie) << numery.join(u',').toStdString();
        // Numbers drawn stop at 29, so 30 and 31 also test values beyond the last run.
        for (int k = 0; k < 32; ++k) {
            for (const QString &numer : QStringList{QString::number(k), QString::number(k) + u"a"_s})
                EXPECT_EQ(n.zajety(numer), klucze.contains(kluczNumeru(numer))) << numer.toStdString();
        }
        // Starting at -2 lets the first run begin at 0. After a run ending at 4 the next must
        // begin at 6 or later, since 5 would have to join it.
        qint64 poprzedni = -2;
        for (const auto &[pierwszy, ostatni] : n.ciagi) {
            EXPECT_GT(pierwszy, poprzedni + 1) << "runs apart, never touching";
            EXPECT_LE(pierwszy, ostatni);
            poprzedni = ostatni;
        }
    }
    Numeracja n;
    n.dodaj(u"12a"_s);
    n.dodaj(u"007"_s);
    // 12a raises the highest number to 12 but does not take the plain number 12, while 007 takes
    // 7.
    EXPECT_EQ(n.najwyzszy, 12);
    EXPECT_TRUE(n.zajety(u"7"_s));
    EXPECT_FALSE(n.zajety(u"12"_s));
}

class NumeryRejestru : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // Positions count from 1: the pad's opening record is 1, pierwszy is 2 and drugi is 3. The
        // calls below rely on this.
        putFile(register_(), bytesOf(startOfPadRecord(QDate(2026, 1, 2))) + bytesOf(pierwszy) + bytesOf(drugi));
    }
    QString register_() const { return path(u"dokumenty_r.dat"_s); }
    Numeracje numery() const
    {
        const rejestr::Lock lock(register_());
        return rejestr::numery(lock, register_());
    }
    // The numbers of the register, with one it does not hold: a number read
    // from a note, not from the register.
    void zanotujZNadmiarem() const
    {
        // numery() takes the lock itself, so it is called before this function takes its own.
        Numeracje n = numery();
        n[kluczRodzaju(false, u"2026"_s)].dodaj(u"999"_s);
        const rejestr::Lock lock(register_());
        rejestr::zapiszNumery(lock, register_(), n);
    }
    bool zajety(const QString &numer, bool korekta = false) const
    {
        // value() gives an empty set of runs for a kind the register does not have, so the answer
        // is then false.
        return numery().value(kluczRodzaju(korekta, u"2026"_s)).zajety(numer);
    }
    // Appends with plain file access, as another module would, so the stored note learns nothing
    // of the new record.
    void dopiszSurowo(const TDokument &d) const
    {
        QFile f(register_());
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_EQ(f.write(bytesOf(d)), qint64(sizeof d));
    }

    const TDokument pierwszy = bill(u"1"_s, u"2026"_s, u"Anna"_s);
    const TDokument drugi = bill(u"2"_s, u"2026"_s, u"Bogdan"_s);
};

TEST_F(NumeryRejestru, ReadWholeWithoutANoteOfEveryKindAndExtension)
{
    dopiszSurowo(bill(u"1"_s, u"K/2026"_s, u"Anna"_s, "K"));
    dopiszSurowo(bill(u"5"_s, u"2025"_s, u"Cezary"_s));
    const Numeracje n = numery();
    // The three groups are ordinary bills of 2026, corrections of K/2026 and ordinary bills of
    // 2025; the same number 1 can be taken in two of them.
    EXPECT_EQ(n.size(), 3);
    EXPECT_TRUE(n.value(kluczRodzaju(false, u"2026"_s)).zajety(u"2"_s));
    EXPECT_TRUE(n.value(kluczRodzaju(true, u"K/2026"_s)).zajety(u"1"_s));
    EXPECT_FALSE(n.value(kluczRodzaju(false, u"2026"_s)).zajety(u"5"_s));
    EXPECT_EQ(n.value(kluczRodzaju(false, u"2025"_s)).najwyzszy, 5);
    EXPECT_FALSE(QFile::exists(path(u"dokumenty_r.numery"_s))) << "reading writes nothing";
}

// The note is believed while the register still holds the records it was
// made from, and records appended after them are read; whatever else shows
// that the register changed under it, the register is read whole.
TEST_F(NumeryRejestru, ANoteIsBelievedOnlyWhileTheRegisterHoldsWhatItWasMadeFrom)
{
    const TDokument trzeci = bill(u"3"_s, u"2026"_s, u"Cezary"_s);
    // The second bill saved in place with one field changed.
    const auto zapiszDrugiego = [&](auto TDokument::*pole, const QString &tekst) {
        TDokument d = drugi;
        (d.*pole).setText(tekst);
        // drugi is passed as the content expected at position 3, beside the new record.
        rejestr::zapiszNaMiejscu(register_(), 3, drugi, d);
    };
    struct Case
    {
        const char *zmiana;
        std::function<void()> zmien;
        bool wierzy; // the note is still believed
    } cases[] = {
        {"none", [] {}, true},
        {"another module appends a bill", [&] { dopiszSurowo(trzeci); }, true},
        {"a save in place keeps the number", [&] { zapiszDrugiego(&TDokument::odbiorca1, u"Bogdan Nowak"_s); }, true},
        {"a save in place changes the number", [&] { zapiszDrugiego(&TDokument::numerator, u"8"_s); }, false},
        {"a delete", [&] { rejestr::usun(register_(), 2, pierwszy); }, false},
        {"another module changes the last number",
         [&] {
             // The last record is replaced by one of equal size, so the file's length alone cannot
             // reveal the change.
             QByteArray bajty = fileBytes(register_());
             TDokument d = drugi;
             d.numerator.setText(u"7"_s);
             bajty.replace(bajty.size() - qsizetype(sizeof d), qsizetype(sizeof d), bytesOf(d));
             putFile(register_(), bajty);
         },
         false},
        {"the register is shorter",
         [&] { putFile(register_(), fileBytes(register_()).left(2 * qsizetype(sizeof(TDokument)))); }, false},
        {"a late write is noted", [&] { rejestr::zglosKolizje(register_(), 2, 1); }, false},
        {"the note is cut short",
         [&] {
             // The register itself is untouched here; a damaged note must lead back to reading it.
             const QString notatka = path(u"dokumenty_r.numery"_s);
             putFile(notatka, fileBytes(notatka).chopped(3));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zmiana);
        // A register made anew, without the notes of the case before.
        for (const QString &plik : entries())
            QFile::remove(path(plik));
        // SetUp writes the three records again, so each case starts from the same register and a
        // fresh note.
        SetUp();
        zanotujZNadmiarem();
        // Without this check a note that was never read would pass every case expecting false.
        ASSERT_TRUE(zajety(u"999"_s)) << "the note is read";
        c.zmien();
        // 999 exists only in the note, so it is taken exactly when the note was believed.
        EXPECT_EQ(zajety(u"999"_s), c.wierzy);
        const Numeracje n = numery();
        // The case's name tells which numbers to expect: 3 is taken only after the append and 8
        // only after the save that changes the number. Both must be right whether the note was
        // used or the register read whole.
        EXPECT_EQ(n.value(kluczRodzaju(false, u"2026"_s)).zajety(u"3"_s), QByteArray(c.zmiana).contains("appends"));
        EXPECT_EQ(n.value(kluczRodzaju(false, u"2026"_s)).zajety(u"8"_s), QByteArray(c.zmiana).contains("changes the number"));
    }
}
