#include "data/dokument.h"

namespace {

const QString poczatekBloczka = QStringLiteral("Początek bloczka rachunkowego");

} // namespace

TDokument startOfPadRecord(const QDate &dzisiaj)
{
    TDokument record{};
    record.numerator.setText(QStringLiteral("0"));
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
