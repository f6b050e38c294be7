/*
 * Runs the daily backup from choosing the folder to clearing out old archives. It ends early, with
 * success, when another program is at work or today's archive exists. Otherwise zapiszKopie makes
 * the archive, and its description, the clearing of the noted error and the removal of old
 * archives follow in that order.
 */
#include "rachunki/kopia_codzienna.h"

#include "data/io_error.h"
#include "data/kopie_codzienne.h"
#include "data/liczebnik.h"
#include "data/notice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

int kopiaCodzienna(const Katalogi &kat, const QString &cel, Console &k)
{
    if (!cel.isEmpty()) {
        if (!QDir().mkpath(cel))
            throw Notice(u"Nie udało się utworzyć katalogu "_s + QDir::toNativeSeparators(cel) + u" na kopie.");
        kopie::wybierzKatalog(QFileInfo(cel).absoluteFilePath());
        k.out << "Codzienne kopie zapasowe będą zapisywane w " << QDir::toNativeSeparators(cel) << '.' << Qt::endl;
    }
    // Asked after the choice above, so a folder given in `cel` already counts for this run.
    const QString folder = kopie::katalog(kat.dane);
    if (!QDir().mkpath(folder))
        throw Notice(u"Nie udało się utworzyć katalogu "_s + QDir::toNativeSeparators(folder) + u" na kopie.");
    // Held until the function returns, so it covers the check for today's archive, the copying and
    // the removal of old ones.
    const kopie::Trwa trwa(folder);
    if (!trwa.mam()) {
        k.out << "Kopię katalogu danych robi właśnie inny program." << Qt::endl;
        return 0;
    }
    // Checked only once `trwa` is held: before that, another program could finish today's archive
    // between the check and the copy, and a second one would be made.
    if (kopie::dzisiejszaJest(folder)) {
        k.out << "Dzisiejsza kopia zapasowa już jest: " << QDir::toNativeSeparators(kopie::archiwa(folder).front().plik)
              << Qt::endl;
        return 0;
    }
    // Notes the failure for the data folder and returns the Notice for the caller to throw. Only
    // errors of zapiszKopie come this way; a folder that cannot be created is thrown above without
    // a note.
    const auto nieudana = [&](const QString &powod) {
        kopie::zanotujBlad(kat.dane, u"Nie udało się zrobić codziennej kopii zapasowej katalogu danych "_s
                                         + QDir::toNativeSeparators(kat.dane) + u" ("
                                         + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm"_s) + u"): " + powod
                                         + u" Sprawdź, czy na dysku jest miejsce i czy katalog danych jest dostępny; "
                                           u"kopię można też zrobić poleceniem: rachunki --katalog "
                                         + QDir::toNativeSeparators(kat.start) + u" kopia KATALOG");
        return Notice(u"Nie udało się zrobić codziennej kopii zapasowej: "_s + powod);
    };
    QString archiwum;
    qint64 rachunki = 0;
    try {
        archiwum = zapiszKopie(kat, folder, nullptr, &rachunki);
    } catch (const Notice &e) {
        throw nieudana(e.text());
    } catch (const IoError &e) {
        throw nieudana(describeFileError(e));
    }
    kopie::zapiszOpis(archiwum, rachunki);
    kopie::usunBlad(kat.dane);
    qint64 usuniete = 0;
    // Old archives go only after the new one is complete, so a failed backup costs none of them.
    // The count takes in just those usun() reports as removed.
    for (const kopie::Archiwum &a : kopie::doUsuniecia(kopie::archiwa(folder)))
        usuniete += kopie::usun(a) ? 1 : 0;
    k.out << "Zapisano codzienną kopię zapasową (odczytana i sprawdzona): " << QDir::toNativeSeparators(archiwum)
          << "; usunięto " << liczebnik(usuniete, u"starszą"_s, u"starsze"_s, u"starszych"_s) << '.' << Qt::endl;
    return 0;
}
