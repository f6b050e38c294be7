/*
 * Carries a bill from blank form to stored record, and through correction, deletion, templates and
 * printing, without touching a window. Commands that change the bill go through zmien, which hands
 * a copy of the whole state to a step and adopts the copy only when the step succeeds. Records
 * read from the register pass through pokazZapisany and PodstawDoFormatki into the form; saving
 * turns the form back into a record and writes it. The flags nowy_dokument and tryb_korekty link
 * the commands: they decide whether a save appends or overwrites and which table the grid belongs
 * to. start has to run first, because it settles the data folder and loads the last record.
 */
#include "rachunek/core/cykl_rachunku.h"

#include "data/data_path.h"
#include "data/ewidencja.h"
#include "data/historia_firmy.h"
#include "data/io_error.h"
#include "data/katalog_danych.h"
#include "data/leading_integer.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/pola.h"
#include "data/prawa_zapisu.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/numeracja.h"
#include "rachunek/core/podliczenie.h"
#include "rachunek/core/wystawienie.h"
#include "rachunek/core/zmiany_rachunku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// A template keeps a bill's header but for its number and service date.
bool wSzablonie(const char *pole)
{
    // The same test serves saving and inserting a template, so inserting one leaves these three
    // fields of the form as they were.
    return qstrcmp(pole, "numerator") != 0 && qstrcmp(pole, "rozszerzenie") != 0 && qstrcmp(pole, "data_uslugi") != 0;
}

// Seller lines on screen: up to 40 characters whole, a longer one cut to 30.
QString wierszSprzedawcy(const QString &text)
{
    // A text of 40 characters stays whole, while one of 41 is shown as its first 30.
    return text.size() <= 40 ? text : text.left(30);
}

// For a record of neither kind the caller's `inaczej` comes back; callers pass the status already
// shown, so it stays unchanged.
QString statusWczytanego(const TDokument &d, const QString &inaczej)
{
    if (d.isZwykly())
        return QStringLiteral("Edycja wczytanego rachunku");
    if (d.isKorekta())
        return QStringLiteral("Edycja wczytanego rachunku korygującego");
    return inaczej;
}

// The hand-over's arguments: day, amount (as shown, leading blanks
// included) and document, each an argument of its own, so nothing is cut
// and no shell is involved.
QStringList argumentyEwidencji(const Formularz &f, const QString &kwota, bool indywidualny)
{
    // The date is text in the form yyyy-MM-dd, so the day starts at index 8: "2024-03-07" gives
    // "07". Text shorter than 10 characters gives "00".
    const QString dzien = f.data_wystawienia.size() >= 10 ? f.data_wystawienia.mid(8, 2) : QStringLiteral("00");
    const QString dokument =
        (indywidualny ? QStringLiteral("*I* ") : QStringLiteral("*F* ")) + f.numerator + u'/' + f.rozszerzenie;
    // Number 12 with extension 2024 becomes "*F* 12/2024", or "*I* 12/2024" when `indywidualny` is
    // set.
    return {dzien, kwota, dokument};
}

} // namespace

// Opens no file: the data folder is only provisionally the starting folder until start determines
// it. `questions` is kept by reference and must outlive this object.
CyklRachunku::CyklRachunku(UserQuestions &questions, const QDate &dzien, const QString &folder_startowy,
                           Uruchom uruchom)
    : m_questions(questions)
    , m_dzien(dzien)
    , m_folder_startowy(folder_startowy)
    , m_uruchom(std::move(uruchom))
{
    StanOkna &s = m_c.stan;
    s.katalog_danych = folder_startowy;
    s.dzisiaj = tekstDaty(dzien);
    s.nowy_dokument = false;
    s.mozna_zapisac = true;
    s.mozna_usunac = true;
    m_c.widok.status = QStringLiteral("Wczytany ostatnio wystawiony dokument");
    m_c.widok.formularz.data_wystawienia = s.dzisiaj;
}

QString CyklRachunku::plik(const QString &tekst) const
{
    // The folder is looked up at each call, so paths built after start has set it follow the new
    // folder.
    return dataPath(m_c.stan.katalog_danych, tekst);
}

void CyklRachunku::wrocDoKataloguDanych() const
{
    // setCurrent only answers true or false, so any failure is reported as ENOENT.
    if (!QDir::setCurrent(m_c.stan.katalog_danych))
        throw IoError::fromErrno(ENOENT, m_c.stan.katalog_danych);
}

// The step's return type picks the rule at compile time: a step returning bool can give up with
// false, any other is kept once it ends. If it throws, m_c stays as it was except for the form. A
// step that has already changed a file may assign m_c itself, so that a later failure does not
// undo the matching state.
template<typename Krok>
void CyklRachunku::zmien(const Formularz &f, Krok &&krok)
{
    m_c.widok.formularz = f; // what the window shows, whatever follows
    Calosc c = m_c;
    // A step that answers false was given up: nothing changes.
    if constexpr (std::is_same_v<std::invoke_result_t<Krok, Calosc &>, bool>) {
        if (!krok(c))
            return;
    } else {
        krok(c);
    }
    m_c = std::move(c);
}

// The form is taken even when the command is refused, so the caller can simply return.
bool CyklRachunku::oferowana(const Formularz &f, bool dostepna)
{
    m_c.widok.formularz = f;
    return dostepna;
}

// Works on m_c directly rather than through zmien, so finished steps stay when a later one throws.
// The order matters: the folder comes first because plik builds on it, and the parameters come
// before the last record, whose header then replaces the values they put into the form.
void CyklRachunku::start()
{
    m_c.stan.katalog_danych = UstalKatalogDanych(m_folder_startowy);
    UtworzListeUslug(plik(pliki::uslugi));
    UtworzListeKlientow(plik(pliki::klienci));

    czytajParametry(m_c);
    m_c.widok.podpowiedz_druku = QStringLiteral(" Wydruk rachunku razy ") + m_c.stan.parametry.kopie.text();

    readCreatingIfMissing(plik(pliki::firma), m_c.stan.firma);
    pokazSprzedawce(m_c);
    // The first start begins the seller data's history; a user who may only
    // read the folder leaves it as it is.
    try {
        historiaFirmy::uzgodnij(plik(pliki::firma), m_dzien);
    } catch (const IoError &) {
    } catch (const Notice &) {
    }

    // Read only so that the file exists afterwards; the values are dropped.
    TInfoPola pola{};
    readCreatingIfMissing(plik(pliki::info), pola);

    // The register must exist before its last record is read on the next line.
    UtworzJesliBrak(plik(pliki::rejestr), startOfPadRecord(m_dzien));
    // The form passed is m_c's own, so zmien assigns it to itself; the step does not read it.
    CzytajOstatniDokument(m_c.widok.formularz);
    if (tylkoDoOdczytu(m_c.stan.katalog_danych))
        m_questions.inform(tekstTylkoDoOdczytu(m_c.stan.katalog_danych));
}

// Fills `c`, not m_c, so nowy can call it within its step and have the result dropped on failure.
// It overwrites form fields, which is why korekta reads the parameter file itself instead.
void CyklRachunku::czytajParametry(Calosc &c) const
{
    readCreatingIfMissing(plik(pliki::rachunek), c.stan.parametry);
    const TRachunekParam &p = c.stan.parametry;
    c.widok.formularz.miejscowosc = p.miejscowosc.text();
    c.widok.formularz.numerator = p.numerator.text();
    c.widok.formularz.rozszerzenie = p.rozszerzenie.text();
    c.widok.napis = p.napis.text();
    c.widok.formularz.podpis = p.podpis.text();
    c.stan.liczba_kopii = leadingInteger(p.kopie.text());
    c.widok.stopka = p.stopka.text();
}

// Only prepares the window; the register is untouched until zapisz. The previous record and its
// position stay in the state, so nowy_dokument is what makes the save append instead of
// overwriting that record.
void CyklRachunku::nowy(const Formularz &f)
{
    if (!oferowana(f, m_c.widok.nowy_dostepny))
        return;
    zmien(f, [this](Calosc &c) {
        StanOkna &s = c.stan;
        Widok &w = c.widok;
        s.nowy_dokument = true;
        w.nowy_dostepny = false;
        w.status = QStringLiteral("Edycja nowego rachunku");
        s.mozna_zapisac = true;
        s.tryb_korekty = false;
        s.mozna_usunac = false;
        w.korekta_dostepna = false;
        w.dotyczy.clear();
        w.tytul_tabeli = QStringLiteral("Tabelka dokumentu");
        w.tabela_wlaczona = true;
        w.rodzaj.clear();
        czytajParametry(c);
        // Replaces the whole form, so it needs the parameters read just before, and the new-year
        // question has to follow it to act on the proposed number.
        w.formularz = naglowekNowegoRachunku(s.parametry, s.dzisiaj);
        numeracjaNowegoRoku(c, false);
    });
}

// Keeps the form and grid of the bill on screen as the starting point and replaces only the number
// and extension, taken from the separate correction counter. Setting both tryb_korekty and
// nowy_dokument makes the next save append a correction.
void CyklRachunku::korekta(const Formularz &f)
{
    if (!oferowana(f, m_c.widok.korekta_dostepna))
        return;
    zmien(f, [this](Calosc &c) {
        StanOkna &s = c.stan;
        Widok &w = c.widok;
        w.status = QStringLiteral("Edycja korygowanego rachunku");
        w.rodzaj = QStringLiteral("korygowany");
        s.tryb_korekty = true;
        s.mozna_usunac = false;
        w.korekta_dostepna = false;
        s.nowy_dokument = true;
        // The stored number of the bill being corrected, not one typed since.
        w.dotyczy = s.dokument.numerator.text() + u'/' + s.dokument.rozszerzenie.text();
        w.tabela_wlaczona = true;
        w.kolor_tabeli = KolorTabeli::Czerwony;
        w.tytul_tabeli = QStringLiteral("Tabelka korekty");
        readCreatingIfMissing(plik(pliki::rachunek), s.parametry);
        w.formularz.rozszerzenie = s.parametry.rozszerzenie_k.text();
        w.formularz.numerator = nastepnyNumer(s.parametry.numerator_k);
        numeracjaNowegoRoku(c, true);
    });
}

// Changes only the copy `c`. An empty answer from rozszerzenieNowegoRoku ends it without a
// question, and a "no" keeps the number already proposed; in both cases the bill stays open for
// editing.
void CyklRachunku::numeracjaNowegoRoku(Calosc &c, bool korekta)
{
    Formularz &f = c.widok.formularz;
    const QString nowe = rozszerzenieNowegoRoku(f.rozszerzenie, korekta, m_dzien);
    if (nowe.isEmpty()
        || !m_questions.ask(QStringLiteral("Rozpoczął się rok %1. Numerować %2 od 1/%3?")
                                .arg(QString::number(m_dzien.year()),
                                     korekta ? QStringLiteral("rachunki korygujące") : QStringLiteral("rachunki"),
                                     nowe)))
        return;
    // Written to the bill parameters with the bill, at its save.
    f.numerator = QStringLiteral("1");
    f.rozszerzenie = nowe;
}

void CyklRachunku::zapisz(const Formularz &f)
{
    if (!oferowana(f, m_c.stan.mozna_zapisac))
        return;
    const StanOkna &s = m_c.stan;
    // Both flags choose the wording: a correction reopened from the register has tryb_korekty set
    // but nowy_dokument clear, so it is asked about as a change, not a new bill.
    const char16_t *pytanie = s.tryb_korekty
        ? (s.nowy_dokument ? u"Zapisać nowy rachunek korygujący ?" : u"Zapisać zmiany w rachunku korygującym ?")
        : (s.nowy_dokument ? u"Zapisać nowy rachunek ?" : u"Zapisać zmiany w rachunku ?");
    if (!m_questions.ask(QString::fromUtf16(pytanie)))
        return;

    // Kept outside the step so that the message appears only after the stored bill has become the
    // window's state.
    QString uwaga;
    zmien(f, [&](Calosc &c) {
        c.stan.mozna_usunac = true;
        przygotujDoZapisu(c.widok.formularz, c.stan.dzisiaj);
        if (!c.stan.nowy_dokument) {
            zapiszNaMiejscu(c);
            return true;
        }
        return zapiszNowy(c, uwaga);
    });
    if (!uwaga.isEmpty())
        m_questions.inform(uwaga);
}

// Repeats until the bill is stored or the person declines. Declining returns false, so zmien drops
// the copy together with any number proposed along the way.
bool CyklRachunku::zapiszNowy(Calosc &c, QString &uwaga)
{
    for (;;) {
        // Rebuilt on each pass because the number may have changed. It needs tryb_korekty and
        // dotyczy as set for this bill, so the flags are cleared only after a successful save.
        c.stan.dokument = rekordZFormularza(c.stan.dokument, c.widok.formularz, c.stan.tryb_korekty, c.widok.dotyczy,
                                            c.stan.dzisiaj);
        // Only the fields this save owns go into the parameters, onto the
        // file as it is then: a footer or a number of copies that a control
        // panel saved meanwhile stays.
        const Wystawiony w = wystawRachunek(c.stan.katalog_danych, c.stan.dokument, Numer::Podany, true);
        // Position 0 means the number was taken. If 12 is taken and 13 proposed, agreeing puts 13
        // into the form and tries again, since 13 may be taken by then too.
        if (w.pozycja == 0) {
            const QString rozszerzenie = c.widok.formularz.rozszerzenie;
            if (!m_questions.ask(QStringLiteral("Rachunek nr %1/%2 jest już w rejestrze (wystawiony w międzyczasie). "
                                                "Zapisać go jako nr %3/%2?")
                                     .arg(w.zajety, rozszerzenie, w.propozycja)))
                return false;
            c.widok.formularz.numerator = w.propozycja;
            continue;
        }
        c.stan.nowy_dokument = false;
        // For a correction, pokazZapisany below sets this back to true from the stored record's
        // kind.
        c.stan.tryb_korekty = false;
        c.widok.nowy_dostepny = true;
        c.stan.parametry = w.parametry;
        // The bill just appended, even when another workstation has appended
        // one after it in the meantime.
        pokazZapisany(c, {w.pozycja, w.dokument});
        uwaga = w.uwaga;
        return true;
    }
}

// Overwrites the record at the remembered position, passing along the record last read from there
// (c.pokazany) as well as the new one.
void CyklRachunku::zapiszNaMiejscu(Calosc &c)
{
    c.stan.dokument =
        rekordZFormularza(c.stan.dokument, c.widok.formularz, c.stan.tryb_korekty, c.widok.dotyczy, c.stan.dzisiaj);
    const QString sciezka = plik(pliki::rejestr);
    rejestr::zapiszNaMiejscu(sciezka, c.stan.pozycja_dokumentu, c.pokazany, c.stan.dokument);
    // Written: the register now holds this record at the position.
    c.pokazany = c.stan.dokument;
    // The file has changed, so the state is kept now. If the read below throws, zmien would
    // otherwise leave the old `pokazany`, which the register no longer holds.
    m_c = c;

    // Read back so that the window shows what is stored rather than what was typed.
    c.stan.dokument = rejestr::czytaj(sciezka, c.stan.pozycja_dokumentu);
    c.pokazany = c.stan.dokument;
    PodstawDoFormatki(c);
    c.widok.status = statusWczytanego(c.stan.dokument, c.widok.status);
}

// Whether deletion is possible is checked before asking. Afterwards the register's last record is
// shown, not the neighbour of the deleted one.
void CyklRachunku::usun(const Formularz &f)
{
    if (!oferowana(f, m_c.stan.mozna_usunac))
        return;
    const QString sciezka = plik(pliki::rejestr);
    if (!moznaUsunac(sciezka)) {
        m_questions.inform(QStringLiteral("Nie można usunąć ostatniego wpisu"));
        return;
    }
    if (!m_questions.ask(QStringLiteral("Usunąć dokument ?")))
        return;
    zmien(f, [&](Calosc &c) {
        usunRachunek(sciezka, c.stan.pozycja_dokumentu, c.pokazany);
        c.stan.nowy_dokument = false;
        c.stan.tryb_korekty = false;
        // The record is gone from the file, so the cleared flags are kept even if reading the last
        // record fails.
        m_c = c;
        pokazZapisany(c, rejestr::czytajOstatni(sciezka));
    });
}

// Swaps the grid to the table before correction, for viewing only.
void CyklRachunku::przedKorekta(const Formularz &f)
{
    zmien(f, [](Calosc &c) {
        Widok &w = c.widok;
        w.kolor_tabeli = KolorTabeli::Granatowy;
        w.tytul_tabeli = QStringLiteral("Tabelka rachunku");
        w.tabela_wlaczona = false;
        // The form now holds the original table; saving is barred until poKorekcie, or the
        // original would be written as the correction.
        c.stan.mozna_zapisac = false;
        // Edits not saved yet survive the look at the table before correction.
        if (c.widok_po_korekcie)
            w.formularz.zapiszTabele(c.stan.dokument.tabela_k);
        w.formularz.ustawTabele(c.stan.dokument.tabela);
        // Makes a second call skip the store above; otherwise the original table, now in the grid,
        // would overwrite the correction.
        c.widok_po_korekcie = false;
    });
}

// Brings back the table that przedKorekta put aside in tabela_k. The grid being left is not
// stored, as it was disabled for editing.
void CyklRachunku::poKorekcie(const Formularz &f)
{
    zmien(f, [](Calosc &c) {
        Widok &w = c.widok;
        w.kolor_tabeli = KolorTabeli::Czerwony;
        w.tytul_tabeli = QStringLiteral("Tabelka korekty");
        w.tabela_wlaczona = true;
        c.stan.mozna_zapisac = true;
        w.formularz.ustawTabele(c.stan.dokument.tabela_k);
        c.widok_po_korekcie = true;
    });
}

void CyklRachunku::PodstawDoPliku(const Formularz &f)
{
    zmien(f, [](Calosc &c) { PodstawDoPliku(c); });
}

// Updates only the record in memory; nothing reaches the register until a save.
void CyklRachunku::PodstawDoPliku(Calosc &c)
{
    formularzDoDokumentu(c.widok.formularz, c.widok.dotyczy, c.stan.tryb_korekty, c.stan.dokument);
}

// Derives the correction mode from the record's kind; a record of neither kind leaves the mode as
// it was.
void CyklRachunku::PodstawDoFormatki(Calosc &c)
{
    const TDokument &d = c.stan.dokument;
    Formularz &f = c.widok.formularz;
    // A record of neither kind shows its header and leaves the grid alone.
    const auto tabela = f.tabela;
    f = formularzZapisanego(d);
    if (d.isKorekta())
        c.stan.tryb_korekty = true;
    else if (d.isZwykly())
        c.stan.tryb_korekty = false;

    if (d.isZwykly() || d.isKorekta()) {
        c.widok.dotyczy = d.isKorekta() ? d.dotyczy.text() : QString();
        c.widok_po_korekcie = true;
    } else {
        f.tabela = tabela;
    }
    pokazRodzaj(c);
}

// A record of neither kind leaves the colour, title and availability of the grid unchanged.
void CyklRachunku::pokazRodzaj(Calosc &c)
{
    const TDokument &d = c.stan.dokument;
    Widok &w = c.widok;
    if (d.isZwykly()) {
        w.kolor_tabeli = KolorTabeli::Granatowy;
        w.tytul_tabeli = QStringLiteral("Tabelka rachunku");
        w.tabela_wlaczona = true;
    } else if (d.isKorekta()) {
        w.kolor_tabeli = KolorTabeli::Czerwony;
        w.tytul_tabeli = QStringLiteral("Tabelka korekty");
        w.tabela_wlaczona = true;
    }
}

void CyklRachunku::CzytajOstatniDokument(const Formularz &f)
{
    zmien(f, [this](Calosc &c) { pokazZapisany(c, rejestr::czytajOstatni(plik(pliki::rejestr))); });
}

// The common end of loading, saving a new bill and deleting. The record, its untouched copy and
// its position are set together, because saving in place and deleting pass the copy and the
// position to the register. mozna_zapisac and mozna_usunac are not reset here; callers that need
// them do so.
void CyklRachunku::pokazZapisany(Calosc &c, const rejestr::DokumentNaPozycji &wpis)
{
    c.stan.dokument = wpis.dokument;
    // `dokument` may change while editing, whereas this copy stays as read from the register.
    c.pokazany = wpis.dokument;
    c.stan.pozycja_dokumentu = wpis.pozycja;
    PodstawDoFormatki(c);
    const TDokument &d = c.stan.dokument;
    if (d.isZwykly())
        c.widok.korekta_dostepna = true;
    else if (d.isKorekta())
        c.widok.korekta_dostepna = false;
    c.widok.rodzaj = d.isKorekta() ? QStringLiteral("korygujący") : QString();
    c.stan.nowy_dokument = false;
    c.porzucony = false;
    c.widok.status = statusWczytanego(d, c.widok.status);
}

// Resets the window state as soon as the list opens, before a bill is picked; a failure to read
// the register drops the reset as well.
ListaWyboru CyklRachunku::otworzListeRachunkow(const Formularz &f)
{
    ListaWyboru lista;
    zmien(f, [&](Calosc &c) {
        const QString sciezka = plik(pliki::rejestr);
        lista = ListaWyboru::rachunki(sciezka, rejestr::liczbaWpisow(sciezka));
        // "Powrót" then shows the stored bill again rather than leave the
        // abandoned content to be saved over it.
        c.porzucony = c.stan.nowy_dokument || c.stan.tryb_korekty;
        c.stan.nowy_dokument = false;
        c.widok.nowy_dostepny = true;
        c.stan.mozna_zapisac = true;
        c.stan.mozna_usunac = true;
        c.stan.tryb_korekty = false;
    });
    return lista;
}

// Relies on otworzListeRachunkow having already made saving and deleting available.
void CyklRachunku::wezRachunek(const Formularz &f, qint64 pozycja)
{
    zmien(f, [&](Calosc &c) { pokazZapisany(c, {pozycja, rejestr::czytaj(plik(pliki::rejestr), pozycja)}); });
}

bool CyklRachunku::pokazZRejestru(const Formularz &f, qint64 pozycja, const TDokument &oczekiwany)
{
    // The answer to the caller, not the record `pokazany` of the state.
    bool pokazany = false;
    zmien(f, [&](Calosc &c) {
        if ((c.stan.nowy_dokument || c.stan.tryb_korekty)
            && !m_questions.ask(QStringLiteral("Rachunek w oknie nie został zapisany. Porzucić go i pokazać rachunek nr %1?")
                                    .arg(numerDokumentu(oczekiwany).trimmed())))
            return false;
        const TDokument d = rejestr::czytaj(plik(pliki::rejestr), pozycja);
        // Compares the whole record byte by byte, so a difference in any field counts as another
        // bill. Throwing here leaves an unsaved bill in the window intact.
        if (std::memcmp(&d, &oczekiwany, sizeof d) != 0)
            throw Notice(QStringLiteral("Rachunek nr %1 nie jest już na pozycji %2: rejestr zmieniono na innym "
                                        "stanowisku. Odśwież listę i spróbuj ponownie.")
                             .arg(numerDokumentu(oczekiwany).trimmed())
                             .arg(pozycja));
        c.widok.nowy_dostepny = true;
        c.stan.mozna_zapisac = true;
        c.stan.mozna_usunac = true;
        c.stan.tryb_korekty = false;
        pokazZapisany(c, {pozycja, d});
        pokazany = true;
        return true;
    });
    return pokazany;
}

// Without an abandoned bill the form stays as it is, unsaved edits included. The position is still
// that of the bill shown before, as nowy and korekta do not change it.
void CyklRachunku::powrotZListyRachunkow(const Formularz &f)
{
    zmien(f, [this](Calosc &c) {
        if (c.porzucony)
            pokazZapisany(c,
                          {c.stan.pozycja_dokumentu, rejestr::czytaj(plik(pliki::rejestr), c.stan.pozycja_dokumentu)});
    });
}

void CyklRachunku::wezKlienta(const Formularz &f, const TKlienci &k, int slot)
{
    zmien(f, [&](Calosc &c) { wpiszNabywce(c.widok.formularz, k, slot); });
}

// Column 3 is left as typed, and column 5 is filled only with `zRazem`. `slot` must be a valid
// index into the list record.
void CyklRachunku::wezUsluge(const Formularz &f, const TUslugi &u, int slot, int wiersz, bool zRazem)
{
    zmien(f, [&](Calosc &c) {
        auto &t = c.widok.formularz.tabela;
        // Turns a row counted from 1 into an index: 2 gives 1, while 0 or less is taken as the
        // first row and too large a number as the last.
        const int r = std::clamp(wiersz, 1, TDokument::wiersze) - 1;
        t[0][r] = u.nazwa[slot].text();
        t[1][r] = u.pkwiu[slot].text();
        t[2][r] = u.jm[slot].text();
        t[4][r] = u.brutto[slot].text();
        if (zRazem)
            t[5][r] = u.pole5[slot].text();
    });
}

void CyklRachunku::zapiszSzablon(const Formularz &f, const QString &plikSzablonu)
{
    zmien(f, [&](Calosc &c) {
        TDokument &s = c.szablon;
        // Walks form texts and record fields in pairs; the names filtered out leave the template
        // record's own values in place.
        zPolamiRekordu(
            f, [&](auto &&v) { polaDokumentu(s, v); },
            [](const char *nazwa, const QString &tekst, auto &pole) {
            if (wSzablonie(nazwa))
                pole.setText(tekst);
            });
        // The template is marked "F" and its grid goes into `tabela`, whatever the kind of the
        // bill on screen.
        s.rodzaj.setText(QStringLiteral("F"));
        f.zapiszTabele(s.tabela);
        writeRecordFile(plikSzablonu, s);
    });
    m_questions.inform(QStringLiteral("Szablon został zapisany."));
    wrocDoKataloguDanych();
}

// Fills the form but leaves nowy_dokument and the register alone, so the bill still has to be
// saved.
void CyklRachunku::wstawSzablon(const Formularz &f, const QString &plikSzablonu)
{
    zmien(f, [&](Calosc &c) {
        readRecordFile(plikSzablonu, c.szablon);
        TDokument &s = c.szablon;
        Formularz &w = c.widok.formularz;
        zPolamiRekordu(
            w, [&](auto &&v) { polaDokumentu(std::as_const(s), v); },
            [](const char *nazwa, QString &tekst, const auto &pole) {
            if (wSzablonie(nazwa))
                tekst = pole.text();
            });
        s.rodzaj.setText(QStringLiteral("F"));
        c.stan.tryb_korekty = false;
        w.ustawTabele(s.tabela);
    });
    wrocDoKataloguDanych();
}

void CyklRachunku::usunSzablon(const QString &plikSzablonu)
{
    if (!m_questions.ask(QStringLiteral("Usunąć wskazany szablon ?")))
        return;
    usunPlikNaZyczenie(plikSzablonu);
    m_questions.inform(QStringLiteral("Szablon został usunięty."));
    wrocDoKataloguDanych();
}

// The amount is the total left by the last odswiez. The number is shown with a backslash, such as
// 12\2024, while the program is later given 12/2024.
Ewidencja CyklRachunku::otworzEwidencje(const Formularz &f) const
{
    TEwidencja ewidencja{};
    readCreatingIfMissing(plik(pliki::ewidencja), ewidencja);
    return {ewidencja.folder.text(), m_c.stan.razem_tekst, f.numerator + u'\\' + f.rozszerzenie};
}

// Writes straight to m_c and stores the folder before looking for the program, so a folder where
// it is not found is still remembered.
bool CyklRachunku::wykonajEwidencje(const Formularz &f, const QString &folder, const QString &kwota, bool indywidualny)
{
    m_c.widok.formularz = f;
    TEwidencja ewidencja{};
    // Only the stored text is cut to 255 characters; the search below uses the whole folder.
    ewidencja.folder.setText(folder.left(255));
    writeRecordFile(plik(pliki::ewidencja), ewidencja);

    // A folder given relative to the data root is resolved here once: the
    // program then starts with that folder as its working folder.
    const QString program = QFileInfo(dataPath(folder, QStringLiteral("\\ewidencja.exe"))).absoluteFilePath();
    if (!fileExists(program)) {
        m_questions.inform(QStringLiteral("W podanej lokalizacji nie znaleziono programu Ewidencja sprzedzaży."));
        wrocDoKataloguDanych();
        return false;
    }
    const bool uruchomiony =
        m_uruchom(program, argumentyEwidencji(f, kwota, indywidualny), QFileInfo(program).absolutePath());
    wrocDoKataloguDanych();
    if (!uruchomiony) {
        m_questions.inform(QStringLiteral("Nie udało się uruchomić programu Ewidencja sprzedaży."));
        return false;
    }
    return true;
}

// The header comes from the form, but the seller is chosen by the stored record's date, so editing
// the date on screen does not change the seller.
DaneWydruku CyklRachunku::daneWydruku(const Formularz &f) const
{
    const Widok &w = m_c.widok;
    // The seller as on the stored bill's issue date.
    return ::daneWydruku(f, w.napis, w.stopka, w.dotyczy,
                         historiaFirmy::doWydruku(plik(pliki::firma), m_c.stan.dokument.data_wystawienia.text(), m_dzien),
                         m_c.stan.dokument);
}

// Shortens only the lines on screen; stan.firma keeps the full texts.
void CyklRachunku::pokazSprzedawce(Calosc &c)
{
    const TFirma &firma = c.stan.firma;
    c.widok.sprzedawca = {wierszSprzedawcy(firma.sprzedawca1.text()), wierszSprzedawcy(firma.sprzedawca2.text()),
                          wierszSprzedawcy(firma.sprzedawca3.text())};
}

// The seller history is read once and used for each bill of the month. A bill whose date does not
// parse gets today's seller data, `teraz`.
std::vector<DaneWydruku> CyklRachunku::daneMiesiaca(const QString &rok, const QString &klient, int miesiac) const
{
    const QString plikFirmy = plik(pliki::firma);
    const TFirma teraz = historiaFirmy::doWydruku(plikFirmy, QString(), m_dzien);
    const std::vector<WpisFirmy> historia = historiaFirmy::czytaj(plikFirmy);
    std::vector<DaneWydruku> strony;
    for (const TDokument &d : rachunkiMiesiaca(plik(pliki::rejestr), rok, klient, miesiac)) {
        const QDate wystawiony = QDate::fromString(d.data_wystawienia.text().trimmed(), Qt::ISODate);
        strony.push_back(daneZapisanego(d, m_c.stan.parametry,
                                        wystawiony.isValid() ? historiaFirmy::naDzien(historia, wystawiony, teraz) : teraz));
    }
    return strony;
}

// The reminder comes once per object: the flag is set before asking, so the next printout goes
// ahead even if the name is still blank.
bool CyklRachunku::przedWydrukiem(const QString &kartoteka)
{
    m_c.stan.firma = readOrEmpty<TFirma>(plik(pliki::firma));
    pokazSprzedawce(m_c);
    if (!m_c.stan.firma.sprzedawca1.text().trimmed().isEmpty() || m_brakSprzedawcyPowiedziany)
        return true;
    m_brakSprzedawcyPowiedziany = true;
    const QString brak = QStringLiteral(
        "Brak danych sprzedawcy: rachunek zostanie wydrukowany bez nazwy i adresu sprzedawcy, a powinien je zawierać. "
        "Uzupełnij je w programie Kartoteka (zakładka „Sprzedawca”) albo poleceniem „rachunki firma”.");
    if (kartoteka.isEmpty()) {
        m_questions.inform(brak);
        return true;
    }
    if (!m_questions.ask(brak + QStringLiteral("\n\nOtworzyć teraz Kartotekę? (Nie: drukuj bez danych sprzedawcy)")))
        return true;
    if (!m_uruchom(kartoteka, {m_folder_startowy}, m_folder_startowy))
        m_questions.inform(QStringLiteral("Nie udało się uruchomić programu Kartoteka."));
    // Reached when the person chose to open Kartoteka, even if it could not be started; this
    // printout is then dropped.
    return false;
}

// Uses the stored record for both the page and the seller's date, and fills `duplikat` with the
// issue date as text, such as 2024-03-07.
DaneWydruku CyklRachunku::daneDuplikatu(const QDate &dzien) const
{
    const TDokument &zapisany = m_c.stan.dokument;
    DaneWydruku d = daneZapisanego(
        zapisany, m_c.stan.parametry,
        historiaFirmy::doWydruku(plik(pliki::firma), zapisany.data_wystawienia.text(), m_dzien));
    d.duplikat = dzien.toString(Qt::ISODate);
    return d;
}

// Answers from the current flags and changes just one thing in the state, razem_tekst, which
// otworzEwidencje later offers as the amount.
Odswiezenie CyklRachunku::odswiez(const QString &forma_zaplaty, const QString &data_wystawienia, const QString &rok,
                                  const std::array<WierszKwot, 3> &kwoty)
{
    const StanOkna &s = m_c.stan;
    Odswiezenie o;
    // Inserting a template is offered for a new bill only; saving one, printing and totals need a
    // bill that is not new.
    o.wstaw_szablon_dostepny = s.nowy_dokument;
    o.szablony_widoczne = !s.tryb_korekty;
    o.zapisz_szablon_dostepny = !s.nowy_dokument;
    o.drukuj_dostepny = !s.nowy_dokument;
    o.podliczenie_dostepny = !s.nowy_dokument;
    o.wylicz_dostepny = !rok.isEmpty();
    o.uwaga_korekty_widoczna = s.tryb_korekty;
    if (s.dokument.isKorekta() || s.dokument.isZwykly())
        o.przed_i_po_widoczne = s.dokument.isKorekta();
    o.zapisz_dostepny = s.mozna_zapisac;
    o.usun_dostepny = s.mozna_usunac;
    // For other payment forms the optional stays empty, so the typed term is kept.
    if (forma_zaplaty == u"Gotówka")
        o.termin_zaplaty = terminGotowki(data_wystawienia, s.dzisiaj);
    o.sumy = policzSumy(kwoty);
    m_c.stan.razem_tekst = o.sumy.razem_tekst;
    return o;
}
