#pragma once

#include <QString>

// n (at least 1) in Polish words followed by the currency word, e.g.
// Slownie(25, "złotych") is "dwadzieścia pięć złotych".
QString Slownie(qint32 n, const QString &word);

struct KwotaSlowami
{
    QString zlote; // empty when the whole part is 0 or negative
    QString grosze; // empty when the grosze are 0 or negative
};

// An amount in PLN spelt for a bill: the złote and the grosze.
KwotaSlowami KwotaSlownie(double amount);
