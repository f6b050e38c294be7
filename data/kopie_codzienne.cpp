/*
 * Finds, lists, thins out and starts the daily backups of a data folder. At a program's start
 * codziennaWTle picks up the last failure note, looks for today's archive and a running backup,
 * and only then launches a detached process. Archives are known by the time in their names, with
 * the bill count and the failure text in small files beside them. Thinning out and the check for
 * today both rely on the newest-first order that archiwa gives.
 */
#include "data/kopie_codzienne.h"

#include "data/data_path.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/pliki.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QSettings ustawienia()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"rachunek"_s, u"kopie"_s);
}

QString opisKopii(const QString &archiwum)
{
    return archiwum + u".opis"_s;
}

QString notatkaBledu(const QString &dane)
{
    return QDir(kopie::katalog(dane)).filePath(u"ostatni-blad.txt"_s);
}

} // namespace

namespace kopie {

QString katalog(const QString &dane)
{
    const QString wybrany = ustawienia().value(u"katalog"_s).toString();
    const QString glowny = wybrany.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/rachunek/kopie"_s
        : wybrany;
    // The canonical path gives one backup folder however the data folder is reached, through links
    // too; the absolute path serves where it cannot be resolved. The hash of the whole path keeps
    // apart folders of the same name, such as two called "dane".
    const QString kanoniczna = QFileInfo(dane).canonicalFilePath();
    const QString sciezka = kanoniczna.isEmpty() ? QFileInfo(dane).absoluteFilePath() : kanoniczna;
    QString nazwa = QFileInfo(sciezka).fileName();
    nazwa.replace(QRegularExpression(u"[^\\w.-]"_s), u"_"_s);
    return QDir(glowny).filePath(
        nazwa + u'-'
        + QString::fromLatin1(QCryptographicHash::hash(sciezka.toUtf8(), QCryptographicHash::Sha256).toHex().left(8)));
}

void wybierzKatalog(const QString &cel)
{
    QSettings s = ustawienia();
    if (cel.isEmpty())
        s.remove(u"katalog"_s);
    else
        s.setValue(u"katalog"_s, cel);
    // Writes the setting out now, so that a failure shows in the status checked next.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw Notice(u"Nie udało się zapisać ustawienia w "_s + QDir::toNativeSeparators(s.fileName()) + u'.');
}

std::vector<Archiwum> archiwa(const QString &folder)
{
    static const QRegularExpression nazwa(u"^kopia-rachunki-(\\d{4}-\\d{2}-\\d{2}-\\d{6})\\.tar\\.gz$"_s);
    std::vector<Archiwum> wynik;
    for (const QFileInfo &info : QDir(folder).entryInfoList({u"kopia-rachunki-*.tar.gz"_s}, QDir::Files)) {
        const QRegularExpressionMatch m = nazwa.match(info.fileName());
        const QDateTime czas = QDateTime::fromString(m.captured(1), u"yyyy-MM-dd-HHmmss"_s);
        // The pattern checks digits only: a name with month 13 matches it but gives no valid time,
        // and is passed over.
        if (!m.hasMatch() || !czas.isValid())
            continue;
        Archiwum a{info.filePath(), czas, info.size()};
        QFile opis(opisKopii(a.plik));
        if (opis.open(QIODevice::ReadOnly)) {
            const QByteArray tresc = opis.readAll().trimmed();
            bool liczba = false;
            const qint64 n = tresc.startsWith("rachunki=") ? tresc.mid(9).toLongLong(&liczba) : 0;
            if (liczba)
                a.rachunki = n;
        }
        wynik.push_back(a);
    }
    std::sort(wynik.begin(), wynik.end(), [](const Archiwum &a, const Archiwum &b) { return a.czas > b.czas; });
    return wynik;
}

std::vector<Archiwum> doUsuniecia(const std::vector<Archiwum> &archiwa)
{
    // Needs the newest first, as the first archive seen takes its day and its month. Of two from
    // 10 May, 18:00 stays and 09:00 finds both taken, so it is listed for removal. Days without a
    // backup use up none of the 14 places.
    QSet<QDate> dni;
    QSet<int> miesiace;
    std::vector<Archiwum> wynik;
    for (const Archiwum &a : archiwa) {
        const QDate dzien = a.czas.date();
        // Numbers months across years: December 2023 is 24288, January 2024 is 24289.
        const int miesiac = dzien.year() * 12 + dzien.month();
        bool zostaje = false;
        if (!dni.contains(dzien) && dni.size() < 14) {
            dni.insert(dzien);
            zostaje = true;
        }
        if (!miesiace.contains(miesiac) && miesiace.size() < 12) {
            miesiace.insert(miesiac);
            zostaje = true;
        }
        if (!zostaje)
            wynik.push_back(a);
    }
    return wynik;
}

bool dzisiejszaJest(const QString &folder)
{
    const std::vector<Archiwum> a = archiwa(folder);
    return !a.empty() && a.front().czas.date() == QDate::currentDate();
}

void zapiszOpis(const QString &archiwum, qint64 rachunki)
{
    QSaveFile f(opisKopii(archiwum));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("rachunki=" + QByteArray::number(rachunki) + '\n');
        (void)f.commit();
    }
}

bool usun(const Archiwum &archiwum)
{
    // The result counts the archive alone, as a backup may have no note.
    QFile::remove(opisKopii(archiwum.plik));
    return QFile::remove(archiwum.plik);
}

void zanotujBlad(const QString &dane, const QString &tekst)
{
    // Replaces an earlier note, so just the latest failure waits for the next start.
    QSaveFile f(notatkaBledu(dane));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(tekst.toUtf8() + '\n');
        (void)f.commit();
    }
}

void usunBlad(const QString &dane)
{
    QFile::remove(notatkaBledu(dane));
}

Trwa::Trwa(const QString &folder)
    : m_fd(::open(QFile::encodeName(QDir(folder).filePath(u".trwa"_s)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
    // Does not wait: a lock held elsewhere, or a file that could not be opened, leaves m_mam
    // false.
    m_mam = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

Trwa::~Trwa()
{
    // Closing lets go of the lock; the file itself stays for the next holder.
    if (m_fd >= 0)
        ::close(m_fd);
}

QString codziennaWTle(const QString &start, const QString &dane, const QString &program)
{
    if (qEnvironmentVariableIsSet("RACHUNEK_BEZ_KOPII"))
        return {};
    if (!fileExists(dataPath(dane, pliki::rejestr)) && !fileExists(dataPath(dane, pliki::rachunek)))
        return {};
    QString blad;
    QFile notatka(notatkaBledu(dane));
    if (notatka.open(QIODevice::ReadOnly)) {
        blad = QString::fromUtf8(notatka.readAll()).trimmed();
        notatka.close();
        // Removed once read, before the returns below, so the failure is told one time.
        notatka.remove();
    }
    const QString folder = katalog(dane);
    // The temporary Trwa only probes the lock and drops it within this condition, leaving it free
    // for the process started below. A folder not made yet is tested first, as the lock file
    // cannot be opened there and would look like a backup under way.
    if (dzisiejszaJest(folder) || (QDir(folder).exists() && !Trwa(folder).mam()) || program.isEmpty())
        return blad;
    QProcess p;
    p.setProgram(program);
    p.setArguments({u"--katalog"_s, start, u"kopia"_s, u"--automatyczna"_s});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.startDetached();
    return blad;
}

} // namespace kopie
