#pragma once

#include "data/dokument.h"
#include "data/numery_rejestru.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// A new calendar year for an extension that names an earlier one than
// `dzisiaj`'s: "2027" for "2026", "K/2027" for the "K/2026" of correcting
// bills. Empty for any other extension, which stays as it is.
QString rozszerzenieNowegoRoku(const QString &rozszerzenie, bool korekta, const QDate &dzisiaj);

// A number stored more than once for the same kind and extension.
struct PowtorzonyNumer
{
    bool korekta = false;
    QString numer; // as shown: "6/2026"
    std::vector<qint64> pozycje;
};

// What the whole register holds, for a check: every number stored twice or
// more, and the highest number of each kind and extension.
struct PrzegladNumerow
{
    std::vector<PowtorzonyNumer> powtorzone;
    QHash<QString, qint64> najwyzsze; // by kluczRodzaju

    qint64 najwyzszy(bool korekta, const QString &rozszerzenie) const
    {
        return najwyzsze.value(kluczRodzaju(korekta, rozszerzenie));
    }
};

// `czytaj` calls its argument for every record with its position.
PrzegladNumerow
przejrzyjNumery(const std::function<void(const std::function<void(qint64, const TDokument &)> &)> &czytaj);
