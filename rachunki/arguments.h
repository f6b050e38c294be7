#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

// The arguments of one command: its positional words and its options.
struct Arguments
{
    QStringList words;
    QHash<QString, QString> options; // name without "--" -> value, "" for a switch

    bool has(const QString &name) const { return options.contains(name); }
    QString option(const QString &name) const { return options.value(name); }
};

// Splits `argumenty`: "--name value", "--name=value" for the options named in
// `zWartoscia`, "--name" for those in `przelaczniki`, "--" ends the options;
// "-" and "_" are the same in a name. An option not named (a single-dash
// one too), or one without its value, throws Notice.
Arguments parseArguments(const QStringList &argumenty, const QStringList &zWartoscia, const QStringList &przelaczniki);

// Checks the number of positional words; throws Notice naming the command.
void requireWords(const Arguments &a, qsizetype ile, const QString &uzycie);

// The date an option gives as RRRR-MM-DD, or `domyslna` where it is not
// given; anything else throws Notice.
QDate dateOption(const Arguments &a, const QString &name, const QDate &domyslna);
