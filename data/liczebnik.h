#pragma once

#include <QString>

// "1 problem", "3 problemy", "5 problemów": a count with the Polish noun form it takes.
inline QString liczebnik(qint64 n, const QString &jeden, const QString &kilka, const QString &wiele)
{
    const qint64 reszta10 = n % 10, reszta100 = n % 100;
    const QString &forma =
        n == 1 ? jeden : (reszta10 >= 2 && reszta10 <= 4 && (reszta100 < 12 || reszta100 > 14) ? kilka : wiele);
    return QString::number(n) + u' ' + forma;
}
