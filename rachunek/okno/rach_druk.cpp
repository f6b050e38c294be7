// "Drukuj": the bill shown, in as many copies as the bill parameters ask for;
// on the button's menu (its right button) a preview of that, a duplicate of
// the stored bill, and the bill's PDF by e-mail.

#include "rachunek/okno/rach.h"

#include "ui_rach.h"

#include "druk/druk_qt.h"
#include "gui/guarded.h"
#include "gui/user_dialogs.h"
#include "rachunek/core/poczta.h"
#include "rachunek/okno/czcionki.h"

#include <QPrinter>

#include <algorithm>

// Sends the bill to a printer, a preview or a PDF. Each command goes through przedWydrukiem first
// and stops if that refuses, then works inside guarded. CzytajFonty has to run before the print
// data are built, because they take their font from the font window. Printing, duplicate and
// preview share m_drukarka, made on first use; the e-mail's PDF has a printer of its own.
DaneWydruku Tfaktura_f::daneWydruku() const
{
    DaneWydruku d = m_cykl.daneWydruku(formularz());
    ustawCzcionkeWydruku(d, m_font_f->czcionka());
    return d;
}

void Tfaktura_f::SpeedButton20Click()
{
    if (!przedWydrukiem())
        return;
    // The number as the page prints it (from the window), the kind from the
    // current record.
    const Formularz f = formularz();
    if (!wybierzDrukarke(plikWydrukuRachunku(f.numerator, f.rozszerzenie, m_cykl.stan().dokument.isKorekta())))
        return;
    guarded(this, m_dialogs, [this] {
        m_font_f->CzytajFonty(QStringLiteral("font_kelvas.dat"));
        // Zero copies or fewer end the command before a surface is opened on the printer, though
        // its dialog has been shown.
        if (m_cykl.stan().liczba_kopii <= 0)
            return;
        PrinterSurface surface(*m_drukarka);
        drukujRachunek(surface, daneWydruku(), m_cykl.stan().liczba_kopii);
    });
}

void Tfaktura_f::podgladWydruku()
{
    if (!ui->SpeedButton20->isEnabled() || !przedWydrukiem())
        return;
    if (!m_drukarka)
        m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The drawing runs as a callback on the printer it is handed, so it carries its own guarded.
    m_dialogs.previewPrint(this, *m_drukarka, [this](QPrinter &drukarka) {
        guarded(this, m_dialogs, [&] {
            m_font_f->CzytajFonty(QStringLiteral("font_kelvas.dat"));
            PrinterSurface surface(drukarka, true);
            // A preview shows at least one copy: 0 gives 1, while 3 stays 3.
            drukujRachunek(surface, daneWydruku(), std::max(m_cykl.stan().liczba_kopii, 1));
        });
    });
}

void Tfaktura_f::drukujDuplikat()
{
    if (!ui->SpeedButton20->isEnabled() || !przedWydrukiem())
        return;
    const TDokument &d = m_cykl.stan().dokument;
    if (!wybierzDrukarke(plikWydrukuRachunku(d.numerator.text(), d.rozszerzenie.text(), d.isKorekta(), true)))
        return;
    guarded(this, m_dialogs, [this] {
        m_font_f->CzytajFonty(QStringLiteral("font_kelvas.dat"));
        // These data bypass daneWydruku, so the font is set here as well.
        DaneWydruku dane = m_cykl.daneDuplikatu(m_uruchomienie.dzien);
        ustawCzcionkeWydruku(dane, m_font_f->czcionka());
        PrinterSurface surface(*m_drukarka);
        drukujRachunek(surface, dane, 1);
    });
}

void Tfaktura_f::wyslijEmailem()
{
    if (!ui->SpeedButton20->isEnabled() || !przedWydrukiem())
        return;
    guarded(this, m_dialogs, [this] {
        m_font_f->CzytajFonty(QStringLiteral("font_kelvas.dat"));
        const TDokument &d = m_cykl.stan().dokument;
        const QString plik = plikDoWyslania(d);
        {
            // The inner block destroys the surface, then the printer, before the file at this path
            // is handed to the message.
            QPrinter drukarka(QPrinter::HighResolution);
            drukarka.setOutputFormat(QPrinter::PdfFormat);
            drukarka.setOutputFileName(plik);
            PrinterSurface surface(drukarka);
            drukujRachunek(surface, daneWydruku(), 1);
        }
        // A non-empty result is the error text; thrown as a Notice, it ends up in guarded.
        if (const QString blad = otworzWiadomosc(plik, tematRachunku(d), adresNabywcy(d)); !blad.isEmpty())
            throw Notice(blad);
    });
}

bool Tfaktura_f::przedWydrukiem()
{
    bool dalej = false;
    // If the check throws, dalej stays false; the seller's lines are shown again whatever the
    // outcome.
    const bool odczytane = guarded(this, m_dialogs, [&] { dalej = m_cykl.przedWydrukiem(m_uruchomienie.kartoteka); });
    pokazSprzedawce();
    return odczytane && dalej;
}

bool Tfaktura_f::wybierzDrukarke(const QString &plik)
{
    if (!m_drukarka)
        m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Proposed on every call, since the kept printer would still hold the previous bill's file.
    proponujPlik(*m_drukarka, plik);
    return m_dialogs.choosePrinter(this, *m_drukarka);
}
