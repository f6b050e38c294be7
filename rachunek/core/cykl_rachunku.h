#pragma once

#include "data/listy.h"
#include "data/rejestr.h"
#include "data/user_questions.h"
#include "rachunek/core/formularz.h"
#include "rachunek/core/linie_list.h"
#include "rachunek/core/stan_okna.h"
#include "rachunek/core/sumy.h"
#include "rachunek/core/wydruk.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

enum class KolorTabeli { Granatowy, Czerwony };

// Everything of the bill window that the bill's life cycle decides, as plain data.
struct Widok
{
    Formularz formularz;
    QString napis; // Label13
    QString stopka; // Label14
    QString status; // Label22, the document status line
    QString rodzaj; // Label23, the kind word under the number
    QString dotyczy; // Label24, the number of the corrected bill
    QString tytul_tabeli = QStringLiteral("Tabelka dokumentu"); // Label25
    KolorTabeli kolor_tabeli = KolorTabeli::Granatowy; // of the grid's text and of Label25
    bool tabela_wlaczona = true;
    bool nowy_dostepny = true; // "Nowy rachunek"
    bool korekta_dostepna = false; // "Korekta rachunku"
    std::array<QString, 3> sprzedawca; // Label55 to Label57
    QString podpowiedz_druku; // hint of "Drukuj"

    bool operator==(const Widok &) const = default;
};

// What the periodic refresh sets, from the window state and a few texts.
struct Odswiezenie
{
    bool wstaw_szablon_dostepny = false, szablony_widoczne = false, zapisz_szablon_dostepny = false;
    bool drukuj_dostepny = false, podliczenie_dostepny = false, wylicz_dostepny = false;
    bool uwaga_korekty_widoczna = false;
    std::optional<bool> przed_i_po_widoczne; // unchanged for a record of neither kind
    bool zapisz_dostepny = false, usun_dostepny = false;
    std::optional<QString> termin_zaplaty; // the payment term to show instead of the typed one
    Sumy sumy;
};

// What the hand-over panel shows when it opens.
struct Ewidencja
{
    QString folder, kwota, numer;
};

// The bill of the bill window without the window: the window state, the
// current record and the record shown, the bill parameters, and every
// command the user gives on a bill. Each command takes the form as the window
// shows it and leaves in `widok()` what the window must show. A command that
// fails throws (IoError, Notice) and leaves everything as it was, the form
// as the window shows it; a change already made to a file is the exception,
// and then the window shows what the files hold.
class CyklRachunku
{
public:
    // Starts a program in a folder without waiting for it; false when it cannot.
    using Uruchom = std::function<bool(const QString &program, const QStringList &argumenty, const QString &folder)>;

    CyklRachunku(UserQuestions &questions, const QDate &dzien, const QString &folder_startowy, Uruchom uruchom);

    // The start-up's file steps: the data root, the missing files, the
    // parameters and the seller, the last record. A failure stops them where
    // it happens; what was done stays.
    void start();

    const StanOkna &stan() const { return m_c.stan; }
    const Widok &widok() const { return m_c.widok; }
    // The data root followed by a path such as "\Uslugi\dokumenty_r.dat".
    QString plik(const QString &tekst) const;
    // The current folder goes back to the data root after a file dialog.
    void wrocDoKataloguDanych() const;

    // The bill's life cycle.
    void nowy(const Formularz &f); // "Nowy rachunek"
    void korekta(const Formularz &f); // "Korekta rachunku"
    void zapisz(const Formularz &f); // "Zapisz rachunek", asks first
    void usun(const Formularz &f); // "Usuń rachunek", asks first
    void przedKorekta(const Formularz &f); // "Pokaż przed korektą"
    void poKorekcie(const Formularz &f); // "Pokaż po korekcie"
    // Window to the current record (the grid to the table of its kind).
    void PodstawDoPliku(const Formularz &f);
    // Shows the register's last record in the loaded-bill state.
    void CzytajOstatniDokument(const Formularz &f);

    // The pick lists.
    // "Wczytaj rachunek": every stored bill. Reading it abandons a new or
    // correcting bill: the window is then in the state of a stored ordinary bill.
    ListaWyboru otworzListeRachunkow(const Formularz &f);
    void wezRachunek(const Formularz &f, qint64 pozycja);
    // A bill chosen in the register window, `oczekiwany` at `pozycja`: an
    // unsaved or correcting bill in the window is abandoned after asking
    // (false when the person keeps it). Throws Notice when the register no
    // longer holds that bill there.
    bool pokazZRejestru(const Formularz &f, qint64 pozycja, const TDokument &oczekiwany);
    // "Powrót" from the bill list: an abandoned bill gives way to the stored one.
    void powrotZListyRachunkow(const Formularz &f);
    void wezKlienta(const Formularz &f, const TKlienci &lista, int slot);
    // A service into grid row `wiersz` (1 to 3); `zRazem` puts its fifth field into "Razem" too.
    void wezUsluge(const Formularz &f, const TUslugi &lista, int slot, int wiersz, bool zRazem);

    // Templates.
    void zapiszSzablon(const Formularz &f, const QString &plikSzablonu);
    void wstawSzablon(const Formularz &f, const QString &plikSzablonu);
    void usunSzablon(const QString &plikSzablonu); // asks first

    // The hand-over to the sales register.
    Ewidencja otworzEwidencje(const Formularz &f) const;
    // Stores the folder and starts the program; false when it is not there
    // or could not start (the user has been told).
    bool wykonajEwidencje(const Formularz &f, const QString &folder, const QString &kwota, bool indywidualny);

    // What "Drukuj" prints: the header as the form has it, the rest as stored.
    DaneWydruku daneWydruku(const Formularz &f) const;
    // A duplicate of the stored bill, issued on `dzien`: the page of the stored
    // record, header included, whatever the window shows.
    DaneWydruku daneDuplikatu(const QDate &dzien) const;
    // The pages of the bills one month of the summary totals (see
    // rachunkiMiesiaca), each as a stored bill prints.
    std::vector<DaneWydruku> daneMiesiaca(const QString &rok, const QString &klient, int miesiac) const;
    // Before a printout: the seller's data as the file holds them now (the
    // Kartoteka may have changed them since the start). The first printout
    // of a start without the seller's name says what is missing and where to
    // fill it in, offering to open `kartoteka` where it is installed (then
    // nothing is printed). True when the printout goes on.
    bool przedWydrukiem(const QString &kartoteka);

    // The periodic refresh: availability of the commands, the cash payment
    // term and the totals of the grid's quantity and price cells.
    Odswiezenie odswiez(const QString &forma_zaplaty, const QString &data_wystawienia, const QString &rok,
                        const std::array<WierszKwot, 3> &kwoty);

private:
    // All the state a command may change, copied so that a failure can leave it as it was.
    struct Calosc
    {
        StanOkna stan;
        Widok widok;
        TDokument pokazany{}; // the shown bill as it lies in the register
        bool widok_po_korekcie = true;
        bool porzucony = false; // the bill list was opened over an unsaved or correcting bill
        TDokument szablon{}; // the template record, apart from the current record
    };

    // Runs `krok` on a copy of the state holding the form `f`; keeps the copy
    // only when `krok` ends without throwing.
    template<typename Krok>
    void zmien(const Formularz &f, Krok &&krok);

    // Takes the form as the window shows it; false when the command is not
    // offered in this state (its button is off), and then it does nothing.
    bool oferowana(const Formularz &f, bool dostepna);
    void czytajParametry(Calosc &c) const;
    // False when the user would not store the bill under another number
    // than the one taken meanwhile; `uwaga` tells what went wrong after it
    // was stored.
    bool zapiszNowy(Calosc &c, QString &uwaga);
    void zapiszNaMiejscu(Calosc &c);
    static void PodstawDoPliku(Calosc &c);
    static void PodstawDoFormatki(Calosc &c);
    static void pokazZapisany(Calosc &c, const rejestr::DokumentNaPozycji &wpis);
    static void pokazRodzaj(Calosc &c);
    static void pokazSprzedawce(Calosc &c);
    // A new bill proposed in a calendar year later than its extension's
    // (see rozszerzenieNowegoRoku): numbered from 1 of it if the person agrees.
    void numeracjaNowegoRoku(Calosc &c, bool korekta);

    UserQuestions &m_questions;
    QDate m_dzien;
    QString m_folder_startowy;
    Uruchom m_uruchom;
    Calosc m_c;
    bool m_brakSprzedawcyPowiedziany = false;
};
