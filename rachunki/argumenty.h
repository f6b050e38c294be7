#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The arguments of one command: its positional words and its options.
struct Argumenty
{
    QStringList slowa;
    QHash<QString, QString> opcje; // name without "--" -> value, "" for a switch

    bool ma(const QString &opcja) const { return opcje.contains(opcja); }
    QString opcja(const QString &nazwa) const { return opcje.value(nazwa); }
};

// Splits `argumenty`: "--name value", "--name=value" for the options named in
// `zWartoscia`, "--name" for those in `przelaczniki`, "--" ends the options.
// An option not named, or one without its value, throws Notice.
Argumenty rozbierz(const QStringList &argumenty, const QStringList &zWartoscia, const QStringList &przelaczniki);

// Checks the number of positional words; throws Notice naming the command.
void wymagajSlow(const Argumenty &a, qsizetype ile, const QString &uzycie);
