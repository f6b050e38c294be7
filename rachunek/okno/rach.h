#pragma once

#include "data/listy.h"
#include "gui/user_dialogs.h"
#include "rachunek/core/cykl_rachunku.h"
#include "rachunek/okno/model_siatki.h"
#include "rachunek/okno/pick_list_model.h"

#include <QDate>
#include <QKeyCombination>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class OknoRejestru;
class Tfont_f;

namespace Ui {
class Tfaktura_f;
}

// The bill window: one bill, the commands on the right, the panels laid over
// the bill on demand.
class Tfaktura_f : public QWidget
{
    Q_OBJECT

public:
    struct Uruchomienie
    {
        QDate dzien; // the day of start-up
        QString folder_startowy; // the process's current folder at start
        std::function<void()> zakoncz; // ends the program at once
        // Starts a program in a folder without waiting for it; false when it cannot.
        std::function<bool(const QString &program, const QStringList &argumenty, const QString &folder)> uruchom;
        QString kartoteka; // the Kartoteka program, empty where it is not installed
    };

    Tfaktura_f(UserDialogs &dialogs, Uruchomienie uruchomienie, QWidget *parent = nullptr);
    ~Tfaktura_f() override;

    const StanOkna &stan() const { return m_cykl.stan(); }
    // The hidden font window, created after this one.
    Tfont_f &font_f() { return *m_font_f; }
    // What "Drukuj" prints: the header as the window shows it, the rest as stored.
    DaneWydruku daneWydruku() const;

    // Shows the bill `dokument` stored at `pozycja`, chosen in the register
    // window, and brings this window up.
    void otworzRachunek(qint64 pozycja, const TDokument &dokument);
    // "Rejestr rachunków…" on the menu of "Wczytaj rachunek": the register window.
    void rejestrRachunkow();

    // Handlers, named after their components and events.
    // Bill lifecycle
    void SpeedButton6Click();
    void SpeedButton2Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton15Click();
    void SpeedButton16Click();
    void SpeedButton20Click();
    // On the menu of "Drukuj".
    void podgladWydruku();
    void drukujDuplikat();
    void wyslijEmailem();
    // Pick lists
    void SpeedButton5Click();
    void SpeedButton13Click();
    void SpeedButton3Click();
    void listaDblClick();
    void SpeedButton11Click();
    void SpeedButton12Click();
    void SpeedButton10Click();
    // Monthly summary
    void SpeedButton17Click();
    void SpeedButton24Click();
    void SpeedButton19Click();
    // On a month's total: that month's bills in one PDF file.
    void zapiszMiesiacPdf(int miesiac);
    void SpeedButton18Click();
    // Templates
    void SpeedButton21Click();
    void SpeedButton22Click();
    void SpeedButton23Click();
    // Hand-over to the sales register
    void SpeedButton25Click();
    void SpeedButton27Click();
    void SpeedButton29Click();
    void SpeedButton30Click();
    // Window, editor
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton14Click();
    void SpeedButton7Click();
    void MonthCalendar1DblClick();
    void Timer1Timer();
    void Timer2Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class RodzajListy { Klienci, Uslugi, Rachunki };

    void FormCreate();
    // The month's total of the summary (1 to 12), and its menu.
    QLabel *kwotaMiesiaca(int miesiac) const;
    void przygotujPodliczenie();
    void polaczPrzyciski();
    void polaczPola();
    void przygotujKalendarz();
    void przygotujKlawiature();
    void ustawSkroty();
    void nazwijKontrolki();
    void ustawKolejnosc();
    // The key of "Drukuj", told also in the hint the window changes.
    static constexpr QKeyCombination klawiszDruku = Qt::CTRL | Qt::Key_P;
    bool wyjscieZTabeli(QEvent *event);
    // The panels laid over the bill: the list, help, the monthly summary,
    // the hand-over. Only the top one shown takes keys and clicks; the bill
    // under them takes none.
    void ustawZasloniecie();
    // Whether a printout may go on (see CyklRachunku::przedWydrukiem).
    bool przedWydrukiem();
    // The print dialog, proposing `plik` for printing to a file; false when cancelled.
    bool wybierzDrukarke(const QString &plik);
    // The bill as the window shows it.
    Formularz formularz() const;
    // Shows what the bill's life cycle decided.
    void pokaz();
    // The seller's lines alone (read afresh before a printout; what is typed stays).
    void pokazSprzedawce();
    // Runs one command through the error wrapper and shows the outcome,
    // whether it ran to its end (true) or stopped.
    bool wykonaj(const std::function<void()> &command);
    void otworzListe(RodzajListy rodzaj, const FileDialogOptions &okno, const QString &tytul);
    void pokazPanelListy(ListaWyboru lista);
    void dokonczUkladListy();
    void wezLinie(bool wstaw);
    void ustawWolneKomendy(bool wolne);
    void przygotujTabele();
    void zakonczPrace();
    void ustawKolorTabeli(const QColor &kolor);

    QString komorka(int kolumna, int wiersz) const;
    void ustawKomorke(int kolumna, int wiersz, const QString &tekst);

    std::unique_ptr<Ui::Tfaktura_f> ui;
    UserDialogs &m_dialogs;
    Uruchomienie m_uruchomienie;
    DialogQuestions m_questions{m_dialogs, this};
    CyklRachunku m_cykl;
    RodzajListy m_rodzaj_listy = RodzajListy::Rachunki;
    std::unique_ptr<TKlienci> m_klienci = std::make_unique<TKlienci>();
    std::unique_ptr<TUslugi> m_uslugi = std::make_unique<TUslugi>();
    QString m_ostatniaListaKlientow, m_ostatniaListaUslug; // the lists chosen last
    PickListModel m_linie;
    ModelSiatki m_siatka; // the bill's grid
    std::unique_ptr<QPrinter> m_drukarka; // the printer last chosen, kept between runs
    std::unique_ptr<Tfont_f> m_font_f;
    QPointer<OknoRejestru> m_rejestr;
    QTimer Timer1{this};
    QTimer Timer2{this};
    qint64 m_sekunda_zegara = -1;
    // The bill's control that had the keyboard when a panel covered the bill.
    QPointer<QWidget> m_fokusRachunku;

    // What the refresh depends on besides the texts whose changes set m_zmiana.
    struct KluczOdswiezenia
    {
        bool nowy_dokument, tryb_korekty, mozna_zapisac, mozna_usunac, zwykly, korekta;
        bool operator==(const KluczOdswiezenia &) const = default;
    };
    KluczOdswiezenia m_klucz{};
    bool m_zmiana = true;
};
