/*
 * Sets up a data folder step by step and takes its own steps back if one fails. zalozKatalogDanych
 * makes the folders first, as the files go into them, then each file in turn; its helpers note in
 * `zrobione` what this call really made. A scope guard removes exactly those entries unless it is
 * dismissed at the end, so what was there before stays.
 */
#include "data/nowy_katalog_danych.h"

#include "data/data_path.h"
#include "data/historia_firmy.h"
#include "data/io_error.h"
#include "data/listy.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/pliki.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <functional>

namespace {

// Makes the folders above `sciezka` that are missing, adding each to `zrobione`.
void katalogNaDrodze(const QString &sciezka, QStringList &zrobione)
{
    const QString nad = QFileInfo(sciezka).absolutePath();
    // The recursion ends at a folder that exists or at the root, which is its own parent. For
    // "/a/b/c" with just "/a" there, "/a/b" is made and noted, while "c" is left to the caller.
    if (QFileInfo(nad).isDir() || nad == sciezka)
        return;
    katalogNaDrodze(nad, zrobione);
    if (!QDir().mkdir(nad))
        throw Notice(QStringLiteral("Nie udało się utworzyć katalogu %1.").arg(QDir::toNativeSeparators(nad)));
    zrobione << nad;
}

} // namespace

bool jestKatalogiemDanych(const QString &folder)
{
    for (const QString &nazwa : {QStringLiteral("Admini"), pliki::folder_list}) {
        if (QFileInfo(dataPath(folder, nazwa)).isDir())
            return true;
    }
    return false;
}

TRachunekParam parametryNowegoFolderu(const NowyKatalogDanych &nowy, const QDate &dzisiaj)
{
    const QString rok = QString::number(dzisiaj.year());
    TRachunekParam p{};
    p.miejscowosc.setText(nowy.miejscowosc);
    p.numerator.setText(QStringLiteral("0"));
    p.rozszerzenie.setText(rok);
    p.numerator_k.setText(QStringLiteral("0"));
    p.rozszerzenie_k.setText(QStringLiteral("K/") + rok);
    p.podpis.setText(nowy.podpis);
    p.kopie.setText(QStringLiteral("1"));
    return p;
}

TCzcionka czcionkaNowegoFolderu()
{
    TCzcionka c{}; // black, no style
    c.czcionka.setText(QStringLiteral("Liberation Sans"));
    c.rozmiar = 10;
    return c;
}

void zalozKatalogDanych(const QString &folder, const NowyKatalogDanych &nowy, const QDate &dzisiaj)
{
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        throw Notice(QDir::toNativeSeparators(folder) + QStringLiteral(" nie jest katalogiem."));
    // What this call made, taken away again should a later step fail (a full
    // disk): a folder is either ready or as it was.
    QStringList zrobione;
    // Newest first, so that a folder's contents go before the folder. rmdir refuses a folder that
    // is not empty, so one holding somebody else's file stays.
    auto wycofaj = qScopeGuard([&] {
        for (auto it = zrobione.crbegin(); it != zrobione.crend(); ++it)
            QFileInfo(*it).isDir() ? QDir().rmdir(*it) : QFile::remove(*it);
    });
    const auto katalog = [&](const QString &sciezka) {
        if (QFileInfo(sciezka).isDir())
            return;
        katalogNaDrodze(sciezka, zrobione);
        // mkdir makes a single level, hence the parents first. It also fails when the folder has
        // appeared since the check above, so another's folder is not noted as made here.
        if (!QDir().mkdir(sciezka))
            throw Notice(QStringLiteral("Nie udało się utworzyć katalogu %1.").arg(QDir::toNativeSeparators(sciezka)));
        zrobione << sciezka;
    };
    const auto plik = [&](const QString &sciezka, const std::function<bool()> &utworz) {
        try {
            // False means the file was not made here, and it must stay out of the list, or a
            // rollback would delete it.
            if (utworz())
                zrobione << sciezka;
        } catch (const IoError &e) {
            throw Notice(QStringLiteral("Nie udało się zapisać pliku %1: %2")
                             .arg(QDir::toNativeSeparators(sciezka), e.message()));
        }
    };
    katalog(folder);
    for (const QString &nazwa : pliki::foldery)
        katalog(dataPath(folder, nazwa)); // "ADMINI" serves as it is
    const QString parametry = dataPath(folder, pliki::rachunek);
    plik(parametry, [&] { return UtworzJesliBrak(parametry, parametryNowegoFolderu(nowy, dzisiaj)); });
    const QString firma = dataPath(folder, pliki::firma);
    plik(firma, [&] { return UtworzJesliBrak(firma, nowy.sprzedawca); });
    // The seller data's history begins with the folder.
    const QString historia = historiaFirmy::plik(firma);
    plik(historia, [&] {
        // Asked before the call, since afterwards the file may be there either way and an older
        // history would be taken for a new one.
        const bool byla = fileExists(historia);
        historiaFirmy::uzgodnij(firma, dzisiaj);
        return !byla;
    });
    const QString klienci = dataPath(folder, pliki::nowa_lista_klientow);
    plik(klienci, [&] { return UtworzListeKlientow(klienci); });
    const QString uslugi = dataPath(folder, pliki::nowa_lista_uslug);
    plik(uslugi, [&] { return UtworzListeUslug(uslugi); });
    const QString czcionka = dataPath(folder, pliki::czcionka);
    plik(czcionka, [&] { return UtworzJesliBrak(czcionka, czcionkaNowegoFolderu()); });
    // Must stay the last step: an exception from anything above still needs the rollback.
    wycofaj.dismiss();
}
