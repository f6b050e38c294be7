// "Drukuj": the bill shown, in as many copies as the bill parameters ask for.

#include "rachunek/rach.h"

#include "ui_rach.h"

#include "rachunek/czcionki.h"
#include "druk/druk_qt.h"
#include "gui/guarded.h"
#include "gui/user_dialogs.h"

#include <QPrinter>

DaneWydruku Tfaktura_f::daneWydruku() const
{
    DaneWydruku d;
    d.miejscowosc = ui->miejscowosc->text();
    d.data_wystawienia = ui->data_wystawienia->text();
    d.numerator = ui->numerator->text();
    d.rozszerzenie = ui->rozszerzenie->text();
    d.odbiorca1 = ui->odbiorca1->text();
    d.odbiorca2 = ui->odbiorca2->text();
    d.odbiorca3 = ui->odbiorca3->text();
    d.odbiorca4 = ui->odbiorca4->text();
    d.nip_odbiorcy = ui->nip_odbiorcy->text();
    d.forma_zaplaty = ui->forma_zaplaty->currentText();
    d.termin_zaplaty = ui->termin_zaplaty->currentText();
    d.data_uslugi = ui->data_uslugi->text();
    d.podpis = ui->podpis->text();
    d.napis = ui->Label13->text();
    d.stopka = ui->Label14->text();
    d.dotyczy = ui->Label24->text();
    d.firma = m_stan.firma;
    d.dokument = m_stan.dokument;
    ustawCzcionke(d, m_font_f->czcionka());
    return d;
}

void Tfaktura_f::SpeedButton20Click()
{
    if (!m_drukarka)
        m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_dialogs.choosePrinter(this, *m_drukarka))
        return;
    guarded(this, m_dialogs, [this] {
        m_font_f->CzytajFonty(QStringLiteral("font_kelvas.dat"));
        if (m_stan.liczba_kopii <= 0)
            return;
        PrinterSurface surface(*m_drukarka);
        drukujRachunek(surface, daneWydruku(), m_stan.liczba_kopii);
    });
}
