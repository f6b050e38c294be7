// The pick-list panel: clients, services and stored bills to take into the
// window, with a search; and the register window, from which a bill comes
// into this one.

#include "rachunek/okno/rach.h"
#include "rachunek/okno/okno_rejestru.h"
#include "rachunek/okno/siatka_rachunku.h"

#include "ui_rach.h"

#include "data/data_path.h"
#include "data/pliki.h"
#include "gui/guarded.h"
#include "gui/user_dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The dialog opens in "Uslugi" below the current folder, with the list
// chosen last there picked already: Enter takes it again.
FileDialogOptions oknoListy(const QString &filtr, const QString &rozszerzenie, const QString &ostatnia)
{
    const QString folder = dataPath(QDir::currentPath(), pliki::folder_list);
    const QFileInfo plik(ostatnia);
    return {filtr, rozszerzenie, folder,
            !ostatnia.isEmpty() && plik.absoluteDir() == QDir(folder) && plik.exists() ? plik.fileName() : QString()};
}

} // namespace

void Tfaktura_f::SpeedButton5Click()
{
    otworzListe(RodzajListy::Klienci,
                oknoListy(QStringLiteral("Lista klientów (*.kli)"), QStringLiteral("kli"), m_ostatniaListaKlientow),
                QStringLiteral("Baza klientów "));
}

void Tfaktura_f::SpeedButton13Click()
{
    otworzListe(RodzajListy::Uslugi,
                oknoListy(QStringLiteral("Lista usług (*.usl)"), QStringLiteral("usl"), m_ostatniaListaUslug),
                QStringLiteral("Lista usług "));
}

void Tfaktura_f::otworzListe(RodzajListy rodzaj, const FileDialogOptions &okno, const QString &tytul)
{
    const QString plikListy = m_dialogs.openFileName(this, okno);
    if (plikListy.isEmpty())
        return;
    (rodzaj == RodzajListy::Klienci ? m_ostatniaListaKlientow : m_ostatniaListaUslug) = plikListy;
    m_rodzaj_listy = rodzaj;
    ui->Label20->setText(tytul + plikListy);
    m_linie.set({});
    ustawWolneKomendy(false);
    const bool otwarta = guarded(this, m_dialogs, [&] {
        if (rodzaj == RodzajListy::Klienci) {
            m_klienci = CzytajListeKlientow(plikListy);
            pokazPanelListy(listaWyboruKlientow(*m_klienci));
        } else {
            m_uslugi = CzytajListeUslug(plikListy);
            pokazPanelListy(listaWyboruUslug(*m_uslugi));
        }
        m_cykl.wrocDoKataloguDanych();
    });
    if (!otwarta)
        ustawWolneKomendy(true);
}

void Tfaktura_f::SpeedButton3Click()
{
    ustawWolneKomendy(false);
    m_rodzaj_listy = RodzajListy::Rachunki;
    ui->Label20->setText(QStringLiteral("Lista rachunków"));
    m_linie.set({});
    // The register could not be read: the window stays as it was.
    if (!wykonaj([this] { pokazPanelListy(m_cykl.otworzListeRachunkow(formularz())); }))
        ustawWolneKomendy(true);
}

void Tfaktura_f::pokazPanelListy(ListaWyboru lista)
{
    // A list of a million bills shows its first lines at once and lays out
    // the rest a part at a time (the form's batch size) once it is shown,
    // until a jump asks for all of it (dokonczUkladListy).
    ui->lista->setLayoutMode(QListView::Batched);
    m_linie.set(std::move(lista));
    if (m_linie.rowCount() > 0)
        ui->lista->setCurrentIndex(m_linie.index(0));
    ui->Panel3->setGeometry(14, 14, 678, 618);
    ui->Panel3->show();
    ui->Panel3->raise();
    ui->lista->setFocus();
}

void Tfaktura_f::ustawWolneKomendy(bool wolne)
{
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

void Tfaktura_f::wezLinie(bool wstaw)
{
    const QModelIndex index = ui->lista->currentIndex();
    if (!index.isValid())
        return;
    const qint64 wpis = m_linie.entry(index.row());
    wykonaj([&] {
        const int wiersz = std::max(siatka::wierszSiatki(0), ui->tabela->currentRow());
        // The keyboard goes on to what the pick left to type: the payment
        // after a buyer, the quantity of the service taken.
        QWidget *dalej = ui->odbiorca1;
        switch (m_rodzaj_listy) {
        case RodzajListy::Klienci:
            m_cykl.wezKlienta(formularz(), *m_klienci, int(wpis));
            dalej = ui->forma_zaplaty;
            break;
        case RodzajListy::Uslugi:
            m_cykl.wezUsluge(formularz(), *m_uslugi, int(wpis), wiersz, wstaw);
            dalej = ui->tabela;
            break;
        case RodzajListy::Rachunki:
            m_cykl.wezRachunek(formularz(), wpis);
            break;
        }
        ui->Panel3->hide();
        ustawWolneKomendy(true);
        dalej->setFocus();
        if (dalej == ui->tabela)
            ui->tabela->setCurrentCell(wiersz, siatka::kolumnaSiatki(kolumna::ilosc));
    });
}

void Tfaktura_f::SpeedButton10Click()
{
    ui->Panel3->hide();
    ustawWolneKomendy(true);
    if (m_rodzaj_listy == RodzajListy::Rachunki)
        wykonaj([this] { m_cykl.powrotZListyRachunkow(formularz()); });
}

void Tfaktura_f::SpeedButton12Click()
{
    qsizetype linia = -1;
    if (!guarded(this, m_dialogs, [&] { linia = m_linie.lista().znajdz(ui->szukaj->text()); }))
        return;
    if (linia < 0) {
        m_dialogs.inform(this, QStringLiteral("Brak danych spełniających zadane kryteria."));
        if (m_linie.rowCount() > 0)
            ui->lista->setCurrentIndex(m_linie.index(0));
        return;
    }
    dokonczUkladListy();
    ui->lista->setCurrentIndex(m_linie.index(int(linia)));
    ui->lista->scrollTo(m_linie.index(int(linia)));
}

void Tfaktura_f::dokonczUkladListy()
{
    // A line past the part laid out so far has no place yet: a jump to it
    // would show nothing.
    if (ui->lista->layoutMode() == QListView::SinglePass)
        return;
    ui->lista->setLayoutMode(QListView::SinglePass);
    ui->lista->doItemsLayout();
}

void Tfaktura_f::rejestrRachunkow()
{
    if (!m_rejestr) {
        m_rejestr = new OknoRejestru(
            m_dialogs,
            {m_uruchomienie.dzien, m_uruchomienie.folder_startowy,
             [this](qint64 pozycja, const TDokument &dokument) { otworzRachunek(pozycja, dokument); }},
            this);
        m_rejestr->setWindowFlag(Qt::Window);
        m_rejestr->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_rejestr->show();
    m_rejestr->raise();
    m_rejestr->activateWindow();
}

void Tfaktura_f::otworzRachunek(qint64 pozycja, const TDokument &dokument)
{
    show();
    raise();
    activateWindow();
    // The list, the help, the summary or the hand-over lies over the bill.
    if (!ui->Panel1->isEnabled() || !ui->Panel2->isEnabled()) {
        m_dialogs.inform(this, QStringLiteral("Zamknij najpierw panel otwarty w oknie rachunku, a potem wybierz "
                                              "rachunek w rejestrze ponownie."));
        return;
    }
    wykonaj([&] { m_cykl.pokazZRejestru(formularz(), pozycja, dokument); });
}
