// The bill lifecycle: new, save, correct, delete, and the views of a
// correcting bill before and after correction.

#include "rachunek/rach.h"

#include "ui_rach.h"

#include "data/data_path.h"
#include "gui/guarded.h"
#include "rachunek/core/kwoty.h"
#include "data/leading_integer.h"
#include "data/one_record_file.h"
#include "gui/user_dialogs.h"

namespace {

// Moves the window between a new bill, a correction and a stored bill, driven by the flags in
// m_stan. Starting a new bill or a correction prepares only fields and flags; the register is
// written on save, where nowy_dokument decides between appending a record and overwriting the one
// at pozycja_dokumentu. After a save the window is filled from the record read back from the
// register. A correction carries two tables, tabela and tabela_k, which take turns in the one
// grid, and m_widok_po_korekcie records which of them is there.
const QColor granatowy(0, 0, 128);
const QColor czerwony(255, 0, 0);

} // namespace

void Tfaktura_f::SpeedButton6Click()
{
    // Sends the next save through zapiszNowy, which appends, instead of overwriting the record at
    // pozycja_dokumentu.
    m_stan.nowy_dokument = true;
    ui->SpeedButton6->setEnabled(false);
    ui->Label22->setText(QStringLiteral("Edycja nowego rachunku"));
    m_stan.mozna_zapisac = true;
    m_stan.tryb_korekty = false;
    m_stan.mozna_usunac = false;
    ui->SpeedButton9->setEnabled(false);
    ui->Label24->clear();
    ui->Label25->setText(QStringLiteral("Tabelka dokumentu"));
    ui->tabela->setEnabled(true);

    for (QLineEdit *edit : {ui->miejscowosc, ui->odbiorca1, ui->odbiorca2, ui->odbiorca3, ui->odbiorca4, ui->nip_odbiorcy,
                            ui->podpis, ui->szukaj, ui->data_uslugi})
        edit->clear();
    ui->data_wystawienia->setText(m_stan.dzisiaj);
    for (QLabel *label : {ui->Label13, ui->Label14, ui->Label19, ui->Label23})
        label->clear();
    ui->Label17->setText(QStringLiteral("0.00 PLN"));
    ui->forma_zaplaty->setEditText(QString());
    ui->termin_zaplaty->setEditText(QString());
    // Cells are addressed from 1, while the arrays in the record start at 0, so cell (1, 1)
    // belongs to tabela[0][0].
    for (int c = 1; c <= TDokument::kolumny; ++c) {
        for (int r = 1; r <= TDokument::wiersze; ++r)
            ustawKomorke(c, r, QString());
    }

    guarded(this, m_dialogs, [this] {
        czytajParametry();
        // A stored numerator of 17 proposes 18. The counter is stored only in zapiszNowy, so a new
        // bill that is abandoned uses up no number.
        ui->numerator->setText(QString::number(qint64(leadingInteger(m_stan.parametry.numerator.text())) + 1));
    });
}

// Starts a correction from the bill on show. The buyer fields and the cells stay as they are for
// the user to edit; the number and extension are replaced by those of the correction series.
void Tfaktura_f::SpeedButton9Click()
{
    ui->Label22->setText(QStringLiteral("Edycja korygowanego rachunku"));
    ui->Label23->setText(QStringLiteral("korygowany"));
    m_stan.tryb_korekty = true;
    m_stan.mozna_usunac = false;
    ui->SpeedButton9->setEnabled(false);
    // A correction is a record of its own, so saving it must append and not overwrite the bill
    // being corrected.
    m_stan.nowy_dokument = true;
    const TDokument &d = m_stan.dokument;
    ui->Label24->setText(d.numerator.text() + u'/' + d.rozszerzenie.text());
    ui->tabela->setEnabled(true);
    ustawKolorTabeli(czerwony);
    ui->Label25->setText(QStringLiteral("Tabelka korekty"));

    guarded(this, m_dialogs, [this] {
        readCreatingIfMissing(plik(plikRachunku), m_stan.parametry);
        ui->rozszerzenie->setText(m_stan.parametry.rozszerzenie_k.text());
        // Corrections count separately: with numerator_k at 4 the proposal is 5, wherever the
        // ordinary numerator stands.
        ui->numerator->setText(QString::number(qint64(leadingInteger(m_stan.parametry.numerator_k.text())) + 1));
    });
}

// The wording of the question follows both flags, and declining it leaves flags, cells and files
// untouched.
void Tfaktura_f::SpeedButton2Click()
{
    const StanOkna &s = m_stan;
    const char16_t *pytanie = s.tryb_korekty
        ? (s.nowy_dokument ? u"Zapisać nowy rachunek korygujący ?" : u"Zapisać zmiany w rachunku korygującym ?")
        : (s.nowy_dokument ? u"Zapisać nowy rachunek ?" : u"Zapisać zmiany w rachunku ?");
    if (!m_dialogs.ask(this, QString::fromUtf16(pytanie)))
        return;

    m_stan.mozna_usunac = true;
    for (int r = 1; r <= TDokument::wiersze; ++r) {
        // Columns 4 and 5 are normalised in the grid itself, before either way of saving calls
        // PodstawDoPliku.
        ustawKomorke(4, r, normalizujKomorke(komorka(4, r), 7));
        ustawKomorke(5, r, normalizujKomorke(komorka(5, r), 8));
    }
    guarded(this, m_dialogs, [this] {
        if (m_stan.nowy_dokument)
            zapiszNowy();
        else
            zapiszNaMiejscu();
    });
}

// Appends the record first and stores the counters afterwards, so an append that throws does not
// advance the numbering.
void Tfaktura_f::zapiszNowy()
{
    PodstawDoPliku();
    const qint64 pozycja = rejestr::dopisz(plik(rejestr::sciezka), m_stan.dokument);
    m_stan.pozycja_dokumentu = pozycja;

    TRachunekParam &p = m_stan.parametry;
    p.miejscowosc.setText(ui->miejscowosc->text());
    // The kind of the record decides which counter moves on; the other pair is written back as
    // m_stan.parametry holds it. The number comes from the field, so a bill saved as 40 makes the
    // next proposal 41.
    if (m_stan.dokument.isKorekta()) {
        p.numerator_k.setText(ui->numerator->text());
        p.rozszerzenie_k.setText(ui->rozszerzenie->text());
    } else {
        p.numerator.setText(ui->numerator->text());
        p.rozszerzenie.setText(ui->rozszerzenie->text());
    }
    p.podpis.setText(ui->podpis->text());
    writeRecordFile(plik(plikRachunku), p);

    // An exception from either write skips these lines and leaves the window in new-bill mode.
    m_stan.nowy_dokument = false;
    m_stan.tryb_korekty = false;
    ui->SpeedButton6->setEnabled(true);
    // The bill just appended, even when another workstation has appended one
    // after it in the meantime.
    pokazZapisany({pozycja, rejestr::czytaj(plik(rejestr::sciezka), pozycja)});
}

void Tfaktura_f::zapiszNaMiejscu()
{
    PodstawDoPliku();
    const QString sciezka = plik(rejestr::sciezka);
    rejestr::zapiszNaMiejscu(sciezka, m_stan.pozycja_dokumentu, m_pokazany, m_stan.dokument);
    // Reading back makes the window and m_pokazany match the register, and the next overwrite or
    // removal passes this m_pokazany along with the position.
    m_stan.dokument = rejestr::czytaj(sciezka, m_stan.pozycja_dokumentu);
    m_pokazany = m_stan.dokument;
    PodstawDoFormatki();
    pokazStatus();
}

void Tfaktura_f::SpeedButton8Click()
{
    guarded(this, m_dialogs, [this] {
        const QString sciezka = plik(rejestr::sciezka);
        // Refusing to remove a sole entry keeps a record in the register for the window to show
        // afterwards.
        if (rejestr::liczbaWpisow(sciezka) == 1) {
            m_dialogs.inform(this, QStringLiteral("Nie można usunąć ostatniego wpisu"));
            return;
        }
        if (!m_dialogs.ask(this, QStringLiteral("Usunąć dokument ?")))
            return;
        rejestr::usun(sciezka, m_stan.pozycja_dokumentu, m_pokazany);
        m_stan.nowy_dokument = false;
        m_stan.tryb_korekty = false;
        // The bill that was on show is gone, so the window and its position have to move to
        // another record.
        CzytajOstatniDokument();
    });
}

void Tfaktura_f::SpeedButton15Click()
{
    ustawKolorTabeli(granatowy);
    ui->Label25->setText(QStringLiteral("Tabelka rachunku"));
    ui->tabela->setEnabled(false);
    m_stan.mozna_zapisac = false;
    // Only a grid that holds tabela_k may be copied back. On a second click in a row the flag is
    // already false; without this test the table before correction would overwrite the corrected
    // one.
    if (m_widok_po_korekcie) {
        // Edits not saved yet survive the look at the table before correction.
        for (int c = 1; c <= TDokument::kolumny; ++c) {
            for (int r = 1; r <= TDokument::wiersze; ++r)
                m_stan.dokument.tabela_k[c - 1][r - 1].setText(komorka(c, r));
        }
    }
    pokazTabele(m_stan.dokument.tabela);
    m_widok_po_korekcie = false;
}

// Counterpart of SpeedButton15Click: shows tabela_k, where that method kept the unsaved edits, and
// allows editing and saving again.
void Tfaktura_f::SpeedButton16Click()
{
    ustawKolorTabeli(czerwony);
    ui->Label25->setText(QStringLiteral("Tabelka korekty"));
    ui->tabela->setEnabled(true);
    m_stan.mozna_zapisac = true;
    pokazTabele(m_stan.dokument.tabela_k);
    m_widok_po_korekcie = true;
}
