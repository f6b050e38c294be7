/*
 * Builds one set of print data in which the text fields are stretched to their limits, so a page
 * layout can be tried against its fullest content. The caller chooses the kind of bill, the font
 * size and whether a duplicate date is present; the rest is fixed, so two calls with the same
 * arguments give the same page. The header, the seller's data and both tables are filled in turn,
 * and the finished value is returned.
 */
#pragma once

#include "rachunek/core/wydruk.h"

// A bill whose every printed field is filled to its full length with
// ordinary words and figures, amounts of six digits: the page's worst case.
inline DaneWydruku najdluzszeTeksty(const char *rodzaj, int rozmiar, bool duplikat)
{
    // Repeats t past n characters, cuts at n and trims: "ABCD/" with n = 20 is repeated five times
    // to 25 characters, then cut to 20. The text must not be empty, because its size is the
    // divisor.
    const auto pelne = [](const QString &t, int n) { return t.repeated(n / t.size() + 1).left(n).trimmed(); };
    DaneWydruku d;
    d.kroj = QStringLiteral("Liberation Sans");
    d.rozmiar = rozmiar;
    d.dokument.rodzaj.setText(QString::fromLatin1(rodzaj));
    d.duplikat = duplikat ? QStringLiteral("2026-12-18") : QString();
    d.naglowek.miejscowosc = pelne(QStringLiteral("Międzyrzecz Wielkopolski "), 40);
    d.naglowek.data_wystawienia = QStringLiteral("2026-12-18");
    d.naglowek.numerator = QStringLiteral("1234567890");
    d.naglowek.rozszerzenie = pelne(QStringLiteral("ABCD/"), 20);
    for (QString *o : {&d.naglowek.odbiorca1, &d.naglowek.odbiorca2, &d.naglowek.odbiorca3, &d.naglowek.odbiorca4})
        *o = pelne(QStringLiteral("Spółdzielnia Pracy Wzgórze "), 80);
    d.naglowek.nip_odbiorcy = QStringLiteral("PL 123-456-32-18");
    d.naglowek.forma_zaplaty = QStringLiteral("Przelew");
    d.naglowek.termin_zaplaty = pelne(QStringLiteral("14 dni od otrzymania "), 20);
    d.naglowek.data_uslugi = QStringLiteral("2026-12-18");
    d.naglowek.podpis = pelne(QStringLiteral("Małgorzata Wiśniewska-Żółkiewska "), 40);
    d.napis = pelne(QStringLiteral("oryginał / kopia "), 80);
    d.stopka = pelne(QStringLiteral("Zwolnienie z VAT na podstawie art. 113 ust. 1 "), 80);
    d.dotyczy = pelne(QStringLiteral("1234567890/"), 30);
    for (ShortString<50> *f : {&d.firma.sprzedawca1, &d.firma.sprzedawca2, &d.firma.sprzedawca3, &d.firma.bank})
        f->setText(pelne(QStringLiteral("Zakład Usług Remontowych Żółw "), 50));
    d.firma.nip_sprzedawcy.setText(QStringLiteral("676-101-22-33"));
    d.firma.konto.setText(QStringLiteral("12 3456 7890 1234 5678 9012 3456"));
    // Both tables get the same three lines. The figures agree with each other: 12.50 times 7999.99
    // is 99999.875, printed as 99999.88.
    for (TDokument::Tabela *t : {&d.dokument.tabela, &d.dokument.tabela_k}) {
        for (int r = 0; r < 3; ++r) {
            (*t)[0][r].setText(pelne(QStringLiteral("Naprawa instalacji grzewczej "), 60));
            (*t)[1][r].setText(QStringLiteral("43.22.12.0"));
            (*t)[2][r].setText(QStringLiteral("godz."));
            (*t)[3][r].setText(QStringLiteral("   12.50"));
            (*t)[4][r].setText(QStringLiteral("  7999.99"));
            (*t)[5][r].setText(QStringLiteral(" 99999.88"));
        }
    }
    return d;
}
