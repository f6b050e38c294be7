#pragma once

#include "data/czcionka.h"
#include "data/dokument.h"
#include "data/parametry.h"
#include "rachunek/core/formularz.h"

#include <QString>

// The page operations of a printed bill. Positions and sizes are in print
// units of 1/25 inch from the top-left corner of the printable area; font
// sizes in points.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    virtual void UstawPionowo() = 0;
    virtual void rozpocznijZadanie() = 0; // begins a print job
    virtual void zakonczZadanie() = 0; // ends it
    virtual void UstawStrone() = 0;
    virtual void ustawKolorTekstu(quint32 kolor) = 0; // 0x00BBGGRR
    virtual void Prostokat(int x, int y, int w, int h) = 0;
    // An empty name keeps the typeface.
    virtual void UstawCzcionke(const QString &name, int size) = 0;
    // Text with the top-left corner of its first character cell at x, y.
    void Pisz(int x, int y, const QString &text) { PiszWSkali(x, y, text, 1.0); }
    // The same, drawn at `skala` of the current font's size.
    virtual void PiszWSkali(int x, int y, const QString &text, double skala) = 0;
    // The width of a text and the height of a line (ascent and descent) in
    // the current font, in print units.
    virtual double szerokosc(const QString &text) const = 0;
    virtual double wysokosc() const = 0;
    // 1: bold alone, 0: no style, anything else: no change.
    virtual void Pogrubienie(quint8 b) = 0;
    // A QR code of `tekst` (its bytes as UTF-8) filling the square of side
    // `bok` at x, y, its quiet zone included.
    virtual void KodQr(int x, int y, int bok, const QString &tekst) = 0;
};

// Device pixels per print unit at a resolution, halves to the even neighbour.
int pikseleNaJednostke(int dpi);
// The font height in pixels for a size in points (negative: character height).
int wysokoscCzcionki(int points, int dpi);

// What a printed bill shows: the header as the window has it (or as a stored
// record has it, printed with no window), the table, amounts and kind from the
// stored record.
struct DaneWydruku
{
    Formularz naglowek; // its grid is not printed
    QString napis; // caption of Label13
    QString stopka; // caption of Label14
    QString dotyczy; // caption of Label24
    TFirma firma{};
    TDokument dokument{};
    QString kroj; // typeface of the font settings
    int rozmiar = 0; // base size in points
    quint32 kolor = 0;
    // The day a duplicate is issued ("2026-12-16"): the page then says
    // "DUPLIKAT" and that day. Empty for the bill itself.
    QString duplikat;
};

// The one builder of print data, for the window and for a stored bill alike.
DaneWydruku daneWydruku(Formularz naglowek, const QString &napis, const QString &stopka, const QString &dotyczy,
                        const TFirma &firma, const TDokument &dokument);
// A stored bill with no window around it: the header from the record, the
// captions from the bill parameters as the window would show them.
DaneWydruku daneZapisanego(const TDokument &dokument, const TRachunekParam &parametry, const TFirma &firma);

// The typeface, base size and colour of a font settings record.
void ustawCzcionkeWydruku(DaneWydruku &dane, const TCzcionka &czcionka);

// Where the page draws, in print units: from the table's left edge to its
// right one, from the top of a duplicate's mark to the foot of the credit line.
inline constexpr int stronaLewa = 10, stronaPrawa = 200, stronaGora = 1, stronaDol = 264;

// The whole print run: `kopie` jobs of one portrait page each.
void drukujRachunek(PrintSurface &surface, const DaneWydruku &dane, int kopie);
// One page.
void rysujStrone(PrintSurface &surface, const DaneWydruku &dane);

// The payment QR code of a bill paid by transfer, in the form Polish banks'
// applications read (fields separated by "|": the seller's NIP, "PL", the
// 26-digit account, the amount in grosze as six digits, the recipient's name
// up to 20 characters, the title up to 32, three reserved fields); empty when
// the seller has no such account or there is nothing to pay. An amount
// beyond the field's six digits (above 9 999,99 PLN) leaves the field empty,
// for the payer to type.
QString kodPlatnosci(const TFirma &firma, double kwota, const QString &tytul);

// The file a bill is printed into when printed to a file: "Rachunek_12_2026.pdf"
// ("Korekta_…" for a correcting bill, "…_duplikat.pdf" for a duplicate) in
// the user's documents folder, with characters a file name cannot hold as "_".
QString plikWydrukuRachunku(const QString &numerator, const QString &rozszerzenie, bool korekta, bool duplikat = false);
