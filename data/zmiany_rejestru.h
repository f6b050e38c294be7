#pragma once

#include "data/dokument.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// What the writers of one register tell each other in small files beside it,
// each replaced whole (so that any member of an office may change it,
// whoever made it). Only these programs read them; the suite's modules never
// look at them.
//
// - "dokumenty_r.usuniete": a fingerprint of every record that a delete or a
//   save in place took out of the register on purpose, so that no
//   workstation puts such a bill back from its journal (see Dziennik).
// - "dokumenty_r.kolizje": every write that landed after its writer's lock
//   had been taken over, with the first position it may have touched, so
//   that every workstation checks what it stored from there on.
// - "dokumenty_r.id": a random name this register was given when a change
//   first found it without one; a register made anew where another was
//   (a folder removed and made again, a backup restored) gets another, so
//   that no workstation takes what it stored in the old one for its own.
//   Backups leave it out.
// - "dokumenty_r.przepisywanie": how many copies of a rebuilt register over
//   the register in place (a delete where a new file would not keep the
//   register's rights) were begun and ended: odd while one is under way or
//   was stopped, when the decided register is "dokumenty_r.nowy". A whole
//   read that finds it the same before and after read a register no copy
//   changed; the file's content tells, where its presence or length would
//   come from a network client's cache.
namespace rejestr {

// A file beside the register: its name with `rozszerzenie` ("old") in place
// of its own extension.
QString obok(const QString &rejestr, const char *rozszerzenie);

// The whole of a note beside the register, empty where the file server has
// none, whatever a network client still lists; one that another workstation
// has just replaced may be answered with "I/O error" for a while. Throws
// IoError.
QByteArray przeczytaj(const QString &path);

// 16 bytes that tell one record's content from any other's.
QByteArray odcisk(const TDokument &dokument);

// Notes that `dokument` leaves the register on purpose; `przedZapisem` runs
// before the write (a lock holder's check). Throws IoError.
void zapiszUsuniety(const QString &rejestr, const TDokument &dokument, const std::function<void()> &przedZapisem);
// The fingerprints noted so far. Throws IoError.
QSet<QByteArray> usuniete(const QString &rejestr);

struct Kolizja
{
    qint64 pierwsza = 0; // the first position the late write may have touched
    qint64 ile = 0;
    qint64 czas = 0; // when it was noticed, in ms since 1970 on the writer's clock
    QString stacja; // the host that wrote late
};

// Notes a late write, with no lock held: two late writes noted at the same
// moment may keep one note. Throws IoError.
void zglosKolizje(const QString &rejestr, qint64 pierwsza, qint64 ile);
// The late writes noted so far, oldest first. Throws IoError.
std::vector<Kolizja> kolizje(const QString &rejestr);
// The same for the notes file `notatki` of any data file.
void zanotujKolizje(const QString &notatki, qint64 pierwsza, qint64 ile);
std::vector<Kolizja> notatkiKolizji(const QString &notatki);

// The register's name: empty where it has none yet, unless `nadaj`, when it
// is given one (with the register's lock held). Throws IoError.
QByteArray tozsamosc(const QString &rejestr, bool nadaj);
// Whether a file of this name is such a name, which a backup leaves out.
bool plikTozsamosci(const QString &fileName);

// The count, 0 where there is no file. Throws IoError.
qint64 licznikPrzepisan(const QString &rejestr);
// `przedZapisem` runs before the write (a lock holder's check). Throws IoError.
void ustawLicznikPrzepisan(const QString &rejestr, qint64 wartosc, const std::function<void()> &przedZapisem);

} // namespace rejestr
