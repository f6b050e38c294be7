#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// Backups of a data folder made without asking: the first program started
// on a day starts one in the background ("rachunki kopia --automatyczna"),
// into a folder of this workstation's own disk the office may choose, each
// data folder in a folder of its own there, keeping the last 14 daily ones
// and the last of each of 12 months. A failure is noted there and said once,
// at the next start of a program.
namespace kopie {

struct Archiwum
{
    QString plik;
    QDateTime czas; // from its name
    qint64 rozmiar = 0;
    qint64 rachunki = -1; // bills in its register; -1 where not noted
};

// Where this workstation keeps the daily backups of the data folder `dane`.
QString katalog(const QString &dane);
// The folder chosen for the backups of every data folder (`cel` empty: the
// one on this workstation's own disk the programs choose). Throws Notice.
void wybierzKatalog(const QString &cel);
// The backups in `folder`, the newest first.
std::vector<Archiwum> archiwa(const QString &folder);
// Of `archiwa` (newest first), those not kept: the newest of each of the
// last 14 days with a backup and of each of the last 12 months stay.
std::vector<Archiwum> doUsuniecia(const std::vector<Archiwum> &archiwa);
bool dzisiejszaJest(const QString &folder);
// Notes beside a backup how many bills its register holds.
void zapiszOpis(const QString &archiwum, qint64 rachunki);
// Removes a backup and its note.
bool usun(const Archiwum &archiwum);

// The failure of a daily backup of `dane`, noted for the next start.
void zanotujBlad(const QString &dane, const QString &tekst);
void usunBlad(const QString &dane);

// Held while a daily backup of a folder is made, by one program at a time;
// let go with the object, also when its program is killed.
class Trwa
{
public:
    explicit Trwa(const QString &folder);
    ~Trwa();
    Trwa(const Trwa &) = delete;
    Trwa &operator=(const Trwa &) = delete;
    bool mam() const { return m_mam; }

private:
    int m_fd;
    bool m_mam = false;
};

// At a program's start on the data folder `dane` (reached from `start`):
// starts `program` ("rachunki") in the background to make the day's backup
// where there is none yet and none is being made, and returns the failure
// of the last one not said yet (empty where none). Nothing where
// RACHUNEK_BEZ_KOPII is set (scripts and tests that make many folders) or
// the folder holds no bill data.
QString codziennaWTle(const QString &start, const QString &dane, const QString &program);

} // namespace kopie
