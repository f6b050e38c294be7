// "Drukuj": the bill shown, in as many copies as the bill parameters ask for.

#include "rachunek/rach.h"

#include "ui_rach.h"

#include "druk/druk_qt.h"
#include "gui/guarded.h"
#include "gui/user_dialogs.h"
#include "rachunek/czcionki.h"

#include <QPrinter>

DaneWydruku Tfaktura_f::daneWydruku() const
{
    DaneWydruku d = m_cykl.daneWydruku(formularz());
    ustawCzcionkeWydruku(d, m_font_f->czcionka());
    return d;
}

void Tfaktura_f::SpeedButton20Click()
{
    if (!m_drukarka)
        m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The number as the page prints it (from the window), the kind from the
    // current record.
    const Formularz f = formularz();
    proponujPlik(*m_drukarka, plikWydrukuRachunku(f.numerator, f.rozszerzenie, m_cykl.stan().dokument.isKorekta()));
    if (!m_dialogs.choosePrinter(this, *m_drukarka))
        return;
    guarded(this, m_dialogs, [this] {
        m_font_f->CzytajFonty(QStringLiteral("font_kelvas.dat"));
        if (m_cykl.stan().liczba_kopii <= 0)
            return;
        PrinterSurface surface(*m_drukarka);
        drukujRachunek(surface, daneWydruku(), m_cykl.stan().liczba_kopii);
    });
}
