#include "data/zmiany_rejestru.h"

#include "data/io_error.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Opens the file to write, making it with the rights its folder gives (every
// member of an office's group may change it).
int otworzDoZapisu(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw IoError::fromErrno(errno, path);
    struct stat folder, file;
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) == 0
        && ::fstat(fd, &file) == 0 && file.st_uid == ::geteuid())
        ::fchmod(fd, (folder.st_mode & 0666) | 0600);
    return fd;
}

// Writes `bytes` in one call (at `offset`, or at the end), flushes and closes.
void zapiszIZamknij(int fd, const QString &path, const QByteArray &bytes, qint64 offset)
{
    ssize_t n;
    while ((n = offset < 0 ? ::write(fd, bytes.constData(), size_t(bytes.size()))
                           : ::pwrite(fd, bytes.constData(), size_t(bytes.size()), offset))
               < 0
           && errno == EINTR) {}
    int err = n < 0 ? errno : n < bytes.size() ? ENOSPC : 0;
    if (err == 0 && offset >= 0 && ::ftruncate(fd, offset + bytes.size()) != 0)
        err = errno;
    if (err == 0 && ::fdatasync(fd) != 0 && errno != EINVAL)
        err = errno;
    ::close(fd);
    if (err != 0)
        throw IoError::fromErrno(err, path);
}

void dopiszDoPliku(const QString &path, const QByteArray &bytes)
{
    zapiszIZamknij(otworzDoZapisu(path, O_WRONLY | O_APPEND), path, bytes, -1);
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
    przedZapisem();
    dopiszDoPliku(obok(rejestr, "usuniete"), odcisk(dokument));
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
    dopiszDoPliku(obok(rejestr, "kolizje"), QByteArray(reinterpret_cast<const char *>(&z), sizeof z));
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

qint64 licznikPrzepisan(const QString &rejestr)
{
    return przeczytaj(obok(rejestr, "przepisywanie")).trimmed().toLongLong();
}

void ustawLicznikPrzepisan(const QString &rejestr, qint64 wartosc, const std::function<void()> &przedZapisem)
{
    const QString path = obok(rejestr, "przepisywanie");
    const int fd = otworzDoZapisu(path, O_RDWR);
    try {
        przedZapisem();
    } catch (...) {
        ::close(fd);
        throw;
    }
    zapiszIZamknij(fd, path, QByteArray::number(wartosc) + '\n', 0);
}

} // namespace rejestr
