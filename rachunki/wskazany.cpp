/*
 * Finds the one bill a command is about, given either by its number or by its position in the
 * register, and reads it. Both ways first yield a position, and a common last step reads the entry
 * there and refuses one that only starts a pad. The caller gets the position together with the
 * content read, so that it can later check that the register still holds the same bill there.
 */
#include "rachunki/wskazany.h"

#include "data/liczebnik.h"
#include "data/notice.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "rachunki/console.h"

#include <QList>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads the whole register instead of stopping at the first match, since a number can occur more
// than once. Starts of pads are passed over, as they are not bills.
qint64 pozycjaNumeru(const QString &plikRejestru, const QString &numer)
{
    QList<qint64> pozycje;
    namingFile(plikRejestru, [&] {
        rejestr::czytajWszystkie(plikRejestru, [&](qint64 pozycja, const TDokument &d) {
            if (!isStartOfPad(d) && numerDokumentu(d).trimmed() == numer.trimmed())
                pozycje << pozycja;
        });
    });
    if (pozycje.isEmpty())
        throw Notice(u"W rejestrze nie ma rachunku nr „"_s + numer + u"”.");
    // No bill is picked among several with the same number; the positions are listed so that the
    // user can repeat the command with one of them.
    if (pozycje.size() > 1) {
        QStringList lista;
        for (const qint64 p : std::as_const(pozycje))
            lista << QString::number(p);
        throw Notice(u"Numer „"_s + numer + u"” ma "
                     + liczebnik(pozycje.size(), u"rachunek"_s, u"rachunki"_s, u"rachunków"_s) + u", na pozycjach "
                     + lista.join(u", ") + u"; podaj pozycję.");
    }
    return pozycje.front();
}

qint64 pozycjaSlowa(const QString &plikRejestru, const QString &slowo)
{
    bool liczba = false;
    const qint64 pozycja = slowo.toLongLong(&liczba);
    // A number such as 12/2026 does not convert and ends up here, hence the hint about --numer.
    if (!liczba || pozycja < 1)
        throw Notice(u"Pozycja rachunku to liczba od 1 (jak w poleceniu lista), nie „" + slowo
                     + u"”; numer rachunku podaje się w opcji --numer.");
    const qint64 wpisy = namingFile(plikRejestru, [&] { return rejestr::liczbaWpisow(plikRejestru); });
    // Positions count from 1, so the last valid one equals the number of entries: with 5 entries,
    // 5 passes and 6 is refused.
    if (pozycja > wpisy)
        throw Notice(u"Rejestr ma " + liczebnik(wpisy, u"pozycję"_s, u"pozycje"_s, u"pozycji"_s) + u"; nie ma pozycji "
                     + slowo + u'.');
    return pozycja;
}

} // namespace

WskazanyRachunek wskazanyRachunek(const Arguments &a, const Katalogi &kat)
{
    const QString plikRejestru = kat.plik(pliki::rejestr);
    WskazanyRachunek w;
    // Without --numer the first word is taken unchecked, so the caller must have made sure there
    // is one, as usun does with requireWords.
    w.pozycja = a.has(u"numer"_s) ? pozycjaNumeru(plikRejestru, a.option(u"numer"_s))
                                  : pozycjaSlowa(plikRejestru, a.words[0]);
    w.dokument = namingFile(plikRejestru, [&] { return rejestr::czytaj(plikRejestru, w.pozycja); });
    // A position typed by the user may point at the start of a pad; pozycjaNumeru has already left
    // those out for numbers.
    if (isStartOfPad(w.dokument))
        throw Notice(u"Pozycja "_s + QString::number(w.pozycja) + u" to początek bloczka, nie rachunek.");
    return w;
}
