#pragma once

#include "data/czcionka.h"
#include "data/parametry.h"
#include "rachunek/core/stan_zaplat.h"
#include "rachunek/core/wydruk.h"

#include <QDate>
#include <QStringList>

#include <vector>

// A reminder to pay ("Wezwanie do zapłaty"): one buyer's bills past their
// term on a day, what is left to pay of each and how many days late, the
// sum, and the seller's account to pay into.
struct DaneWezwania
{
    TFirma firma{};
    QString miejscowosc; // where it is written, as the bill parameters say
    QString podpis;
    QStringList nabywca; // the buyer's lines, as the latest of the bills has them
    QDate naDzien;
    std::vector<StanRachunku> rachunki; // past their term, not paid in full
    QString kroj; // typeface and base size of the font settings
    int rozmiar = 0;

    qint64 razem() const;
};

// Of the payments state, the bills past their term on `naDzien` of the one
// buyer whose first line holds `klient` (whatever the case). Throws Notice
// when no bill of such a buyer is late, or the text names several buyers
// (it names them).
std::vector<StanRachunku> zaleglosciNabywcy(const StanZaplat &stan, const QString &klient, const QDate &naDzien);

// The reminder to the one buyer whose first line holds `klient` (whatever
// the case; exactly that line, trimmed, with `dokladnie`), from the register
// `rejestr`, the seller's file `plikFirmy` and the bill parameters
// `plikParametrow`, with the font of `czcionka`; `ostatni` gets the buyer's
// latest bill late (its lines head the reminder, its e-mail address is the
// one to send to). Throws Notice as zaleglosciNabywcy, and IoError or Notice
// where a file cannot be read.
DaneWezwania daneWezwania(const QString &rejestr, const QString &plikFirmy, const QString &plikParametrow,
                          const TCzcionka &czcionka, const QString &klient, bool dokladnie, const QDate &naDzien,
                          TDokument &ostatni);

// The reminder as one portrait page: at most `najwiecejWierszy` bills
// listed, the rest counted in one line.
inline constexpr int najwiecejWierszy = 24;
void drukujWezwanie(PrintSurface &surface, const DaneWezwania &dane);
