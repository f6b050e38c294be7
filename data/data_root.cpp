#include "data/data_root.h"

#include "data/data_path.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/siec.h"

namespace {

QString pointerFile(const QString &startFolder)
{
    return dataPath(startFolder, pliki::siec);
}

QString rootOf(const TSiec &siec, const QString &startFolder)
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

} // namespace

QString UstalKatalogDanych(const QString &startFolder)
{
    const QString pointer = pointerFile(startFolder);

    TSiec siec{};
    siec.sciezka_lokalna.setText(startFolder);
    // A start folder the field cannot hold would send both programs to a cut
    // or misspelt folder; such a start folder stays the data root instead.
    const bool fits = startFolder.size() <= siec.sciezka_lokalna.capacity && fitsWindows1250(startFolder);
    siec.tryb = fits ? TSiec::Lokalna : 0;
    UtworzJesliBrak(pointer, siec);

    readRecordFile(pointer, siec);
    return rootOf(siec, startFolder);
}

QString OdczytajKatalogDanych(const QString &startFolder)
{
    const QString pointer = pointerFile(startFolder);
    if (!fileExists(pointer))
        return startFolder;
    TSiec siec{};
    readRecordFile(pointer, siec);
    return rootOf(siec, startFolder);
}
