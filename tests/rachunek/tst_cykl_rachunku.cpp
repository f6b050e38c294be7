// The bill's life cycle without a window: the transitions of the window state,
// what each command writes, and every failure a save or a delete can meet.

#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/shared_lock.h"
#include "rachunek/core/cykl_rachunku.h"
#include "rachunek/core/numeracja.h"
#include "rachunek/core/wystawienie.h"
#include "rachunek/core/zmiany_rachunku.h"
#include "tests/rachunek/katalog_danych_test.h"
#include "tests/scripted_questions.h"

#include <deque>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers questions from a list and records everything the commands said.
template<typename Record>
QByteArray bajty(const Record &r)
{
    // Takes the whole memory of the record, so bytes behind the end of a short text count too.
    // Comparing this way is stricter than comparing the texts, and it suits only flat records that
    // hold no pointers.
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

// The window state and everything shown, to compare before and after.
struct Obraz
{
    // Both members are copies, so an Obraz taken before a command keeps the old values while the
    // command changes the cycle.
    StanOkna stan;
    Widok widok;
};

void expectSame(const CyklRachunku &c, const Obraz &o)
{
    // The flags are compared one by one so that a failure names the one that moved; the two
    // records are compared as bytes, which catches a change in any field, including those a test
    // does not think of.
    const StanOkna &s = c.stan();
    EXPECT_EQ(s.nowy_dokument, o.stan.nowy_dokument);
    EXPECT_EQ(s.tryb_korekty, o.stan.tryb_korekty);
    EXPECT_EQ(s.mozna_zapisac, o.stan.mozna_zapisac);
    EXPECT_EQ(s.mozna_usunac, o.stan.mozna_usunac);
    EXPECT_EQ(s.pozycja_dokumentu, o.stan.pozycja_dokumentu);
    EXPECT_EQ(s.liczba_kopii, o.stan.liczba_kopii);
    EXPECT_EQ(bajty(s.dokument), bajty(o.stan.dokument)) << "the current record";
    EXPECT_EQ(bajty(s.parametry), bajty(o.stan.parametry));
    EXPECT_TRUE(c.widok() == o.widok) << "what the window shows";
}

class CyklTest : public KatalogDanychTest
{
protected:
    CyklRachunku &utworz()
    {
        // Creates the cycle without starting it, which the transition test needs to observe
        // start() itself. The launcher runs nothing: it notes the program, a space and the
        // arguments joined with "|", then reports success. The working folder is ignored.
        cykl = std::make_unique<CyklRachunku>(
            questions, dzien, root(), [this](const QString &program, const QStringList &argumenty, const QString &) {
                uruchomione << program + u' ' + argumenty.join(u'|');
                return true;
            });
        return *cykl;
    }
    // Each call replaces the cycle with a fresh one on the same data folder, much like closing the
    // program and opening it again; the files and the recorded questions stay.
    CyklRachunku &start()
    {
        utworz().start();
        return *cykl;
    }
    // The form as the window shows it.
    Formularz f() const { return cykl->widok().formularz; }
    // Like f(), this returns a copy. A test can therefore edit the form it got and hand it back as
    // typed text, and a command given f() does not read from the view it is rewriting.
    Obraz obraz() const { return {cykl->stan(), cykl->widok()}; }

    QString rejestr() const { return path(QStringLiteral("Uslugi/dokumenty_r.dat")); }
    QString parametryPlik() const { return path(QStringLiteral("Admini/rachunek.dat")); }
    // Reads the file at every call, so a test sees what the last save stored and not the copy the
    // cycle keeps in its state.
    TRachunekParam parametry() const
    {
        TRachunekParam p{};
        readRecordFile(parametryPlik(), p);
        return p;
    }
    // Replaces the whole parameters record: every field not set here becomes zero bytes. Call it
    // before start() when the cycle is to begin with these numbers.
    void writeParametry(const char *numerator, const char *numerator_k, const char *rozszerzenie_k)
    {
        TRachunekParam p{};
        p.numerator.setText(QString::fromLatin1(numerator));
        // The extension carries the year of the test's day, 2009, so a new ordinary bill is
        // numbered without the question about a new year.
        p.rozszerzenie.setText(QStringLiteral("2009"));
        p.numerator_k.setText(QString::fromLatin1(numerator_k));
        p.rozszerzenie_k.setText(QString::fromLatin1(rozszerzenie_k));
        writeRecordFile(parametryPlik(), p);
    }

    ScriptedQuestions questions;
    QStringList uruchomione;
    // Declared last and so destroyed first, while the questions and the list its launcher writes
    // to still exist.
    std::unique_ptr<CyklRachunku> cykl;
};

// The transition table of the window state: for each event the value each
// flag, button and the status line takes, "unchanged" or "by the kind of the
// record shown afterwards".
enum class Z { Wl, Wyl, Bez, Rodzaj };

// One row of the table. The first four values are flags of StanOkna, the next two are buttons of
// Widok; since the rows below are filled by position, a new column has to be added to each of
// them.
struct Przejscie
{
    Z nowy_dokument, tryb_korekty, mozna_zapisac, mozna_usunac, nowy_przycisk, korekta_przycisk;
    const char *status; // nullptr: unchanged, "*": by kind
};

const Przejscie start_ = {Z::Wyl, Z::Rodzaj, Z::Wl, Z::Wl, Z::Bez, Z::Rodzaj, "*"};
const Przejscie nowy_ = {Z::Wl, Z::Wyl, Z::Wl, Z::Wyl, Z::Wyl, Z::Wyl, "Edycja nowego rachunku"};
const Przejscie korekta_ = {Z::Wl, Z::Wl, Z::Bez, Z::Wyl, Z::Bez, Z::Wyl, "Edycja korygowanego rachunku"};
const Przejscie zapisNowego = {Z::Wyl, Z::Rodzaj, Z::Bez, Z::Wl, Z::Wl, Z::Rodzaj, "*"};
// Saving a stored bill leaves nowy_dokument as it was and does not touch the two buttons, unlike
// the save of a new bill, which turns the flag off and makes the new-bill button available again.
const Przejscie zapisZapisanego = {Z::Bez, Z::Rodzaj, Z::Bez, Z::Wl, Z::Bez, Z::Bez, "*"};
const Przejscie usuniecie = {Z::Wyl, Z::Rodzaj, Z::Bez, Z::Bez, Z::Bez, Z::Rodzaj, "*"};
// Looking at the table from before the correction forbids saving and changes nothing else; po
// lifts that ban.
const Przejscie przed = {Z::Bez, Z::Bez, Z::Wyl, Z::Bez, Z::Bez, Z::Bez, nullptr};
const Przejscie po = {Z::Bez, Z::Bez, Z::Wl, Z::Bez, Z::Bez, Z::Bez, nullptr};
// Opening the list of bills drops an unfinished new bill: nowy_dokument and tryb_korekty go off,
// so a later save cannot add the abandoned form as another record.
const Przejscie otwarcieListy = {Z::Wyl, Z::Wyl, Z::Wl, Z::Wl, Z::Wl, Z::Bez, nullptr};
const Przejscie wziecie = {Z::Bez, Z::Rodzaj, Z::Bez, Z::Bez, Z::Bez, Z::Rodzaj, "*"};

// Turns one table entry into the expected value. The caller decides through rodzajDaje what the
// kind means for a column: for a correcting bill tryb_korekty expects true, while the correction
// button expects false, because a correcting bill is not corrected again.
bool oczekiwane(Z z, bool przed, bool rodzajDaje)
{
    switch (z) {
    case Z::Wl:
        return true;
    case Z::Wyl:
        return false;
    case Z::Bez:
        return przed;
    case Z::Rodzaj:
        return rodzajDaje;
    }
    // The switch handles every value of Z, so this is reached only by a value outside the
    // enumeration.
    return przed;
}

// Every state the events meet, on a register of the start-of-pad record, an
// ordinary bill (position 2) and a correcting bill (position 3).
enum class Stan { Niezaczety, Zwykly, Korygujacy, Nowy, NowyKorygujacy, ListaNadNowym };

} // namespace

// Each case writes the same files again, creates a new cycle, brings it to the wanted state by the
// ordinary commands, photographs it and fires one event. No case depends on what an earlier one
// left behind.
TEST_F(CyklTest, EveryEventInEveryStateItMeetsFollowsTheTransitionTable)
{
    TDokument korekta = bill(QStringLiteral("1"), QStringLiteral("K/2009"), QStringLiteral("Korekta"), "K");
    korekta.dotyczy.setText(QStringLiteral("1/2009"));
    // Positions count from 1: the start-of-pad record is 1, the ordinary bill 2 and the correcting
    // bill 3. The last one is what start() shows.
    const QList<TDokument> records = {
        startOfPadRecord(dzien), bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("Zwykly")), korekta};
    // The lambdas look up cykl when they are called, not when they are made, so they act on the
    // cycle created for the current case.
    const std::function<void()> events[] = {
        [&] {
        cykl->start();
        },
        [&] {
        cykl->nowy(f());
    },
                                [&] { cykl->korekta(f()); }, [&] { cykl->zapisz(f()); }, [&] { cykl->usun(f()); },
                                [&] { cykl->przedKorekta(f()); }, [&] { cykl->poKorekcie(f()); },
                                [&] { cykl->otworzListeRachunkow(f()); }, [&] { cykl->wezRachunek(f(), 2); },
                                [&] { cykl->wezRachunek(f(), 3); },
                                };
    // These values index the events array, so both must keep the same order. WezF takes position 2
    // and WezK position 3.
    enum { Start, Nowy, Korekta, Zapisz, Usun, Przed, Po, Lista, WezF, WezK };
    const struct
    {
        Stan stan;
        int zdarzenie;
        const Przejscie &przejscie;
        // Used only where a transition holds Rodzaj or "*". After a delete it describes the record
        // that takes over the view: removing the ordinary bill at 2 moves the correcting one
        // there, hence 'K', while removing the correcting bill at 3 leaves the ordinary one as the
        // last, hence 'F'.
        char rodzaj; // of the record shown afterwards
    } cases[] = {
        {Stan::Niezaczety, Start, start_, 'K'},       {Stan::Zwykly, Nowy, nowy_, 'F'},
        {Stan::Korygujacy, Nowy, nowy_, 'K'},         {Stan::NowyKorygujacy, Nowy, nowy_, 'F'},
        {Stan::ListaNadNowym, Nowy, nowy_, 'F'},      {Stan::Zwykly, Korekta, korekta_, 'F'},
        {Stan::Nowy, Zapisz, zapisNowego, 'F'},       {Stan::NowyKorygujacy, Zapisz, zapisNowego, 'K'},
        {Stan::Zwykly, Zapisz, zapisZapisanego, 'F'}, {Stan::Korygujacy, Zapisz, zapisZapisanego, 'K'},
        {Stan::Zwykly, Usun, usuniecie, 'K'},         {Stan::Korygujacy, Usun, usuniecie, 'F'},
        {Stan::Korygujacy, Przed, przed, 'K'},        {Stan::Korygujacy, Po, po, 'K'},
        {Stan::Zwykly, Lista, otwarcieListy, 'F'},    {Stan::Korygujacy, Lista, otwarcieListy, 'K'},
        {Stan::Nowy, Lista, otwarcieListy, 'F'},      {Stan::NowyKorygujacy, Lista, otwarcieListy, 'F'},
        {Stan::ListaNadNowym, WezF, wziecie, 'F'},    {Stan::ListaNadNowym, WezK, wziecie, 'K'},
    };
    for (const auto &c : cases) {
        const std::string nazwa = "state " + std::to_string(int(c.stan)) + ", event " + std::to_string(c.zdarzenie);
        writeRegister(records);
        writeParametry("1", "1", "K/2009");
        utworz();
        // Korygujacy needs no further step, since starting already shows the correcting bill at
        // the end of the register.
        if (c.stan != Stan::Niezaczety)
            cykl->start();
        // These four states all grow from the stored ordinary bill, so it is taken from the list
        // first; the steps below then begin a new bill or a correction on top of it.
        if (c.stan == Stan::Zwykly || c.stan == Stan::Nowy || c.stan == Stan::NowyKorygujacy
            || c.stan == Stan::ListaNadNowym) {
            cykl->otworzListeRachunkow(f());
            cykl->wezRachunek(f(), 2);
        }
        if (c.stan == Stan::Nowy || c.stan == Stan::ListaNadNowym)
            cykl->nowy(f());
        if (c.stan == Stan::NowyKorygujacy)
            cykl->korekta(f());
        if (c.stan == Stan::ListaNadNowym)
            cykl->otworzListeRachunkow(f());

        // Taken after the preparation and right before the event, so "unchanged" is measured
        // against this state alone. The local name hides the transition called przed, which the
        // table above has already used.
        const Obraz przed = obraz();
        // Saving and deleting ask one question here and get a yes; the answer is set anew for each
        // case, so one left unused does not carry over.
        questions.answers = {true};
        events[c.zdarzenie]();
        const Przejscie &p = c.przejscie;
        const bool k = c.rodzaj == 'K';
        const StanOkna &s = cykl->stan();
        const Widok &w = cykl->widok();
        // The last argument is false for the columns in which no transition uses Rodzaj; it has no
        // effect there.
        EXPECT_EQ(s.nowy_dokument, oczekiwane(p.nowy_dokument, przed.stan.nowy_dokument, false)) << nazwa;
        EXPECT_EQ(s.tryb_korekty, oczekiwane(p.tryb_korekty, przed.stan.tryb_korekty, k)) << nazwa;
        EXPECT_EQ(s.mozna_zapisac, oczekiwane(p.mozna_zapisac, przed.stan.mozna_zapisac, false)) << nazwa;
        EXPECT_EQ(s.mozna_usunac, oczekiwane(p.mozna_usunac, przed.stan.mozna_usunac, false)) << nazwa;
        EXPECT_EQ(w.nowy_dostepny, oczekiwane(p.nowy_przycisk, przed.widok.nowy_dostepny, false)) << nazwa;
        EXPECT_EQ(w.korekta_dostepna, oczekiwane(p.korekta_przycisk, przed.widok.korekta_dostepna, !k)) << nazwa;
        // Three ways to the expected status: nullptr keeps the earlier text, "*" picks the text by
        // the kind of the record shown, and anything else is the text itself.
        const QString status = !p.status  ? przed.widok.status
            : QByteArray(p.status) == "*" ? (k ? QStringLiteral("Edycja wczytanego rachunku korygującego")
                                               : QStringLiteral("Edycja wczytanego rachunku"))
                                          : QString::fromUtf8(p.status);
        EXPECT_EQ(w.status, status) << nazwa;
    }
}

TEST_F(CyklTest, RecordAndFormMoveFieldsCutToTheirWidths)
{
    start();
    Formularz typed = f();
    // Five characters over the 80 the record holds, and the name below is ten over its 60. The cut
    // happens on the way into the record, so the form keeps what was typed.
    typed.odbiorca1 = QString(85, u'o');
    typed.miejscowosc = QStringLiteral("Gdańsk");
    typed.tabela[kolumna::nazwa][1] = QString(70, u'n');
    typed.tabela[kolumna::razem][2] = QStringLiteral("  12.00");
    // Moves the form into the current record in memory; the register is not written, and the
    // checks below look at the state only.
    cykl->PodstawDoPliku(typed);
    const TDokument &d = cykl->stan().dokument;
    EXPECT_EQ(d.odbiorca1.text(), QString(80, u'o'));
    EXPECT_EQ(d.miejscowosc.text(), QStringLiteral("Gdańsk"));
    EXPECT_EQ(d.tabela[kolumna::nazwa][1].text(), QString(60, u'n'));
    EXPECT_EQ(d.tabela[kolumna::razem][2].text(), QStringLiteral("  12.00"));
    EXPECT_EQ(d.rodzaj.text(), QStringLiteral("F"));

    // A record of no known kind still shows its header fields, and leaves the
    // mode and the table alone.
    TDokument odd{};
    // With all bytes zero the kind is empty, neither "F" nor "K", so there is no rule for which of
    // the two tables to show.
    odd.odbiorca1.setText(QStringLiteral("Bez rodzaju"));
    odd.tabela[0][0].setText(QStringLiteral("inna"));
    writeRegister({startOfPadRecord(dzien), odd});
    // The header now comes from the stored record, while the table is still the typed one: its
    // name keeps all 70 characters, because it went from form to form and not through the
    // 60-character field.
    cykl->CzytajOstatniDokument(typed);
    EXPECT_EQ(f().odbiorca1, QStringLiteral("Bez rodzaju"));
    EXPECT_EQ(f().tabela[kolumna::nazwa][1], QString(70, u'n'));
    EXPECT_FALSE(cykl->stan().tryb_korekty);
    EXPECT_EQ(cykl->stan().pozycja_dokumentu, 2);
}

TEST_F(CyklTest, NewBillIsNumberedSavedAndShown)
{
    start();
    cykl->nowy(f());
    EXPECT_EQ(f().numerator, QStringLiteral("1")) << "an empty stored number proposes 1";
    EXPECT_EQ(f().rozszerzenie, QString());
    EXPECT_EQ(f().data_wystawienia, QStringLiteral("2009-03-07"));
    EXPECT_EQ(f().odbiorca1, QString());
    EXPECT_EQ(cykl->widok().tytul_tabeli, QStringLiteral("Tabelka dokumentu"));

    Formularz typed = f();
    typed.odbiorca1 = QStringLiteral("Jan Kowalski");
    // Longer than the 40 characters the parameters keep for the place, to show that the save cuts
    // it there as well.
    typed.miejscowosc = QString(45, u'm');
    typed.tabela[0][0] = QStringLiteral("Strzyżenie");
    // Figures are put into their printed shape on saving: "2" becomes "   2.00", seven characters,
    // and the price "150" becomes "  150.00", eight characters. The "0" in the second line is
    // passed over by this step.
    typed.tabela[3][0] = QStringLiteral("2");
    typed.tabela[4][0] = QStringLiteral("150");
    typed.tabela[3][1] = QStringLiteral("0");
    questions.answers = {true};
    cykl->zapisz(typed);
    EXPECT_EQ(questions.said, QStringList{"Pytanie: Zapisać nowy rachunek ?"});

    const QList<TDokument> records = registerRecords();
    ASSERT_EQ(records.size(), 2);
    const TDokument &saved = records[1];
    EXPECT_EQ(saved.odbiorca1.text(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(saved.numerator.text(), QStringLiteral("1"));
    EXPECT_EQ(saved.rodzaj.text(), QStringLiteral("F"));
    EXPECT_EQ(saved.tabela[3][0].text(), QStringLiteral("   2.00"));
    EXPECT_EQ(saved.tabela[4][0].text(), QStringLiteral("  150.00"));
    EXPECT_EQ(saved.tabela[3][1].text(), QStringLiteral("0")) << "a zero quantity stays as typed";
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("1"));
    EXPECT_EQ(parametry().miejscowosc.text(), QString(40, u'm'));
    // The new bill was appended behind the start-of-pad record, so it is at position 2, and the
    // form shows the figures as stored and not as typed.
    EXPECT_EQ(cykl->stan().pozycja_dokumentu, 2);
    EXPECT_EQ(f().odbiorca1, QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(f().tabela[3][0], QStringLiteral("   2.00"));
}

TEST_F(CyklTest, NumberTypedByHandIsTheBaseOfTheNext)
{
    // Only the leading digits of the stored number count: "15a" is read as 15, so 16 is proposed.
    writeParametry("15a", "", "");
    start();
    cykl->nowy(f());
    EXPECT_EQ(f().numerator, QStringLiteral("16"));
    Formularz typed = f();
    // The proposal is just a default. The save stores 20 as the running number, and the next bill
    // is therefore proposed as 21, not 17.
    typed.numerator = QStringLiteral("20");
    questions.answers = {true};
    cykl->zapisz(typed);
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("20"));
    cykl->nowy(f());
    EXPECT_EQ(f().numerator, QStringLiteral("21"));
}

// The window proposed 6/2009; meanwhile the tool issued 6 to 10. The save
// asks before storing under another number, and never stores 6 twice nor
// puts the running number back.
TEST_F(CyklTest, ANumberIssuedMeanwhileIsNeverStoredTwice)
{
    QList<TDokument> records{startOfPadRecord(dzien)};
    for (int i = 1; i <= 5; ++i)
        records << bill(QString::number(i), QStringLiteral("2009"), QStringLiteral("A"));
    writeRegister(records);
    writeParametry("5", "", "");
    start();
    cykl->nowy(f());
    ASSERT_EQ(f().numerator, QStringLiteral("6"));
    // The tool writes to the same register while the window still holds its proposal of 6. With an
    // empty number and Numer::Nastepny each call takes the next one, so the five calls give 6, 7,
    // 8, 9 and 10.
    for (int i = 0; i < 5; ++i) {
        const TDokument d = bill(QString(), QString(), QStringLiteral("Z narzędzia"));
        EXPECT_EQ(wystawRachunek(root(), d, Numer::Nastepny, false).dokument.numerator.text(), QString::number(6 + i));
    }
    Formularz typed = f();
    typed.odbiorca1 = QStringLiteral("Z okna");
    const QByteArray registerBefore = fileBytes(rejestr());
    const QByteArray parametersBefore = fileBytes(parametryPlik());
    // The expected picture differs from the one before the save in the form alone: a refused save
    // keeps the typed text in the window.
    Obraz before = obraz();
    before.widok.formularz = typed;

    // Yes to saving, no to the other number. Refusing the second question must undo the whole
    // command, so both files are compared byte for byte.
    questions.answers = {true, false};
    cykl->zapisz(typed);
    EXPECT_EQ(questions.said,
              (QStringList{"Pytanie: Zapisać nowy rachunek ?",
                           "Pytanie: Rachunek nr 6/2009 jest już w rejestrze (wystawiony w międzyczasie). "
                           "Zapisać go jako nr 11/2009?"}));
    EXPECT_EQ(fileBytes(rejestr()), registerBefore);
    EXPECT_EQ(fileBytes(parametryPlik()), parametersBefore);
    expectSame(*cykl, before);

    questions.answers = {true, true};
    cykl->zapisz(typed);
    // One start-of-pad record, five bills written at the beginning, five from the tool and this
    // one make 12, so the bill is at index 11 of the list and at position 12 of the register.
    ASSERT_EQ(registerRecords().size(), 12);
    EXPECT_EQ(registerRecords()[11].numerator.text(), QStringLiteral("11"));
    EXPECT_EQ(registerRecords()[11].odbiorca1.text(), QStringLiteral("Z okna"));
    EXPECT_EQ(f().numerator, QStringLiteral("11"));
    EXPECT_EQ(cykl->stan().pozycja_dokumentu, 12);
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("11"));
}

// The running number left behind the register (a run killed between its
// append and its write-back, or set by hand) is never the base of a number
// used already, and a save never puts it below the register's highest.
TEST_F(CyklTest, TheRunningNumberNeverFallsBehindTheRegister)
{
    QList<TDokument> records{startOfPadRecord(dzien)};
    for (const char *n : {"1", "2", "4", "05"})
        records << bill(QString::fromLatin1(n), QStringLiteral("2009"), QStringLiteral("A"));
    records << bill(QStringLiteral("7"), QStringLiteral("K/2009"), QStringLiteral("Korekta"), "K");
    writeRegister(records);
    writeParametry("1", "", "");

    // The stored 1 leads to 2, which is taken. The number then comes from the highest ordinary
    // bill: "05" counts as 5, so 6 is issued, and the taken 2 is reported in zajety.
    TDokument d = bill(QString(), QString(), QStringLiteral("Z narzędzia"));
    const Wystawiony w = wystawRachunek(root(), d, Numer::Nastepny, false);
    EXPECT_EQ(w.zajety, QStringLiteral("2")) << "the number after the stored one was taken";
    EXPECT_EQ(w.dokument.numerator.text(), QStringLiteral("6"));
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("6"));

    // A gap filled by hand keeps the running number where it is; "5" is
    // the stored "05"; a correcting bill's 7 is no ordinary bill's.
    start();
    // Traced from a running number of 6. "3" fills a gap, so there is one question and 6 stays.
    // "5" is taken, so a second question offers 7, which is stored. "8" is free and becomes the
    // running number. "7" was used by the second case, so the bill is stored as 9.
    for (const auto &[numer, zapytano, numerator] : {std::tuple{"3", false, "6"}, std::tuple{"5", true, "7"},
                                                     std::tuple{"8", false, "8"}, std::tuple{"7", true, "9"}}) {
        cykl->nowy(f());
        Formularz typed = f();
        typed.numerator = QString::fromLatin1(numer);
        questions.said.clear();
        // The second yes is needed only when the number is taken. Both answers are set again on
        // every pass, and so is the list of what was said, which makes its size the count for this
        // one save.
        questions.answers = {true, true};
        cykl->zapisz(typed);
        EXPECT_EQ(questions.said.size(), zapytano ? 2 : 1) << numer;
        EXPECT_EQ(parametry().numerator.text(), QString::fromLatin1(numerator)) << numer;
    }
    // Counts the records by number and kind together, so an ordinary and a correcting bill are not
    // counted as one. Each count has to be 1 after all the saves above.
    std::map<QString, int> ile;
    for (const TDokument &r : registerRecords())
        ++ile[numerDokumentu(r) + r.rodzaj.text()];
    for (const auto &[numer, n] : ile)
        EXPECT_EQ(n, 1) << numer.toStdString();

    // Numbers are read as 32-bit integers: the next after the largest would
    // be read as the largest again, so nothing is stored.
    writeParametry("2147483647", "", "");
    const QByteArray before = fileBytes(rejestr());
    EXPECT_THROW(wystawRachunek(root(), d, Numer::Nastepny, false), Notice);
    EXPECT_EQ(fileBytes(rejestr()), before);
}

TEST_F(CyklTest, SavingANewBillChangesOnlyTheParametersItOwns)
{
    writeParametry("15", "3", "K/2009");
    start();
    cykl->nowy(f());
    Formularz typed = f();
    typed.miejscowosc = QStringLiteral("Kraków");
    typed.podpis = QStringLiteral("Anna Nowak");

    // With nobody else writing: the record as read, with exactly the four
    // fields of the save changed.
    TRachunekParam expected = parametry();
    expected.miejscowosc.setText(typed.miejscowosc);
    expected.numerator.setText(typed.numerator);
    expected.rozszerzenie.setText(typed.rozszerzenie);
    expected.podpis.setText(typed.podpis);
    questions.answers = {true};
    cykl->zapisz(typed);
    // Comparing the whole file and not the four fields shows that the save carried the rest of the
    // record over untouched.
    EXPECT_EQ(fileBytes(parametryPlik()), bajty(expected));

    // A control panel saved a footer and copies meanwhile: they stay.
    cykl->nowy(f());
    // Read and written behind the window's back, after the window proposed its number. If the save
    // wrote back the parameters the window had read earlier, the new footer and copies would be
    // lost.
    TRachunekParam panel = parametry();
    panel.stopka.setText(QStringLiteral("Nowa stopka"));
    panel.kopie.setText(QStringLiteral("3"));
    writeRecordFile(parametryPlik(), panel);
    questions.answers = {true};
    cykl->zapisz(f());
    EXPECT_EQ(parametry().stopka.text(), QStringLiteral("Nowa stopka"));
    EXPECT_EQ(parametry().kopie.text(), QStringLiteral("3"));
    // The first save stored 16, the second 17. The correcting bills' number stays at 3, because an
    // ordinary bill does not touch it.
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("17"));
    EXPECT_EQ(parametry().numerator_k.text(), QStringLiteral("3"));
}

TEST_F(CyklTest, AnsweringNoChangesNothing)
{
    writeRegister({startOfPadRecord(dzien), bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("A"))});
    start();
    cykl->nowy(f());
    Formularz typed = f();
    // A confirmed save would turn this into "   2.00", so an unchanged "2" shows that the figures
    // are not reshaped before the answer is known.
    typed.tabela[3][0] = QStringLiteral("2");
    const QByteArray registerBefore = fileBytes(rejestr());
    const Obraz przed = obraz();
    questions.answers = {false};
    cykl->zapisz(typed);
    // The expected view is the old one with the typed form put in: answering no may take over the
    // text, but the flags, the status and the current record stay.
    expectSame(*cykl, {przed.stan, [&] {
                           Widok w = przed.widok;
                           w.formularz = typed;
                           return w;
                       }()});
    EXPECT_EQ(f().tabela[3][0], QStringLiteral("2")) << "not normalised";

    // Leaves the new bill and shows the last stored one, so that the delete below has a stored
    // record to ask about.
    cykl->CzytajOstatniDokument(f());
    questions.answers = {false};
    const Obraz shown = obraz();
    cykl->usun(f());
    expectSame(*cykl, shown);
    EXPECT_EQ(fileBytes(rejestr()), registerBefore);
}

TEST_F(CyklTest, CorrectingBillKeepsBothTables)
{
    // The correcting bills have their own running number: 3 is stored, so this correction is
    // proposed as 4 with its own extension, and the ordinary 15 is not used up.
    writeParametry("15", "3", "K/2009");
    TDokument b = bill(QStringLiteral("15"), QStringLiteral("2009"), QStringLiteral("Anna Nowak"));
    b.tabela[0][0].setText(QStringLiteral("Naprawa"));
    b.tabela[3][0].setText(QStringLiteral("   2.00"));
    b.tabela[4][0].setText(QStringLiteral("  100.00"));
    writeRegister({startOfPadRecord(dzien), b});
    start();

    Formularz typed = f();
    typed.numerator = QStringLiteral("99"); // typed before: not the number of the corrected bill
    cykl->korekta(typed);
    EXPECT_EQ(f().numerator, QStringLiteral("4"));
    EXPECT_EQ(f().rozszerzenie, QStringLiteral("K/2009"));
    // Taken from the stored record: the typed 99 does not get into the reference to the corrected
    // bill.
    EXPECT_EQ(cykl->widok().dotyczy, QStringLiteral("15/2009"));
    EXPECT_EQ(cykl->widok().rodzaj, QStringLiteral("korygowany"));
    EXPECT_EQ(cykl->widok().tytul_tabeli, QStringLiteral("Tabelka korekty"));
    EXPECT_EQ(cykl->widok().kolor_tabeli, KolorTabeli::Czerwony);
    EXPECT_EQ(f().odbiorca1, QStringLiteral("Anna Nowak")) << "the buyer stays";

    typed = f();
    // The form shows one table, and in a correction it is the corrected one. This quantity
    // therefore goes to tabela_k, while tabela keeps the 2.00 of the original bill.
    typed.tabela[3][0] = QStringLiteral("1");
    questions.answers = {true};
    cykl->zapisz(typed);
    EXPECT_EQ(questions.said, QStringList{"Pytanie: Zapisać nowy rachunek korygujący ?"});
    QList<TDokument> records = registerRecords();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[2].rodzaj.text(), QStringLiteral("K"));
    EXPECT_EQ(records[2].dotyczy.text(), QStringLiteral("15/2009"));
    EXPECT_EQ(records[2].tabela[3][0].text(), QStringLiteral("   2.00")) << "the corrected bill's table as stored";
    EXPECT_EQ(records[2].tabela_k[3][0].text(), QStringLiteral("   1.00"));
    EXPECT_EQ(records[2].tabela_k[0][0].text(), QStringLiteral("Naprawa"));
    EXPECT_EQ(parametry().numerator_k.text(), QStringLiteral("4"));
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("15"));
    EXPECT_EQ(cykl->widok().rodzaj, QStringLiteral("korygujący"));

    // Saved again in place: only tabela_k changes, the parameters are not touched.
    const QByteArray parametersBefore = fileBytes(parametryPlik());
    // After the save the form shows tabela_k again, so this edit replaces its 1.00 by 3.00. The
    // record count stays at 3 because the bill is rewritten in its place.
    typed = f();
    typed.tabela[3][0] = QStringLiteral("3");
    questions.answers = {true};
    questions.said.clear();
    cykl->zapisz(typed);
    EXPECT_EQ(questions.said, QStringList{"Pytanie: Zapisać zmiany w rachunku korygującym ?"});
    records = registerRecords();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[2].tabela_k[3][0].text(), QStringLiteral("   3.00"));
    EXPECT_EQ(records[2].tabela[3][0].text(), QStringLiteral("   2.00"));
    EXPECT_EQ(fileBytes(parametryPlik()), parametersBefore);
}

TEST_F(CyklTest, BeforeAndAfterCorrectionViews)
{
    TDokument k = bill(QStringLiteral("4"), QStringLiteral("K/2009"), QStringLiteral("Anna Nowak"), "K");
    k.tabela[0][0].setText(QStringLiteral("przed"));
    k.tabela_k[0][0].setText(QStringLiteral("po"));
    writeRegister({startOfPadRecord(dzien), k});
    start();
    // A correcting bill opens on the table after the correction, so "po" is shown and not "przed".
    EXPECT_EQ(f().tabela[0][0], QStringLiteral("po"));

    Formularz typed = f();
    typed.tabela[0][1] = QStringLiteral("dopisane");
    // The typed form has to be taken over before the view switches to the earlier table; otherwise
    // the word added in the second line could not come back later.
    cykl->przedKorekta(typed);
    EXPECT_EQ(f().tabela[0][0], QStringLiteral("przed"));
    EXPECT_EQ(f().tabela[0][1], QString());
    EXPECT_EQ(cykl->widok().kolor_tabeli, KolorTabeli::Granatowy);
    EXPECT_EQ(cykl->widok().tytul_tabeli, QStringLiteral("Tabelka rachunku"));
    EXPECT_FALSE(cykl->widok().tabela_wlaczona);
    EXPECT_FALSE(cykl->odswiez({}, {}, {}, {}).zapisz_dostepny);

    // The form passed here already holds the table from before the correction. If a second press
    // took it over as the edited one, poKorekcie would show "przed" and the corrected lines would
    // be gone.
    cykl->przedKorekta(f());
    EXPECT_EQ(f().tabela[0][0], QStringLiteral("przed")) << "a second press changes nothing";

    cykl->poKorekcie(f());
    EXPECT_EQ(f().tabela[0][0], QStringLiteral("po"));
    EXPECT_EQ(f().tabela[0][1], QStringLiteral("dopisane")) << "edits made before the first press survive";
    EXPECT_EQ(cykl->widok().kolor_tabeli, KolorTabeli::Czerwony);
    EXPECT_TRUE(cykl->widok().tabela_wlaczona);
    EXPECT_TRUE(cykl->stan().mozna_zapisac);
}

TEST_F(CyklTest, DeleteRemovesExactlyTheShownRecord)
{
    // The register holds a single record here, so the delete is refused with a message and no
    // question is asked.
    start();
    cykl->usun(f());
    EXPECT_EQ(questions.said, QStringList{"Informacja: Nie można usunąć ostatniego wpisu"});
    EXPECT_EQ(registerRecords().size(), 1);

    const TDokument a = bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("A"));
    const TDokument b = bill(QStringLiteral("2"), QStringLiteral("2009"), QStringLiteral("B"));
    // The register is replaced under a running cycle, so the list is opened and position 2 taken
    // again; a delete compares the shown record with the stored one and would refuse an outdated
    // view.
    writeRegister({startOfPadRecord(dzien), a, b});
    cykl->otworzListeRachunkow(f());
    cykl->wezRachunek(f(), 2);

    questions.said.clear();
    questions.answers = {true};
    cykl->usun(f());
    EXPECT_EQ(questions.said, QStringList{"Pytanie: Usunąć dokument ?"});
    const QList<TDokument> records = registerRecords();
    // Of three records the second is gone. B moves from position 3 to 2, and the window, staying
    // at position 2, now shows it.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(bytesOf(records[0]), bytesOf(startOfPadRecord(dzien)));
    EXPECT_EQ(bytesOf(records[1]), bytesOf(b));
    EXPECT_EQ(cykl->stan().pozycja_dokumentu, 2);
    EXPECT_EQ(f().odbiorca1, QStringLiteral("B"));
    // The full listing of the folder is compared, so a lock or temporary file left by the delete
    // would show up here.
    EXPECT_EQ(entries(QStringLiteral("Uslugi")),
              (QStringList{"dokumenty_r.dat", "dokumenty_r.usuniete", "klienci.dat", "uslugi.dat"}));

    // The start-of-pad record itself may go, in a register of more than one record.
    cykl->wezRachunek(f(), 1);
    questions.answers = {true};
    cykl->usun(f());
    ASSERT_EQ(registerRecords().size(), 1);
    EXPECT_EQ(bytesOf(registerRecords()[0]), bytesOf(b));
}

TEST_F(CyklTest, ReturnFromTheBillListNeverLeavesAnAbandonedBillToBeSaved)
{
    writeRegister(
        {startOfPadRecord(dzien), bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("Stary"))});
    start();
    const struct
    {
        const char *nazwa;
        std::function<void()> zacznij;
    } cases[] = {
        {"new bill", [&] { cykl->nowy(f()); }},
        {"new correcting bill", [&] { cykl->korekta(f()); }},
    };
    for (const auto &c : cases) {
        c.zacznij();
        Formularz typed = f();
        typed.odbiorca1 = QStringLiteral("Porzucony");
        // The abandoned form goes in with the call, yet coming back from the list must show the
        // stored bill and not this buyer.
        cykl->otworzListeRachunkow(typed);
        cykl->powrotZListyRachunkow(f());
        EXPECT_EQ(f().odbiorca1, QStringLiteral("Stary")) << c.nazwa;
        EXPECT_FALSE(cykl->stan().tryb_korekty) << c.nazwa;
        questions.answers = {true};
        // Because the new-bill flag is off, this save rewrites the stored bill in place. The count
        // stays at 2, so the second case starts from the same register as the first.
        cykl->zapisz(f());
        EXPECT_EQ(registerRecords().size(), 2) << c.nazwa;
        EXPECT_EQ(registerRecords()[1].odbiorca1.text(), QStringLiteral("Stary")) << c.nazwa;
        EXPECT_EQ(registerRecords()[1].rodzaj.text(), QStringLiteral("F")) << c.nazwa;
    }
}

TEST_F(CyklTest, StoredBillWhoseParametersCouldNotBeWrittenIsNotStoredTwice)
{
    start();
    cykl->nowy(f());
    // The parameters file becomes something no file can replace.
    ASSERT_TRUE(QFile::remove(parametryPlik()));
    makeFolder(QStringLiteral("Admini/rachunek.dat"));
    // Keeps the outer folder from being empty, so an attempt to remove it as an empty folder fails
    // too.
    makeFolder(QStringLiteral("Admini/rachunek.dat/zajety"));
    Formularz typed = f();
    typed.odbiorca1 = QStringLiteral("Raz");
    // One answer is enough: the second entry in the list is a message, not a question.
    questions.answers = {true};
    questions.said.clear();
    cykl->zapisz(typed);
    ASSERT_EQ(questions.said.size(), 2);
    EXPECT_TRUE(questions.said[1].startsWith(
        QStringLiteral("Informacja: Rachunek zapisano, ale numeru nie zapisano w parametrach rachunków (")))
        << questions.said[1].toStdString();
    ASSERT_EQ(registerRecords().size(), 2);
    // The order of the two writes matters here. The bill is already in the register when the
    // number fails, so the cycle must treat it as stored; if the flag stayed on, the next save
    // would add the same bill again.
    EXPECT_FALSE(cykl->stan().nowy_dokument) << "the bill is stored";
    EXPECT_EQ(cykl->stan().pozycja_dokumentu, 2);
    EXPECT_EQ(cykl->widok().status, QStringLiteral("Edycja wczytanego rachunku"));

    questions.answers = {true};
    questions.said.clear();
    cykl->zapisz(f());
    EXPECT_EQ(questions.said, QStringList{"Pytanie: Zapisać zmiany w rachunku ?"});
    EXPECT_EQ(registerRecords().size(), 2);
}

TEST_F(CyklTest, TemplatesAndHandOverUseTheFormAsShown)
{
    makeFolder(QStringLiteral("Szablony"));
    start();
    Formularz typed = f();
    typed.odbiorca1 = QStringLiteral("Stały klient");
    typed.tabela[0][2] = QStringLiteral("Abonament");
    // The template takes the buyer and the table from the form as typed, without saving the bill
    // first.
    cykl->zapiszSzablon(typed, path(QStringLiteral("Szablony/staly.sza")));
    EXPECT_EQ(questions.said, QStringList{"Informacja: Szablon został zapisany."});

    cykl->nowy(f());
    const QString numer = f().numerator;
    // A template fills in the contents of the new bill but leaves its number and its state as a
    // new one, so the save that follows still appends.
    cykl->wstawSzablon(f(), path(QStringLiteral("Szablony/staly.sza")));
    EXPECT_EQ(f().odbiorca1, QStringLiteral("Stały klient"));
    EXPECT_EQ(f().tabela[0][2], QStringLiteral("Abonament"));
    EXPECT_EQ(f().numerator, numer);
    EXPECT_TRUE(cykl->stan().nowy_dokument);

    const Obraz przed = obraz();
    // Reading a template that does not exist throws, and nothing of the form or the state has been
    // changed by then.
    EXPECT_THROW(cykl->wstawSzablon(f(), path(QStringLiteral("Szablony/brak.sza"))), IoError);
    expectSame(*cykl, przed);

    typed = f();
    typed.data_wystawienia = QStringLiteral("2009-03-07");
    typed.rozszerzenie = QStringLiteral("2009");
    makeFolder(QStringLiteral("ewidencja"));
    // The file only has to exist; the fixture's launcher notes the call and does not run it.
    putFile(path(QStringLiteral("ewidencja/ewidencja.exe")), "#!/bin/sh\n");
    // The first argument expected below, "07", is the day of the issue date 2009-03-07. The amount
    // keeps its leading spaces, and the last argument carries the bill's number and extension.
    EXPECT_TRUE(cykl->wykonajEwidencje(typed, path(QStringLiteral("ewidencja")), QStringLiteral("      246.00"), true));
    EXPECT_EQ(uruchomione,
              QStringList{path(QStringLiteral("ewidencja/ewidencja.exe")) + u" 07|      246.00|*I* 1/2009"});
}

// A save or a delete meets a failure: it reports it, and the window state,
// the current record, every flag and every file stay as they were; a delete
// that follows a failed save of a new bill deletes nothing.
namespace {

// The values of this enumeration and the next index the word lists in nazwa, so a new value needs
// its word at the same place.
enum class Rachunek { Nowy, NowyKorygujacy, Zapisany };
enum class Awaria { Zajety, TylkoDoOdczytu, Brak, PelnyDysk, ZmienionyGdzieIndziej };

struct Przypadek
{
    Rachunek rachunek;
    bool usuwanie; // the failing command: delete, or else save
    Awaria awaria;
    const char *komunikat;
};

const char *const zajety = "Informacja: Rejestr dokumentów jest zajęty przez inne stanowisko. Nic nie zapisano – "
                           "spróbuj ponownie za chwilę.";
// %1: the folder the lock is made in.
const char *const tylkoOdczyt =
    "Informacja: Brak prawa zapisu w katalogu %1 – tu można tylko czytać. Nic nie zapisano.";
const char *const zmieniony = "Informacja: Ten rachunek został w międzyczasie zmieniony lub przesunięty na innym "
                              "stanowisku. Nic nie zapisano – wczytaj rachunek ponownie.";

// Gives each case a name such as "NewBillSaveBusyLock". GoogleTest requires these names to be
// unique and made of letters, digits and underscores, so the words are joined without spaces.
std::string nazwa(const Przypadek &p)
{
    const char *rachunki[] = {"NewBill", "NewCorrectingBill", "StoredBill"};
    const char *awarie[] = {"BusyLock", "ReadOnly", "MissingRegister", "DiskFull", "ChangedElsewhere"};
    return std::string(rachunki[int(p.rachunek)]) + (p.usuwanie ? "Delete" : "Save") + awarie[int(p.awaria)];
}

// GoogleTest finds this function through the namespace of Przypadek and prints the name instead of
// the raw bytes when a case fails.
void PrintTo(const Przypadek &p, std::ostream *os)
{
    *os << nazwa(p);
}

class AwariaTest : public CyklTest, public ::testing::WithParamInterface<Przypadek>
{
protected:
    const QuickLockTimings timings;
};

} // namespace

TEST_P(AwariaTest, FailedCommandLeavesEverythingAsItWas)
{
    const Przypadek &p = GetParam();
    // The ordinary running number 7 matches the one stored bill, 7/2009 at position 2, so a new
    // bill is free to take 8 and no question about a taken number gets in the way.
    writeParametry("7", "2", "K/2009");
    writeRegister(
        {startOfPadRecord(dzien), bill(QStringLiteral("7"), QStringLiteral("2009"), QStringLiteral("Zapisany"))});
    start();
    if (p.rachunek == Rachunek::Nowy)
        cykl->nowy(f());
    else if (p.rachunek == Rachunek::NowyKorygujacy)
        cykl->korekta(f());
    Formularz typed = f();
    typed.odbiorca2 = QStringLiteral("wpisane");
    typed.tabela[3][0] = QStringLiteral("2"); // a save would write 2.00
    // Brings the current record in line with the typed form before the picture is taken. Whatever
    // differs afterwards was then caused by the failing command itself and not by moving the form
    // into the record.
    cykl->PodstawDoPliku(typed);
    const Obraz przed = obraz();
    const QByteArray registerBefore = fileBytes(rejestr());
    const QByteArray parametersBefore = fileBytes(parametryPlik());
    const QStringList uslugiBefore = entries(QStringLiteral("Uslugi"));

    std::unique_ptr<SharedLock> lock;
    std::unique_ptr<FileSizeLimit> limit;
    std::unique_ptr<OrdinaryUserAccess> user;
    switch (p.awaria) {
    case Awaria::Zajety:
        // The test holds the register's lock itself, so the command cannot get it until lock is
        // reset further down.
        lock = std::make_unique<SharedLock>(rejestr(), QString());
        break;
    case Awaria::TylkoDoOdczytu:
        // A data folder this user may read but not change.
        for (const QString &folder : {root(), path(QStringLiteral("Admini"))})
            QFile::setPermissions(folder,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther);
        // The two commands are stopped at different points. For a save the folder stays writable,
        // so the failure comes from the read-only register; for a delete the folder is closed too,
        // so the lock cannot be made there. That is why their expected messages differ.
        QFile::setPermissions(path(QStringLiteral("Uslugi")),
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                  | (p.usuwanie ? QFile::Permissions() : QFile::WriteOther));
        QFile::setPermissions(rejestr(), QFile::ReadOwner | QFile::ReadOther);
        // Switched on last, after the permissions are set with the test's own rights.
        user = std::make_unique<OrdinaryUserAccess>();
        break;
    case Awaria::Brak:
        ASSERT_TRUE(QFile::remove(rejestr()));
        break;
    case Awaria::PelnyDysk:
        // Room for the register as it is, not for one more record; a
        // delete writes the register anew and finds no room at all.
        limit = std::make_unique<FileSizeLimit>(p.usuwanie ? 1000 : registerBefore.size() + 1000);
        break;
    case Awaria::ZmienionyGdzieIndziej: {
        // The number, the extension and the position are those of the shown bill, and just the
        // buyer differs. Comparing numbers would miss the change; the stored record has to be
        // compared with the one that was read.
        TDokument changed = bill(QStringLiteral("7"), QStringLiteral("2009"), QStringLiteral("Zmieniony"));
        writeRegister({startOfPadRecord(dzien), changed});
        break;
    }
    }
    // Taken after the failure is arranged, because two of the cases remove or rewrite the register
    // themselves. The command must leave it as it found it at this point.
    const QByteArray registerAtFailure = fileBytes(rejestr());

    questions.answers = {true, true};
    QString komunikat;
    // Both kinds of exception are turned into text with the prefix used in the table. If the
    // command throws nothing, the text stays empty and the comparison with the expected message
    // fails.
    try {
        if (p.usuwanie)
            cykl->usun(typed);
        else
            cykl->zapisz(typed);
    } catch (const IoError &e) {
        komunikat = u"Błąd: " + e.message();
    } catch (const Notice &n) {
        komunikat = u"Informacja: " + n.text();
    }
    // The obstacles are lifted before anything is checked, so the files can be read again with the
    // test's own rights and the lock's traces are gone from the folder.
    user.reset();
    limit.reset();
    lock.reset();
    QString oczekiwany = QString::fromUtf8(p.komunikat);
    if (oczekiwany.contains(u"%1"))
        oczekiwany = oczekiwany.arg(QDir::toNativeSeparators(path(QStringLiteral("Uslugi"))));
    EXPECT_EQ(komunikat, oczekiwany);

    // The view keeps what the user typed, for example the plain "2" and not "2.00"; all the rest
    // has to equal the picture from before.
    Widok widok = przed.widok;
    widok.formularz = typed;
    expectSame(*cykl, {przed.stan, widok});
    EXPECT_EQ(fileBytes(rejestr()), registerAtFailure);
    EXPECT_EQ(fileBytes(parametryPlik()), parametersBefore);
    // When the register was removed by the case itself, the earlier listing still names it, so the
    // two cannot be equal.
    if (p.awaria != Awaria::Brak) {
        EXPECT_EQ(entries(QStringLiteral("Uslugi")), uslugiBefore) << "nothing left behind";
    }

    // A new bill has no record of its own in the register, so a delete after its failed save would
    // hit some other bill.
    if (p.rachunek != Rachunek::Zapisany) {
        // "Usuń rachunek" stays off, and deletes nothing if pressed anyway.
        EXPECT_FALSE(cykl->odswiez({}, {}, {}, {}).usun_dostepny);
        questions.answers = {true};
        cykl->usun(f());
        EXPECT_EQ(fileBytes(rejestr()), registerAtFailure);
    }
}

// The delete cases and the change made elsewhere use the stored bill only: a new bill has no
// record that could be removed or altered by another station.
INSTANTIATE_TEST_SUITE_P(
    Cykl, AwariaTest,
    ::testing::Values(Przypadek{Rachunek::Nowy, false, Awaria::Zajety, zajety},
                      Przypadek{Rachunek::NowyKorygujacy, false, Awaria::Zajety, zajety},
                      Przypadek{Rachunek::Zapisany, false, Awaria::Zajety, zajety},
                      Przypadek{Rachunek::Zapisany, true, Awaria::Zajety, zajety},
                      Przypadek{Rachunek::Nowy, false, Awaria::TylkoDoOdczytu, "Błąd: File access denied."},
                      Przypadek{Rachunek::NowyKorygujacy, false, Awaria::TylkoDoOdczytu, "Błąd: File access denied."},
                      Przypadek{Rachunek::Zapisany, false, Awaria::TylkoDoOdczytu, "Błąd: File access denied."},
                      Przypadek{Rachunek::Zapisany, true, Awaria::TylkoDoOdczytu, tylkoOdczyt},
                      Przypadek{Rachunek::Nowy, false, Awaria::Brak, "Błąd: File not found."},
                      Przypadek{Rachunek::NowyKorygujacy, false, Awaria::Brak, "Błąd: File not found."},
                      Przypadek{Rachunek::Zapisany, false, Awaria::Brak, "Błąd: File not found."},
                      Przypadek{Rachunek::Zapisany, true, Awaria::Brak, "Błąd: File not found."},
                      Przypadek{Rachunek::Nowy, false, Awaria::PelnyDysk, "Błąd: Disk full."},
                      Przypadek{Rachunek::NowyKorygujacy, false, Awaria::PelnyDysk, "Błąd: Disk full."},
                      Przypadek{Rachunek::Zapisany, true, Awaria::PelnyDysk, "Błąd: Disk full."},
                      Przypadek{Rachunek::Zapisany, false, Awaria::ZmienionyGdzieIndziej, zmieniony},
                      Przypadek{Rachunek::Zapisany, true, Awaria::ZmienionyGdzieIndziej, zmieniony}),
    [](const ::testing::TestParamInfo<Przypadek> &info) { return nazwa(info.param); });

// On a disk really full (not a file size limit): saving and deleting say the
// disk is full, leave the register and the parameters as they were and no
// lock or temporary file behind.
TEST(CyklNaPelnymDysku, SaveAndDeleteSayTheDiskIsFullAndChangeNothing)
{
    // 4 << 20 is 4194304 bytes, that is 4 MiB: small enough to be filled quickly, large enough for
    // the folders and the first files.
    const SmallDisk disk(4 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "a small file system can be mounted only by root";
    const QDir root(disk.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Admini")) && root.mkpath(QStringLiteral("Uslugi")));
    putFile(root.filePath(QStringLiteral("Uslugi/dokumenty_r.dat")),
            bytesOf(startOfPadRecord(dzien))
                + bytesOf(bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("A"))));
    ScriptedQuestions questions;
    // The launcher is left empty, since nothing here starts a program.
    CyklRachunku cykl(questions, dzien, disk.path(), {});
    cykl.start();
    cykl.nowy(cykl.widok().formularz);
    // Filled only now, so that starting the cycle and beginning the new bill still have room for
    // whatever they write.
    disk.fill();
    const QByteArray registerBefore = fileBytes(root.filePath(QStringLiteral("Uslugi/dokumenty_r.dat")));
    const QByteArray parametersBefore = fileBytes(root.filePath(QStringLiteral("Admini/rachunek.dat")));
    // Hidden entries are listed as well, so a leftover whose name begins with a dot is not
    // overlooked.
    const QStringList uslugiBefore =
        QDir(root.filePath(QStringLiteral("Uslugi"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    questions.answers = {true};
    EXPECT_EQ(ioMessageOf([&] { cykl.zapisz(cykl.widok().formularz); }), QStringLiteral("Disk full."));
    // The failed save leaves the bill new, so it can be saved again once there is room.
    EXPECT_TRUE(cykl.stan().nowy_dokument);

    // Goes from the unsaved bill to the stored one at position 2, because the delete needs a
    // record that is in the register.
    cykl.otworzListeRachunkow(cykl.widok().formularz);
    cykl.wezRachunek(cykl.widok().formularz, 2);
    questions.answers = {true};
    EXPECT_EQ(ioMessageOf([&] { cykl.usun(cykl.widok().formularz); }), QStringLiteral("Disk full."));

    EXPECT_EQ(fileBytes(root.filePath(QStringLiteral("Uslugi/dokumenty_r.dat"))), registerBefore);
    EXPECT_EQ(fileBytes(root.filePath(QStringLiteral("Admini/rachunek.dat"))), parametersBefore);
    EXPECT_EQ(
        QDir(root.filePath(QStringLiteral("Uslugi"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        uslugiBefore)
        << "no lock and no temporary file left";
}

// The first bill of a new calendar year: an extension that names an earlier
// year is offered the new one, numbered from 1; the answer No keeps the
// numbering as it was, and any other extension is left alone.
TEST_F(CyklTest, ANewYearIsOfferedNumberingFromOne)
{
    // Written field by field, because writeParametry sets the extension to 2009 and this test
    // needs last year's. The test's day is in 2009, so both series are due for the question.
    TRachunekParam p{};
    p.numerator.setText(u"57"_s);
    p.rozszerzenie.setText(u"2008"_s);
    p.numerator_k.setText(u"3"_s);
    p.rozszerzenie_k.setText(u"K/2008"_s);
    writeRecordFile(parametryPlik(), p);
    TDokument b = bill(u"57"_s, u"2008"_s, u"Anna Nowak"_s);
    writeRegister({startOfPadRecord(dzien), b});
    start();

    // After a no the old series goes on: 57 is followed by 58, still with the extension 2008.
    questions.answers = {false};
    cykl->nowy(f());
    EXPECT_EQ(questions.said, QStringList{u"Pytanie: Rozpoczął się rok 2009. Numerować rachunki od 1/2009?"_s});
    EXPECT_EQ(QString(f().numerator + u'/' + f().rozszerzenie), u"58/2008"_s);

    start();
    questions.said.clear();
    // The first yes accepts the new year, the second one confirms the save below.
    questions.answers = {true, true};
    cykl->nowy(f());
    EXPECT_EQ(QString(f().numerator + u'/' + f().rozszerzenie), u"1/2009"_s) << questions.said.join(u'|').toStdString();
    Formularz typed = f();
    typed.odbiorca1 = u"Jan Kowalski"_s;
    cykl->zapisz(typed);
    EXPECT_EQ(QString(registerRecords().back().numerator.text() + u'/' + registerRecords().back().rozszerzenie.text()),
              u"1/2009"_s);
    // The running number went down from 57 to 1. That is right here because the extension changed
    // with it: the bills of 2009 form a series of their own, with none stored before this one.
    EXPECT_EQ(parametry().numerator.text(), u"1"_s);
    EXPECT_EQ(parametry().rozszerzenie.text(), u"2009"_s);
    start();
    questions.said.clear();
    cykl->nowy(f());
    EXPECT_EQ(questions.said, QStringList()) << "asked once: the parameters follow the year now";
    EXPECT_EQ(QString(f().numerator + u'/' + f().rozszerzenie), u"2/2009"_s);
    start();

    // The correcting bills are asked about separately. Their extension is still K/2008 although
    // the ordinary one has moved on, and after the yes the stored 3 is dropped and numbering
    // begins at 1.
    questions.said.clear();
    questions.answers = {true};
    cykl->korekta(f());
    EXPECT_EQ(questions.said,
              QStringList{u"Pytanie: Rozpoczął się rok 2009. Numerować rachunki korygujące od 1/K/2009?"_s});
    EXPECT_EQ(QString(f().numerator + u'/' + f().rozszerzenie), u"1/K/2009"_s);
}

TEST(Numeracja, TheExtensionOfANewYear)
{
    const QDate styczen(2027, 1, 2);
    // An empty nowe means no new extension is offered. One is offered only for a four-digit year
    // before the running one, bare for ordinary bills and behind "K/" for correcting ones. The
    // running year, a later year, another prefix, a trailing space and a two-digit year are left
    // as they are.
    const struct
    {
        QString rozszerzenie;
        bool korekta;
        QString nowe;
    } cases[] = {
        {u"2026"_s, false, u"2027"_s}, {u"1999"_s, false, u"2027"_s}, {u"K/2026"_s, true, u"K/2027"_s},
        {u"2027"_s, false, u""_s},     {u"2028"_s, false, u""_s},     {u"K/2027"_s, true, u""_s},
        {u"K/2026"_s, false, u""_s},   {u"2026"_s, true, u""_s},      {u"FV/2026"_s, false, u""_s},
        {u"2026 "_s, false, u""_s},    {u""_s, false, u""_s},         {u"26"_s, false, u""_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rozszerzenieNowegoRoku(c.rozszerzenie, c.korekta, styczen), c.nowe) << c.rozszerzenie.toStdString();
}

// The record a save stores: a correction of a stored bill keeps the table it
// corrects, prepares the corrected one as every save does and names the bill
// it corrects; the record opening the register is never deleted, by any
// front end.
TEST_F(KatalogDanychTest, ACorrectionKeepsTheTableItCorrectsAndTheFirstRecordStays)
{
    // A zeroed record, so that fields not set here are equal in the byte comparison of the tables
    // below.
    TDokument d{};
    d.rodzaj.setText(u"F"_s);
    d.numerator.setText(u"1"_s);
    d.tabela[kolumna::nazwa][0].setText(u"Strzyżenie"_s);
    d.tabela[kolumna::ilosc][0].setText(u"   2.00"_s);
    d.tabela[kolumna::brutto][0].setText(u"   45.50"_s);
    d.tabela[kolumna::razem][0].setText(u"    91.00"_s);
    Formularz f = formularzZapisanego(d);
    // Halves the quantity of the stored 2.00. The total in the form is left at 91.00 on purpose of
    // the check below, which expects it to be worked out again.
    f.tabela[kolumna::ilosc][0] = u"1"_s;
    f.forma_zaplaty = u"Gotówka"_s;

    // The true asks for a correction: the result takes tabela from d and puts the form's table
    // into tabela_k.
    const TDokument k = rekordZFormularza(d, f, true, u"1/2009"_s, u"2009-03-07"_s);
    EXPECT_TRUE(k.isKorekta());
    EXPECT_EQ(k.dotyczy.text(), u"1/2009"_s);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&k.tabela), sizeof k.tabela),
              QByteArray(reinterpret_cast<const char *>(&d.tabela), sizeof d.tabela));
    EXPECT_EQ(k.tabela_k[kolumna::ilosc][0].text(), u"   1.00"_s);
    // One times 45.50 gives 45.50; the 91.00 carried over from the original bill was two times
    // 45.50.
    EXPECT_EQ(k.tabela_k[kolumna::razem][0].text().trimmed(), u"45.50"_s);
    EXPECT_EQ(k.termin_zaplaty.text(), u"2009-03-07"_s) << "cash is due on the issue date";

    const TDokument pad = startOfPadRecord(QDate(2009, 3, 7));
    writeRegister({pad});
    const QString rejestr = path("Uslugi/dokumenty_r.dat");
    const QByteArray przed = fileBytes(rejestr);
    EXPECT_FALSE(moznaUsunac(rejestr));
    // The position and the record both match, so the refusal comes from this being the register's
    // one record and not from a change made elsewhere.
    EXPECT_THROW(usunRachunek(rejestr, 1, pad), Notice);
    EXPECT_EQ(fileBytes(rejestr), przed);
    writeRegister({pad, d});
    EXPECT_TRUE(moznaUsunac(rejestr));
    // With a second record present the same function goes through: position 2 is removed and one
    // record remains.
    usunRachunek(rejestr, 2, d);
    EXPECT_EQ(registerRecords().size(), 1);
}
