#pragma once

#include <QString>

class QLineEdit;

// Shows an edit whose text cannot be stored as typed: red, with `powod` (the
// reason) as its tooltip; as any other edit when `powod` is empty. Returns
// `powod`.
QString oznaczPole(QLineEdit *edit, const QString &powod);

// The same, while the person types, for a text that does not fit its record
// field of `pojemnosc` characters (see powodNiedopasowania).
QString pokazDopasowanie(QLineEdit *edit, int pojemnosc);
