/*
 * Makes and recognises the record that opens a pad of bills, forms bill numbers, and reads dates
 * straight from a record's bytes without building a QString.
 */
#include "data/dokument.h"

namespace {

const QString poczatekBloczka = QStringLiteral("Początek bloczka rachunkowego");

} // namespace

TDokument startOfPadRecord(const QDate &dzisiaj)
{
    TDokument record{};
    record.numerator.setText(QStringLiteral("0"));
    // The day goes into the extension, and data_wystawienia stays empty because isStartOfPad
    // requires that.
    record.rozszerzenie.setText(dzisiaj.toString(Qt::ISODate));
    record.odbiorca1.setText(poczatekBloczka);
    record.rodzaj.setText(QStringLiteral("F"));
    return record;
}

bool isStartOfPad(const TDokument &dokument)
{
    return dokument.numerator.text() == u"0" && dokument.data_wystawienia.isEmpty()
        && dokument.odbiorca1.text() == poczatekBloczka;
}

QString numerDokumentu(const TDokument &dokument)
{
    return dokument.numerator.text() + u'/' + dokument.rozszerzenie.text();
}

QByteArrayView bajtyBezOdstepow(const char *bajty, int dlugosc)
{
    // \xA0 is the no-break space in Windows-1250.
    const auto bialy = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0'; };
    int od = 0;
    while (od < dlugosc && bialy(bajty[od]))
        ++od;
    // Stopping at `od` makes a field of blanks alone an empty view.
    while (dlugosc > od && bialy(bajty[dlugosc - 1]))
        --dlugosc;
    return QByteArrayView(bajty + od, dlugosc - od);
}

QDate dataZRekordu(const char *bajty, int dlugosc)
{
    const QByteArrayView t = bajtyBezOdstepow(bajty, dlugosc);
    const auto cyfry = [&](int od, int ile) {
        int n = 0;
        for (int i = od; i < od + ile; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            n = n * 10 + (t[i] - '0');
        }
        return n;
    };
    // The length is tested first, so the fixed positions read here and below exist. "2026-12-17"
    // has its dashes at 4 and 7, and its parts start at 0, 5 and 8.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return {};
    return QDate(cyfry(0, 4), cyfry(5, 2), cyfry(8, 2));
}
