/*
 * Turns the folder a program starts in into the folder its data lie in, by way of a small pointer
 * record. One path first creates a missing pointer, the other never writes; both read the record
 * over a prepared one and let the same function choose the folder by its mode.
 */
#include "data/katalog_danych.h"

#include "data/data_path.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/siec.h"

namespace {

QString pointerFile(const QString &startFolder)
{
    return dataPath(startFolder, pliki::siec);
}

} // namespace

QString katalogWskazany(const TSiec &siec, const QString &startFolder)
{
    switch (siec.tryb) {
    case TSiec::Lokalna:
        return siec.sciezka_lokalna.text();
    case TSiec::Sieciowa:
        return siec.sciezka_sieciowa.text();
    default:
        return startFolder;
    }
}

void wskazNa(TSiec &siec, const QString &folder)
{
    const bool fits = folder.size() <= siec.sciezka_lokalna.capacity && fitsWindows1250(folder);
    // With mode 0 the choice falls to the default branch of katalogWskazany, so the text stored
    // below is not used.
    siec.tryb = fits ? TSiec::Lokalna : 0;
    siec.sciezka_lokalna.setText(folder);
}

QString UstalKatalogDanych(const QString &startFolder)
{
    const QString pointer = pointerFile(startFolder);

    TSiec siec{};
    wskazNa(siec, startFolder);
    // Not made in a folder this user may only read: read as it would be.
    if (!UtworzJesliBrak(pointer, siec) && !fileExists(pointer))
        return startFolder;

    // Replaces the prepared values with the stored ones, so a pointer that was there already wins
    // over the start folder.
    readRecordFile(pointer, siec);
    return katalogWskazany(siec, startFolder);
}

QString OdczytajKatalogDanych(const QString &startFolder)
{
    const QString pointer = pointerFile(startFolder);
    if (!fileExists(pointer))
        return startFolder;
    TSiec siec{};
    readRecordFile(pointer, siec);
    return katalogWskazany(siec, startFolder);
}
