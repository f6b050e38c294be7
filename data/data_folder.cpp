/*
 * Recognises an existing data folder and sets up a new one. Setting up makes the subfolders first,
 * because the parameter, list and font files written afterwards lie at paths below the same root.
 * Each path goes through dataPath, so what is already there under another letter case is found
 * again.
 */
#include "data/data_folder.h"

#include "data/data_path.h"
#include "data/listy.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/pliki.h"

#include <QDir>
#include <QFileInfo>

bool jestFolderemDanych(const QString &folder)
{
    // One of the two is enough, and it must be a folder: a plain file of that name does not count.
    for (const QString &nazwa : {QStringLiteral("Admini"), pliki::folder_list}) {
        if (QFileInfo(dataPath(folder, nazwa)).isDir())
            return true;
    }
    return false;
}

TRachunekParam parametryNowegoFolderu(const NowyFolderDanych &nowy, const QDate &dzisiaj)
{
    const QString rok = QString::number(dzisiaj.year());
    TRachunekParam p{};
    p.miejscowosc.setText(nowy.miejscowosc);
    p.numerator.setText(QStringLiteral("0"));
    // In 2026 this gives "2026" here and "K/2026" in rozszerzenie_k, while both counters start
    // from "0".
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

void zalozFolderDanych(const QString &folder, const NowyFolderDanych &nowy, const QDate &dzisiaj)
{
    // Refused before anything is created. A folder that does not exist yet passes, since mkpath
    // below makes it along with its parents.
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        throw Notice(QDir::toNativeSeparators(folder) + QStringLiteral(" nie jest katalogiem."));
    for (const QString &nazwa : pliki::foldery) {
        // An existing folder of another spelling ("ADMINI") serves as it is.
        const QString sciezka = dataPath(folder, nazwa);
        // mkpath also succeeds for a folder that already exists, so a partly set up data folder
        // can be completed.
        if (!QDir().mkpath(sciezka))
            throw Notice(QStringLiteral("Nie udało się utworzyć katalogu %1.").arg(QDir::toNativeSeparators(sciezka)));
    }
    UtworzJesliBrak(dataPath(folder, pliki::rachunek), parametryNowegoFolderu(nowy, dzisiaj));
    UtworzListeKlientow(dataPath(folder, pliki::nowa_lista_klientow));
    UtworzListeUslug(dataPath(folder, pliki::nowa_lista_uslug));
    UtworzJesliBrak(dataPath(folder, pliki::czcionka), czcionkaNowegoFolderu());
}
