/*
 * Marks a line edit by style sheet and tooltip, and clears both again when the reason is empty, so
 * one call serves either state.
 */
#include "gui/pole_edycji.h"

#include "data/pole_tekstowe.h"

#include <QLineEdit>

QString oznaczPole(QLineEdit *edit, const QString &powod)
{
    edit->setStyleSheet(powod.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #ffd8d8; }"));
    edit->setToolTip(powod);
    return powod;
}

QString pokazDopasowanie(QLineEdit *edit, int pojemnosc)
{
    return oznaczPole(edit, powodNiedopasowania(edit->text(), pojemnosc));
}
