#pragma once

#include <QString>

class QLineEdit;

// Shows, while the person types, an edit whose text does not fit its record
// field of `pojemnosc` characters (too long, or letters the code page lacks):
// red, with the reason as its tooltip. Returns the reason, or "" when it fits.
QString pokazDopasowanie(QLineEdit *edit, int pojemnosc);

// The same for a text that must be a number as a bill reads it (a price): a
// text that holds something other than a number is shown so.
QString pokazLiczbe(QLineEdit *edit, bool jestLiczba);
