#include "gui/pole_edycji.h"

#include "data/pole_tekstowe.h"

#include <QLineEdit>

namespace {

QString oznacz(QLineEdit *edit, const QString &powod)
{
    edit->setStyleSheet(powod.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #ffd8d8; }"));
    edit->setToolTip(powod);
    return powod;
}

} // namespace

QString pokazDopasowanie(QLineEdit *edit, int pojemnosc)
{
    const QString strata = strataPola(edit->text(), pojemnosc);
    return oznacz(edit, strata.isEmpty() ? QString() : QStringLiteral("Tekst się nie mieści: ") + strata + u'.');
}

QString pokazLiczbe(QLineEdit *edit, bool jestLiczba)
{
    return oznacz(edit, jestLiczba ? QString() : QStringLiteral("To nie jest liczba."));
}
