#pragma once

#include "gui/user_dialogs.h"
#include "rachunek/core/rejestr_rachunkow.h"
#include "rachunek/okno/model_rejestru.h"

#include <QDate>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QPrinter;
class QThread;

namespace Ui {
class OknoRejestru;
}

// "Rejestr rachunków": the stored bills as a table with their payments,
// filtered, sorted and summed, and the commands on the chosen bill.
class OknoRejestru : public QWidget
{
    Q_OBJECT

public:
    struct Uruchomienie
    {
        QDate dzien; // the day of start-up
        QString folder_startowy; // the process's current folder at start
        // Shows the bill `dokument` at a position in the bill window.
        std::function<void(qint64 pozycja, const TDokument &dokument)> otworzRachunek;
    };

    OknoRejestru(UserDialogs &dialogs, Uruchomienie uruchomienie, QWidget *parent = nullptr);
    ~OknoRejestru() override;

    // Whether a scan of the register is under way.
    bool liczy() const { return m_watek != nullptr; }
    const ModelRejestru &model() const { return m_model; }

    // Handlers, named after their components.
    void odswiezClick();
    void otworzClick();
    void zaplataClick();
    void drukujWezwanie();
    void wyslijWezwanie();
    void duplikatClick();
    void podobnyClick();

Q_SIGNALS:
    // A scan ended and the table shows what it chose.
    void przeliczono();

private:
    void polacz();
    // The register and the payments read afresh, every bill shown at once,
    // then the scan for the filter.
    void wczytaj();
    void przegladaj();
    void przegladGotowy();
    void zatrzymajPrzeglad();
    // Waits for the scan's thread, which has ended or been asked to, and lets it go.
    void zakonczWatek();
    FiltrRachunkow filtr() const;
    void sortuj(int kolumna);
    void pokazPodsumowanie();
    void ustawDostepnosc();
    // The chosen bill as the register holds it now, or throws Notice when it
    // is not the one the row showed.
    struct Wybrany
    {
        qint64 pozycja = 0;
        TDokument dokument{};
    };
    std::optional<Wybrany> wybrany();
    void wybierz(qint64 pozycja);
    QString plik(const QString &tekst) const;
    bool wykonaj(const std::function<void()> &polecenie);
    void wezwanie(bool wyslij);

    std::unique_ptr<Ui::OknoRejestru> ui;
    UserDialogs &m_dialogs;
    Uruchomienie m_uruchomienie;
    QString m_katalog;
    ModelRejestru m_model;
    std::shared_ptr<const ZaplatyRachunkow> m_zaplaty;
    Porzadek m_porzadek;
    QTimer m_pisanie; // the buyer's text is searched for once typing pauses

    // The scan under way, what stops it, and where it leaves its answer.
    struct Wynik
    {
        std::optional<PrzegladRejestru> przeglad;
        std::exception_ptr blad;
    };
    QThread *m_watek = nullptr;
    std::shared_ptr<std::atomic<bool>> m_przerwij;
    std::shared_ptr<Wynik> m_wynik;
    bool m_znowu = false; // the filter changed during the scan: scan again after it
    std::unique_ptr<QPrinter> m_drukarka;
    // The row chosen, as it was read when it was chosen: a command acts on
    // that bill or on none.
    std::optional<WierszRejestru> m_wybrany;
};
