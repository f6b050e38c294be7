/*
 * Decides for one record at a time whether a list shows it. With `niezaplacone` set, przygotuj
 * must run before pokazuje, which looks positions up in the set it fills.
 */
#include "rachunek/core/filtr_rachunkow.h"

#include "rachunek/core/stan_zaplat.h"

void FiltrRachunkow::przygotuj(const QString &rejestr)
{
    if (!niezaplacone)
        return;
    for (const StanRachunku &r : stanZaplat(rejestr).rachunki) {
        if (r.pozostalo() > 0)
            m_niezaplacone.insert(r.pozycja);
    }
}

bool FiltrRachunkow::pokazuje(qint64 pozycja, const TDokument &d) const
{
    if (wszystkie())
        return true;
    if (isStartOfPad(d))
        return false;
    if (!rodzaj.isEmpty() && d.rodzaj.text().trimmed() != rodzaj)
        return false;
    if (niezaplacone && !m_niezaplacone.contains(pozycja))
        return false;
    // One valid bound is enough to hide a bill whose date cannot be read.
    if (od.isValid() || doDnia.isValid()) {
        const QDate data = QDate::fromString(d.data_wystawienia.text().trimmed(), Qt::ISODate);
        if (!data.isValid() || (od.isValid() && data < od) || (doDnia.isValid() && data > doDnia))
            return false;
    }
    return klient.isEmpty() || d.odbiorca1.text().contains(klient, Qt::CaseInsensitive);
}
