/*
 * Reads and replaces the small note files beside a register. Each path comes from obok, each read
 * goes through przeczytaj and each write through zastap, so adding a note means reading the whole
 * file, appending to the bytes and replacing it. Fingerprints and late writes are records of fixed
 * size with no separator, found by their offset alone; the register's name and the copy count are
 * single lines of text, trimmed when read.
 */
#include "data/zmiany_rejestru.h"

#include "data/atomic_file_writer.h"
#include "data/io_error.h"
#include "data/share_retry.h"
#include "data/whole_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rejestr {

namespace {

// The step between fingerprints in the file as well as their length: with another value the notes
// already written would be cut in the wrong places.
constexpr qsizetype dlugoscOdcisku = 16;

// A note of a late write as it lies in the file.
struct ZapisKolizji
{
    // Byte arrays rather than integers, so that the layout has no padding and does not depend on
    // the machine's byte order: 3 * 8 + 40 = 64.
    quint8 pierwsza[8];
    quint8 ile[8];
    quint8 czas[8];
    char stacja[40];
};
static_assert(sizeof(ZapisKolizji) == 64);

// The file becomes `bytes` through a replacement, never written in place:
// anyone who may change the folder may replace it, whoever made it and
// whatever rights a share gave it (through a share new files belong to
// their maker alone). `przedZapisem` runs before the file is put in place.
void zastap(const QString &path, const QByteArray &bytes, const std::function<void()> &przedZapisem)
{
    AtomicFileWriter nowy(path);
    nowy.write(bytes.constData(), bytes.size());
    nowy.commit(przedZapisem);
}

void zapiszLiczbe(quint8 (&pole)[8], qint64 liczba)
{
    qToLittleEndian(liczba, pole);
}

} // namespace

QByteArray przeczytaj(const QString &path)
{
    const int fd = openOnShare(ShareCall::Note, QFile::encodeName(path), O_RDONLY | O_CLOEXEC);
    // Only a file that does not exist counts as empty. Were another failure taken for that, the
    // next note added would replace all the earlier ones.
    if (fd < 0 && errno == ENOENT)
        return {};
    if (fd < 0)
        throw IoError::fromErrno(errno, path);
    return readWholeFile(fd, path);
}

QString obok(const QString &rejestr, const char *rozszerzenie)
{
    // Only the last extension goes: "a.b.dat" with "old" becomes "a.b.old" in the same folder.
    const QFileInfo info(rejestr);
    return info.path() + u'/' + info.completeBaseName() + u'.' + QLatin1String(rozszerzenie);
}

QByteArray odcisk(const TDokument &dokument)
{
    // Hashes the record's bytes as they lie in memory, so a difference in a single byte gives
    // another fingerprint, even where the trimmed texts are equal.
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char *>(&dokument), sizeof dokument),
                                    QCryptographicHash::Sha256)
        .left(dlugoscOdcisku);
}

void zapiszUsuniety(const QString &rejestr, const TDokument &dokument, const std::function<void()> &przedZapisem)
{
    const QString path = obok(rejestr, "usuniete");
    // The old fingerprints are read before `przedZapisem` runs, which leaves the check close to
    // the replacement.
    zastap(path, przeczytaj(path) + odcisk(dokument), przedZapisem);
}

QSet<QByteArray> usuniete(const QString &rejestr)
{
    const QByteArray all = przeczytaj(obok(rejestr, "usuniete"));
    QSet<QByteArray> odciski;
    // An incomplete record at the end is left out: of 40 bytes, those at 0 and 16 are taken and
    // the last 8 ignored.
    for (qsizetype at = 0; at + dlugoscOdcisku <= all.size(); at += dlugoscOdcisku)
        odciski.insert(all.mid(at, dlugoscOdcisku));
    return odciski;
}

void zglosKolizje(const QString &rejestr, qint64 pierwsza, qint64 ile)
{
    zanotujKolizje(obok(rejestr, "kolizje"), pierwsza, ile);
}

std::vector<Kolizja> kolizje(const QString &rejestr)
{
    return notatkiKolizji(obok(rejestr, "kolizje"));
}

void zanotujKolizje(const QString &notatki, qint64 pierwsza, qint64 ile)
{
    // Zeroed first, so that a host name shorter than the field is followed by zeros, where the
    // reader stops.
    ZapisKolizji z{};
    zapiszLiczbe(z.pierwsza, pierwsza);
    zapiszLiczbe(z.ile, ile);
    zapiszLiczbe(z.czas, QDateTime::currentMSecsSinceEpoch());
    // A name of 40 bytes or more fills the field and leaves no closing zero, hence the bounded
    // qstrnlen when it is read.
    const QByteArray host = QSysInfo::machineHostName().toUtf8().left(qsizetype(sizeof z.stacja));
    std::memcpy(z.stacja, host.constData(), size_t(host.size()));
    zastap(notatki, przeczytaj(notatki) + QByteArray(reinterpret_cast<const char *>(&z), sizeof z), {});
}

std::vector<Kolizja> notatkiKolizji(const QString &notatki)
{
    const QByteArray all = przeczytaj(notatki);
    std::vector<Kolizja> noty;
    for (qsizetype at = 0; at + qsizetype(sizeof(ZapisKolizji)) <= all.size(); at += sizeof(ZapisKolizji)) {
        ZapisKolizji z;
        std::memcpy(&z, all.constData() + at, sizeof z);
        noty.push_back({qFromLittleEndian<qint64>(z.pierwsza), qFromLittleEndian<qint64>(z.ile),
                        qFromLittleEndian<qint64>(z.czas),
                        QString::fromUtf8(z.stacja, qstrnlen(z.stacja, sizeof z.stacja))});
    }
    return noty;
}

QByteArray tozsamosc(const QString &rejestr, bool nadaj)
{
    const QString path = obok(rejestr, "id");
    QByteArray nazwa = przeczytaj(path).trimmed();
    // A file holding only white space counts as having no name; without `nadaj` nothing is written
    // and the result stays empty.
    if (nazwa.isEmpty() && nadaj) {
        // Two 64-bit numbers in hex without leading zeros, so the length varies, up to 32 digits.
        nazwa = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
            + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        zastap(path, nazwa + '\n', {});
    }
    return nazwa;
}

bool plikTozsamosci(const QString &fileName)
{
    // Compares a bare file name; one with a folder in front does not match.
    return fileName.compare(u"dokumenty_r.id", Qt::CaseInsensitive) == 0;
}

qint64 licznikPrzepisan(const QString &rejestr)
{
    // A missing file reads as empty text, which toLongLong turns into 0.
    return przeczytaj(obok(rejestr, "przepisywanie")).trimmed().toLongLong();
}

void ustawLicznikPrzepisan(const QString &rejestr, qint64 wartosc, const std::function<void()> &przedZapisem)
{
    zastap(obok(rejestr, "przepisywanie"), QByteArray::number(wartosc) + '\n', przedZapisem);
}

} // namespace rejestr
