/*
 * Turns command arguments into the start folder and the data root, and resolves file names against
 * one or the other. katalogi() must settle `start` first, since the data root is read from there
 * and, when relative, counted from it.
 */
#include "rachunki/katalogi.h"

#include "data/data_path.h"
#include "data/katalog_danych.h"
#include "data/pliki.h"
#include "rachunki/console.h"

#include <QDir>
#include <QFileInfo>

QString Katalogi::plik(const QString &tekst) const
{
    return dataPath(dane, tekst);
}

QString Katalogi::wStarcie(const QString &tekst) const
{
    return dataPath(start, tekst);
}

QString Katalogi::lista(const QString &nazwa) const
{
    // Only a slash makes `nazwa` a path: "./ceny" is taken from the current folder, "ceny" from
    // the list folder below `start`.
    if (nazwa.contains(u'/'))
        return QDir::current().absoluteFilePath(nazwa);
    return wStarcie(u"\\" + pliki::folder_list + u"\\" + nazwa);
}

Katalogi katalogi(const Arguments &a)
{
    Katalogi k;
    k.start = QDir::cleanPath(QDir::current().absoluteFilePath(
        a.has(QStringLiteral("katalog")) ? a.option(QStringLiteral("katalog")) : QStringLiteral(".")));
    if (!QFileInfo(k.start).isDir())
        throw Notice(u"Nie ma katalogu " + QDir::toNativeSeparators(k.start) + u'.');
    const QString wskaznik = k.wStarcie(pliki::siec);
    // A relative data root is taken from the start folder, where the programs run.
    k.dane = QDir::cleanPath(
        QDir(k.start).absoluteFilePath(namingFile(wskaznik, [&] { return OdczytajKatalogDanych(k.start); })));
    return k;
}
