/*
 * Settles which data folder to work in, at first without a question: the remembered folder, or the
 * home folder when none is remembered, is returned at once if it holds data. Otherwise, or when a
 * change is requested, a loop shows the dialog and passes the answer to przyjmij, which checks it,
 * asks for consent where needed and creates the data. An empty result from there means another
 * round, and the same WyborKataloguDanych goes back into the dialog, so what was typed is kept. An
 * accepted folder is remembered in the settings before it is returned.
 */
#include "gui/wybor_katalogu_danych.h"

#include "data/io_error.h"
#include "data/notice.h"
#include "gui/user_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString klucz = QStringLiteral("folder_danych");

QString nazwa(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

bool pusty(const QString &folder)
{
    // Hidden and system entries count as content, so a folder with nothing but dot files is not
    // taken for an empty one.
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The folder to work in after the person's answer, or empty to ask again.
QString przyjmij(UserDialogs &dialogs, const WyborKataloguDanych &w, const QDate &dzisiaj)
{
    // Cleaning turns "dane/" into "dane" and "./" into "."; the latter would mean the current
    // folder and is refused like an empty field.
    const QString folder = QDir::cleanPath(w.nowy ? w.folderNowy : w.folderIstniejacy);
    if (folder.isEmpty() || folder == u".")
        return {};
    // Existing data is used as it stands: returning here keeps zalozKatalogDanych from running on
    // it.
    if (w.nowy && jestKatalogiemDanych(folder)) {
        if (!dialogs.ask(nullptr,
                         QStringLiteral("W folderze %1 są już dane programu. Pracować na nich?").arg(nazwa(folder))))
            return {};
        return folder;
    }
    // A folder given as existing is not created when missing, since the path may be mistyped or
    // its drive not connected.
    if (!w.nowy && !QFileInfo(folder).isDir()) {
        dialogs.inform(nullptr, QStringLiteral("Nie ma folderu %1.").arg(nazwa(folder)));
        return {};
    }
    if (!w.nowy && !jestKatalogiemDanych(folder)
        && !dialogs.ask(nullptr,
                        QStringLiteral("W folderze %1 nie ma danych programu (katalogów Admini i Uslugi). "
                                       "Założyć w nim nowy folder danych?")
                            .arg(nazwa(folder))))
        return {};
    if (w.nowy && QFileInfo(folder).isDir() && !pusty(folder)
        && !dialogs.ask(nullptr,
                        QStringLiteral("Folder %1 nie jest pusty. Założyć w nim folder danych "
                                       "(jego pliki zostaną, jak są)?")
                            .arg(nazwa(folder))))
        return {};
    // Reached without data by a new folder, or by an existing one whose owner agreed to have data
    // created in it.
    if (!jestKatalogiemDanych(folder)) {
        try {
            // Either failure is shown and gives an empty result, so the person can choose another
            // folder instead of the program ending.
            zalozKatalogDanych(folder, w.dane, dzisiaj);
        } catch (const Notice &n) {
            dialogs.showError(nullptr, n.text());
            return {};
        } catch (const IoError &e) {
            dialogs.showError(
                nullptr, QStringLiteral("Nie udało się założyć folderu danych %1: %2").arg(nazwa(folder), e.message()));
            return {};
        }
    }
    return folder;
}

} // namespace

QString katalogDanychZMenu(UserDialogs &dialogs, QSettings &settings, const QString &domowy, const QDate &dzisiaj,
                           bool zmien)
{
    const QString zapamietany = settings.value(klucz).toString();
    if (!zmien && !zapamietany.isEmpty() && jestKatalogiemDanych(zapamietany))
        return zapamietany;
    // Data kept in the home folder itself, as a start from there made it.
    if (!zmien && zapamietany.isEmpty() && jestKatalogiemDanych(domowy))
        return domowy;

    WyborKataloguDanych w;
    w.folderNowy = QDir(domowy).filePath(QStringLiteral("Rachunki"));
    w.folderIstniejacy = zapamietany;
    if (!zmien && !zapamietany.isEmpty()) {
        w.nowy = false;
        w.powod = QStringLiteral("Folder danych %1 jest niedostępny (może to niepodłączony folder sieciowy). "
                                 "Podłącz go i wybierz ponownie albo wskaż inny.")
                      .arg(nazwa(zapamietany));
    }
    for (;;) {
        if (!dialogs.chooseDataFolder(nullptr, w))
            return {};
        const QString folder = przyjmij(dialogs, w, dzisiaj);
        if (folder.isEmpty())
            continue;
        // An absolute path still points to the same folder when the next start has another current
        // folder.
        const QString pelny = QFileInfo(folder).absoluteFilePath();
        settings.setValue(klucz, pelny);
        // Writes the settings now, so that status() below tells whether this choice was stored. A
        // failure is just reported; the folder is used for this run all the same.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            dialogs.inform(nullptr,
                           QStringLiteral("Nie udało się zapamiętać wyboru folderu danych; "
                                          "przy następnym uruchomieniu program zapyta ponownie."));
        return pelny;
    }
}
