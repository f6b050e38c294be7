#include "data/zmiany_rejestru.h"

#include "data/io_error.h"
#include "data/record_file.h"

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
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace rejestr {

namespace {

constexpr qsizetype dlugoscOdcisku = 16;

// A note of a late write as it lies in the file.
struct ZapisKolizji
{
    quint8 pierwsza[8];
    quint8 ile[8];
    quint8 czas[8];
    char stacja[40];
};
static_assert(sizeof(ZapisKolizji) == 64);

// The whole file, empty when there is none.
QByteArray przeczytaj(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        throw IoError::fromErrno(errno, path);
    }
    QByteArray all;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw IoError::fromErrno(err, path);
        }
        if (n == 0)
            break;
        all.append(buffer, n);
    }
    ::close(fd);
    return all;
}

// Opens the file to change it, making it first where it is missing, with
// the rights its folder gives (every member of an office's group may change
// it). A network client may refuse to append (O_APPEND) or to make a file
// opened for reading too without O_EXCL.
void otworzDoZapisu(std::optional<RecordFile> &file, const QString &path)
{
    try {
        file.emplace(path, 1);
        return;
    } catch (const IoError &e) {
        if (e.code() != IoError::FileNotFound)
            throw;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST)
        throw IoError::fromErrno(errno, path);
    struct stat folder;
    if (fd >= 0 && ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) == 0)
        ::fchmod(fd, (folder.st_mode & 0666) | 0600);
    if (fd >= 0)
        ::close(fd);
    file.emplace(path, 1);
}

// Writes `bytes` at `offset` (at the end when negative; the end as the file
// server gives it), cutting the file there unless appending, and flushes.
void zapisz(const QString &path, const QByteArray &bytes, qint64 offset, const std::function<void()> &przedZapisem)
{
    std::optional<RecordFile> file;
    otworzDoZapisu(file, path);
    if (przedZapisem)
        file->guardWrites(przedZapisem);
    file->seek(offset < 0 ? file->size() : offset);
    file->writeMany(bytes.constData(), bytes.size());
    if (offset >= 0 && !file->cutTo(offset + bytes.size()))
        throw IoError::fromErrno(EIO, path);
    file->flush();
    file->close();
}

void zapiszLiczbe(quint8 (&pole)[8], qint64 liczba)
{
    qToLittleEndian(liczba, pole);
}

} // namespace

QString obok(const QString &rejestr, const char *rozszerzenie)
{
    const QFileInfo info(rejestr);
    return info.path() + u'/' + info.completeBaseName() + u'.' + QLatin1String(rozszerzenie);
}

QByteArray odcisk(const TDokument &dokument)
{
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char *>(&dokument), sizeof dokument),
                                    QCryptographicHash::Sha256)
        .left(dlugoscOdcisku);
}

void zapiszUsuniety(const QString &rejestr, const TDokument &dokument, const std::function<void()> &przedZapisem)
{
    zapisz(obok(rejestr, "usuniete"), odcisk(dokument), -1, przedZapisem);
}

QSet<QByteArray> usuniete(const QString &rejestr)
{
    const QByteArray all = przeczytaj(obok(rejestr, "usuniete"));
    QSet<QByteArray> odciski;
    for (qsizetype at = 0; at + dlugoscOdcisku <= all.size(); at += dlugoscOdcisku)
        odciski.insert(all.mid(at, dlugoscOdcisku));
    return odciski;
}

void zglosKolizje(const QString &rejestr, qint64 pierwsza, qint64 ile)
{
    ZapisKolizji z{};
    zapiszLiczbe(z.pierwsza, pierwsza);
    zapiszLiczbe(z.ile, ile);
    zapiszLiczbe(z.czas, QDateTime::currentMSecsSinceEpoch());
    const QByteArray host = QSysInfo::machineHostName().toUtf8().left(qsizetype(sizeof z.stacja));
    std::memcpy(z.stacja, host.constData(), size_t(host.size()));
    zapisz(obok(rejestr, "kolizje"), QByteArray(reinterpret_cast<const char *>(&z), sizeof z), -1, {});
}

std::vector<Kolizja> kolizje(const QString &rejestr)
{
    const QByteArray all = przeczytaj(obok(rejestr, "kolizje"));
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
    if (nazwa.isEmpty() && nadaj) {
        nazwa = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
            + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        zapisz(path, nazwa + '\n', 0, {});
    }
    return nazwa;
}

bool plikTozsamosci(const QString &fileName)
{
    return fileName.compare(u"dokumenty_r.id", Qt::CaseInsensitive) == 0;
}

qint64 licznikPrzepisan(const QString &rejestr)
{
    return przeczytaj(obok(rejestr, "przepisywanie")).trimmed().toLongLong();
}

void ustawLicznikPrzepisan(const QString &rejestr, qint64 wartosc, const std::function<void()> &przedZapisem)
{
    zapisz(obok(rejestr, "przepisywanie"), QByteArray::number(wartosc) + '\n', 0, przedZapisem);
}

} // namespace rejestr
