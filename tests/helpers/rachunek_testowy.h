#pragma once

#include "data/dokument.h"
#include "data/rejestr.h"

#include <QByteArray>
#include <QStringList>

// A bill made from its number alone, as the test helpers write them, so that a
// record mixed from two writes or torn shows.
inline TDokument rachunekZNumeru(const QString &numer)
{
    TDokument d{};
    d.numerator.setText(numer);
    d.odbiorca1.setText(QStringLiteral("Klient ") + numer);
    d.podpis.setText(QStringLiteral("Podpis ") + numer);
    d.tabela[0][0].setText(QStringLiteral("Usługa ") + numer);
    d.rodzaj.setText(QStringLiteral("F"));
    return d;
}

inline bool zgodnyZNumerem(const TDokument &d)
{
    const QString n = d.numerator.text();
    return d.odbiorca1.text() == u"Klient " + n && d.podpis.text() == u"Podpis " + n
        && d.tabela[0][0].text() == u"Usługa " + n && d.rodzaj.text() == u"F";
}

inline QByteArray bytesOf(const TDokument &d)
{
    return QByteArray(reinterpret_cast<const char *>(&d), sizeof d);
}

// A stored bill as another workstation might have written it.
inline TDokument bill(const QString &numerator, const QString &rozszerzenie, const QString &odbiorca,
                      const char *rodzaj = "F")
{
    TDokument d{};
    d.numerator.setText(numerator);
    d.rozszerzenie.setText(rozszerzenie);
    d.odbiorca1.setText(odbiorca);
    d.data_wystawienia.setText(QStringLiteral("2009-03-05"));
    d.rodzaj.setText(QString::fromLatin1(rodzaj));
    return d;
}

// An ordinary bill of one line, "Lekcja" once for `kwota` ("100.00"), paid by
// `forma` by `termin`.
inline TDokument rachunekJednejUslugi(const QString &numer, const QString &rozszerzenie, const QString &wystawiony,
                                      const QString &nabywca, const QString &kwota, const QString &forma,
                                      const QString &termin)
{
    TDokument d = bill(numer, rozszerzenie, nabywca);
    d.data_wystawienia.setText(wystawiony);
    d.forma_zaplaty.setText(forma);
    d.termin_zaplaty.setText(termin);
    d.tabela[kolumna::nazwa][0].setText(QStringLiteral("Lekcja"));
    d.tabela[kolumna::ilosc][0].setText(QStringLiteral("1.00"));
    d.tabela[kolumna::brutto][0].setText(kwota);
    d.tabela[kolumna::razem][0].setText(kwota);
    return d;
}

// A bill with its number alone.
inline TDokument rachunekNr(const QString &numerator)
{
    TDokument d{};
    d.numerator.setText(numerator);
    d.rodzaj.setText(QStringLiteral("F"));
    return d;
}

// The running numbers of the register's records, in file order.
inline QStringList numeryRejestru(const QString &rejestr)
{
    QStringList numery;
    rejestr::czytajWszystkie(rejestr, [&](qint64, const TDokument &d) { numery << d.numerator.text(); });
    return numery;
}
