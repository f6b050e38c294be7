#include "dokument.h"

TDokument startOfPadRecord(const QDate &dzisiaj)
{
    TDokument record{};
    record.numerator.setText(QStringLiteral("0"));
    record.rozszerzenie.setText(dzisiaj.toString(Qt::ISODate));
    record.odbiorca1.setText(QStringLiteral("Początek bloczka rachunkowego"));
    record.rodzaj.setText(QStringLiteral("F"));
    return record;
}
