// The pick-list panel: clients, services and stored bills to take into the
// window, with a search.

#include "rachunek/rach.h"

#include "ui_rach.h"

#include "data/data_path.h"
#include "gui/guarded.h"
#include "gui/user_dialogs.h"

#include <QDir>

namespace {

// Fills one shared panel with clients, services or stored bills and copies the chosen line into
// the window. Beside each line m_linie keeps an entry number, which is a slot for clients and
// services and a register position for bills; m_rodzaj_listy tells wezLinie how to read it. Panel1
// is disabled while a list is open and enabled again once a line is taken, the panel is closed or
// opening fails. Opening the bill list also ends new-bill and correction mode, and m_porzucony
// remembers that for SpeedButton10Click.
FileDialogOptions oknoListy(const QString &filtr, const QString &rozszerzenie)
{
    // The dialog opens in "Uslugi" below the current folder.
    return {filtr, rozszerzenie, dataPath(QDir::currentPath(), QStringLiteral("Uslugi")), QString()};
}

} // namespace

void Tfaktura_f::SpeedButton5Click()
{
    otworzListe(RodzajListy::Klienci, oknoListy(QStringLiteral("Lista klientów (*.kli)"), QStringLiteral("kli")),
                QStringLiteral("Baza klientów "));
}

void Tfaktura_f::SpeedButton13Click()
{
    otworzListe(RodzajListy::Uslugi, oknoListy(QStringLiteral("Lista usług (*.usl)"), QStringLiteral("usl")),
                QStringLiteral("Lista usług "));
}

void Tfaktura_f::otworzListe(RodzajListy rodzaj, const FileDialogOptions &okno, const QString &tytul)
{
    const QString plikListy = m_dialogs.openFileName(this, okno);
    if (plikListy.isEmpty())
        return;
    m_rodzaj_listy = rodzaj;
    ui->Label20->setText(tytul + plikListy);
    // Emptied before reading, so that a file that fails to load does not leave lines of the
    // previous kind under the new m_rodzaj_listy.
    m_linie.ustaw({}, {});
    ustawWolneKomendy(false);
    const bool otwarta = guarded(this, m_dialogs, [&] {
        QStringList linie;
        std::vector<qint64> wpisy;
        if (rodzaj == RodzajListy::Klienci) {
            m_klienci = CzytajListeKlientow(plikListy);
            for (int slot = 0; slot < TKlienci::slots; ++slot) {
                if (!m_klienci->odbiorca1[slot].isEmpty()) {
                    linie << liniaKlienta(*m_klienci, slot);
                    wpisy.push_back(slot);
                }
            }
        } else {
            m_uslugi = CzytajListeUslug(plikListy);
            for (int slot = 0; slot < TUslugi::slots; ++slot) {
                if (!m_uslugi->nazwa[slot].isEmpty()) {
                    linie << liniaUslugi(*m_uslugi, slot);
                    wpisy.push_back(slot);
                }
            }
        }
        pokazPanelListy(std::move(linie), std::move(wpisy));
        wrocDoKataloguDanych();
    });
    // Success leaves Panel1 disabled while the list is up; a failure has to release it here.
    if (!otwarta)
        ustawWolneKomendy(true);
}

void Tfaktura_f::SpeedButton3Click()
{
    // The flags change before the register is read, so a copy is needed to put them back if
    // reading fails.
    const StanOkna przed = m_stan;
    const bool nowyWlaczony = ui->SpeedButton6->isEnabled();
    ustawWolneKomendy(false);
    // Opening the bill list abandons a new bill; "Powrót" then shows the
    // stored bill again rather than leave the abandoned content to be saved
    // over it.
    const bool porzucony = m_stan.nowy_dokument || m_stan.tryb_korekty;
    m_stan.nowy_dokument = false;
    ui->SpeedButton6->setEnabled(true);
    m_stan.mozna_zapisac = true;
    m_stan.mozna_usunac = true;
    m_stan.tryb_korekty = false;
    m_rodzaj_listy = RodzajListy::Rachunki;
    ui->Label20->setText(QStringLiteral("Lista rachunków"));
    m_linie.ustaw({}, {});
    const bool otwarta = guarded(this, m_dialogs, [this] {
        // Lines and positions are collected locally and reach m_linie only after the whole
        // register is read, so an exception midway shows no partial list.
        QStringList linie;
        std::vector<qint64> wpisy;
        rejestr::czytajWszystkie(plik(rejestr::sciezka), [&](qint64 pozycja, const TDokument &d) {
            linie << liniaRachunku(d);
            wpisy.push_back(pozycja);
        });
        pokazPanelListy(std::move(linie), std::move(wpisy));
    });
    if (otwarta) {
        // Assigned on each successful opening, true or false, so the answer from an earlier
        // opening does not linger.
        m_porzucony = porzucony;
    } else {
        // The register could not be read: the window stays as it was.
        m_stan = przed;
        ui->SpeedButton6->setEnabled(nowyWlaczony);
        ustawWolneKomendy(true);
    }
}

void Tfaktura_f::pokazPanelListy(QStringList linie, std::vector<qint64> wpisy)
{
    m_linie.ustaw(std::move(linie), std::move(wpisy));
    // Making the first line current gives wezLinie something to take at once; an empty list has no
    // first line to select.
    if (m_linie.rowCount() > 0)
        ui->lista->setCurrentIndex(m_linie.index(0));
    ui->Panel3->setGeometry(4, 4, 678, 618);
    ui->Panel3->show();
    ui->Panel3->raise();
}

void Tfaktura_f::ustawWolneKomendy(bool wolne)
{
    // Disabling a Qt widget disables its children too, so one call covers every command placed in
    // Panel1.
    ui->Panel1->setEnabled(wolne);
}

void Tfaktura_f::listaDblClick()
{
    wezLinie(false);
}

void Tfaktura_f::SpeedButton11Click()
{
    wezLinie(true);
}

// Takes the current line according to the kind of list. The wstaw argument matters only for
// services, where it also fills column 6.
void Tfaktura_f::wezLinie(bool wstaw)
{
    const QModelIndex index = ui->lista->currentIndex();
    if (!index.isValid())
        return;
    const qint64 wpis = m_linie.wpis(index.row());
    guarded(this, m_dialogs, [&] {
        switch (m_rodzaj_listy) {
        case RodzajListy::Klienci: {
            const TKlienci &k = *m_klienci;
            ui->odbiorca1->setText(k.odbiorca1[wpis].text());
            ui->odbiorca2->setText(k.odbiorca2[wpis].text());
            ui->odbiorca3->setText(k.odbiorca3[wpis].text());
            ui->odbiorca4->setText(k.odbiorca4[wpis].text());
            ui->nip_odbiorcy->setText(k.nip_odbiorcy[wpis].text());
            break;
        }
        case RodzajListy::Uslugi: {
            const TUslugi &u = *m_uslugi;
            // A current row of 0 or less falls back to row 1, the first row of the bill; row 3
            // stays row 3.
            const int r = std::max(1, ui->tabela->currentRow());
            ustawKomorke(1, r, u.nazwa[wpis].text());
            ustawKomorke(2, r, u.pkwiu[wpis].text());
            ustawKomorke(3, r, u.jm[wpis].text());
            ustawKomorke(5, r, u.brutto[wpis].text());
            if (wstaw)
                ustawKomorke(6, r, u.pole5[wpis].text());
            break;
        }
        case RodzajListy::Rachunki:
            // The list holds just text and position, so the full record is read from the register
            // now.
            pokazZapisany({wpis, rejestr::czytaj(plik(rejestr::sciezka), wpis)});
            break;
        }
        // Reached only when the line was taken without an exception; otherwise the list stays open
        // for another choice.
        ui->Panel3->hide();
        ustawWolneKomendy(true);
    });
}

void Tfaktura_f::SpeedButton10Click()
{
    ui->Panel3->hide();
    ustawWolneKomendy(true);
    // The kind is tested as well because m_porzucony may still be true from an earlier bill list.
    // Closing a client or service list must not replace a bill being edited.
    if (m_rodzaj_listy == RodzajListy::Rachunki && m_porzucony) {
        guarded(this, m_dialogs, [this] {
            const qint64 pozycja = m_stan.pozycja_dokumentu;
            pokazZapisany({pozycja, rejestr::czytaj(plik(rejestr::sciezka), pozycja)});
        });
    }
}

void Tfaktura_f::SpeedButton12Click()
{
    const int linia = znajdzLinie(m_linie.linie(), ui->szukaj->text());
    if (linia < 0) {
        m_dialogs.inform(this, QStringLiteral("Brak danych spełniających zadane kryteria."));
        if (m_linie.rowCount() > 0)
            ui->lista->setCurrentIndex(m_linie.index(0));
        return;
    }
    // The match becomes the current line, so it is also the one wezLinie would take next.
    ui->lista->setCurrentIndex(m_linie.index(linia));
    ui->lista->scrollTo(m_linie.index(linia));
}
