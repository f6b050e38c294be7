#include "rachunek/core/formularz.h"

void Formularz::ustawTabele(const TDokument::Tabela &komorki)
{
    for (int c = 0; c < TDokument::kolumny; ++c) {
        for (int r = 0; r < TDokument::wiersze; ++r)
            tabela[c][r] = komorki[c][r].text();
    }
}

void Formularz::zapiszTabele(TDokument::Tabela &komorki) const
{
    for (int c = 0; c < TDokument::kolumny; ++c) {
        for (int r = 0; r < TDokument::wiersze; ++r)
            komorki[c][r].setText(tabela[c][r]);
    }
}

void formularzDoDokumentu(const Formularz &f, const QString &dotyczy, bool korekta, TDokument &d)
{
    d.miejscowosc.setText(f.miejscowosc);
    d.data_wystawienia.setText(f.data_wystawienia);
    d.numerator.setText(f.numerator);
    d.rozszerzenie.setText(f.rozszerzenie);
    d.odbiorca1.setText(f.odbiorca1);
    d.odbiorca2.setText(f.odbiorca2);
    d.odbiorca3.setText(f.odbiorca3);
    d.odbiorca4.setText(f.odbiorca4);
    d.nip_odbiorcy.setText(f.nip_odbiorcy);
    d.podpis.setText(f.podpis);
    d.forma_zaplaty.setText(f.forma_zaplaty);
    d.data_uslugi.setText(f.data_uslugi);
    d.termin_zaplaty.setText(f.termin_zaplaty);
    d.dotyczy.setText(dotyczy);
    d.rodzaj.setText(korekta ? QStringLiteral("K") : QStringLiteral("F"));
    f.zapiszTabele(korekta ? d.tabela_k : d.tabela);
}

Formularz formularzZapisanego(const TDokument &d)
{
    Formularz f;
    f.miejscowosc = d.miejscowosc.text();
    f.data_wystawienia = d.data_wystawienia.text();
    f.numerator = d.numerator.text();
    f.rozszerzenie = d.rozszerzenie.text();
    f.odbiorca1 = d.odbiorca1.text();
    f.odbiorca2 = d.odbiorca2.text();
    f.odbiorca3 = d.odbiorca3.text();
    f.odbiorca4 = d.odbiorca4.text();
    f.nip_odbiorcy = d.nip_odbiorcy.text();
    f.podpis = d.podpis.text();
    f.forma_zaplaty = d.forma_zaplaty.text();
    f.data_uslugi = d.data_uslugi.text();
    f.termin_zaplaty = d.termin_zaplaty.text();
    f.ustawTabele(d.isKorekta() ? d.tabela_k : d.tabela);
    return f;
}

void wpiszNabywce(Formularz &f, const TKlienci &k, int slot)
{
    f.odbiorca1 = k.odbiorca1[slot].text();
    f.odbiorca2 = k.odbiorca2[slot].text();
    f.odbiorca3 = k.odbiorca3[slot].text();
    f.odbiorca4 = k.odbiorca4[slot].text();
    f.nip_odbiorcy = k.nip_odbiorcy[slot].text();
}

QString tekstDaty(const QDate &data)
{
    return QString::number(data.year()).rightJustified(2, u'0') + u'-' + QString::number(data.month()).rightJustified(2, u'0')
        + u'-' + QString::number(data.day()).rightJustified(2, u'0');
}
