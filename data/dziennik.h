#pragma once

#include "data/dokument.h"

#include <QString>

#include <functional>
#include <vector>

// What this workstation stored in one register and told its user was
// stored: every bill record it appended or saved there, with where and when,
// kept on the workstation's own disk, outside the data folder. A lock on a
// share is a lease: another workstation's write held up past its check can
// land after this one took the lock over and overwrite what it stored. The
// register is checked against the journal under its lock (rejestr::uzgodnij)
// and what is missing is put back.
//
// Journals lie in $XDG_STATE_HOME/rachunek/dzienniki (~/.local/state when
// unset), one file per register, named after the register's path and name. Every
// process of the workstation takes a lock of its own on the file (flock).
class Dziennik
{
public:
    struct Wpis
    {
        qint64 czas = 0; // when stored, in ms since 1970
        qint64 pozycja = 0; // where it was stored, or put back last
        TDokument dokument{};
    };

    // The journal of the register `rejestr` of the name `tozsamosc` (see
    // rejestr::tozsamosc): one made anew at the same path has another.
    Dziennik(const QString &rejestr, const QByteArray &tozsamosc);

    // Notes `ile` records stored from `pierwsza` on. Throws IoError.
    void zapamietaj(qint64 pierwsza, const TDokument *dokumenty, qint64 ile);
    // The entries, oldest first; with `od`, only the last `najwiecej` of
    // those stored since `od`. Throws IoError.
    std::vector<Wpis> wpisy() const;
    std::vector<Wpis> ostatnie(qint64 od, qint64 najwiecej) const;
    // Reads the entries, lets `zmien` change them and writes them back, all
    // under the file's lock. Entries older than a month go. Throws IoError.
    void zmien(const std::function<void(std::vector<Wpis> &)> &zmien);
    // How many notes of late writes (rejestr::kolizje) were looked into.
    qint64 widzianeKolizje() const;
    void ustawWidzianeKolizje(qint64 ile);

    const QString &plik() const { return m_plik; }
    // Where this user's workstation keeps what it noted: $XDG_STATE_HOME/rachunek.
    static QString katalogStanu();
    // A time noted here as the user reads it: "17.12.2026 15:40".
    static QString kiedy(qint64 czas);

private:
    QString m_plik;
};
