#include "data/dziennik.h"

#include "data/io_error.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 miesiac = 31LL * 24 * 3600 * 1000;

#pragma pack(push, 1)
struct ZapisWpisu
{
    char znak[4];
    quint8 czas[8];
    quint8 pozycja[8];
    TDokument dokument;
};
#pragma pack(pop)
static_assert(sizeof(ZapisWpisu) == 20 + sizeof(TDokument));
constexpr char znak[4] = {'R', 'D', '1', '\n'};

ZapisWpisu zapis(const Dziennik::Wpis &w)
{
    ZapisWpisu z;
    std::memcpy(z.znak, znak, sizeof znak);
    qToLittleEndian(w.czas, z.czas);
    qToLittleEndian(w.pozycja, z.pozycja);
    z.dokument = w.dokument;
    return z;
}

// A descriptor closed and an flock let go with the object.
class Otwarty
{
public:
    Otwarty(const QString &path, int flags)
        : m_path(path)
    {
        if ((flags & O_CREAT) && !QDir().mkpath(QFileInfo(path).path()))
            throw IoError::fromErrno(EACCES, QFileInfo(path).path());
        m_fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != ENOENT)
            throw IoError::fromErrno(errno, path);
        if (m_fd >= 0) {
            int r;
            while ((r = ::flock(m_fd, (flags & O_ACCMODE) == O_RDONLY ? LOCK_SH : LOCK_EX)) != 0 && errno == EINTR) {}
        }
    }
    ~Otwarty()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Otwarty(const Otwarty &) = delete;
    Otwarty &operator=(const Otwarty &) = delete;

    int fd() const { return m_fd; }
    [[noreturn]] void blad(int err) const { throw IoError::fromErrno(err, m_path); }

    // Entries from number `od` on, up to `ile` of them (all to the end when negative).
    std::vector<Dziennik::Wpis> czytaj(qint64 od, qint64 ile = -1) const
    {
        std::vector<Dziennik::Wpis> wpisy;
        if (m_fd < 0)
            return wpisy;
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            blad(errno);
        const qint64 wszystkie = st.st_size / qint64(sizeof(ZapisWpisu));
        const qint64 doKonca = std::max<qint64>(wszystkie - od, 0);
        const size_t liczba = size_t(ile < 0 ? doKonca : std::min(ile, doKonca));
        // Read into, never cleared.
        const auto z = std::make_unique_for_overwrite<ZapisWpisu[]>(liczba);
        const qint64 bajty = qint64(liczba * sizeof(ZapisWpisu));
        for (qint64 done = 0; done < bajty;) {
            const ssize_t n = ::pread(m_fd, reinterpret_cast<char *>(z.get()) + done, size_t(bajty - done),
                                      od * qint64(sizeof(ZapisWpisu)) + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                blad(n < 0 ? errno : EIO);
            done += n;
        }
        wpisy.reserve(liczba);
        for (const ZapisWpisu &e : std::span(z.get(), liczba)) {
            if (std::memcmp(e.znak, znak, sizeof znak) == 0)
                wpisy.push_back({qFromLittleEndian<qint64>(e.czas), qFromLittleEndian<qint64>(e.pozycja), e.dokument});
        }
        return wpisy;
    }
    qint64 liczba() const
    {
        struct stat st;
        if (m_fd >= 0 && ::fstat(m_fd, &st) != 0)
            blad(errno);
        return m_fd < 0 ? 0 : st.st_size / qint64(sizeof(ZapisWpisu));
    }
    void pisz(const void *data, qint64 size, qint64 offset) const
    {
        const auto *in = static_cast<const char *>(data);
        for (qint64 done = 0; done < size;) {
            const ssize_t n = ::pwrite(m_fd, in + done, size_t(size - done), offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                blad(n < 0 ? errno : ENOSPC);
            done += n;
        }
    }

private:
    QString m_path;
    int m_fd = -1;
};

// Writes `w` as the whole journal, less the entries older than a month, in
// place under the flock: the lock is the file's own, a rename would let go
// of it. Written entry by entry over the old ones, each at or before its
// old place, so that a stop half-way loses none that stays.
void zapiszWszystkie(const Otwarty &f, std::vector<Dziennik::Wpis> w)
{
    const qint64 dawno = QDateTime::currentMSecsSinceEpoch() - miesiac;
    std::erase_if(w, [&](const Dziennik::Wpis &e) { return e.czas < dawno; });
    std::vector<ZapisWpisu> z;
    z.reserve(w.size());
    for (const Dziennik::Wpis &e : w)
        z.push_back(zapis(e));
    f.pisz(z.data(), qint64(z.size() * sizeof(ZapisWpisu)), 0);
    if (::ftruncate(f.fd(), qint64(z.size() * sizeof(ZapisWpisu))) != 0 || ::fdatasync(f.fd()) != 0)
        f.blad(errno);
}

void przytnij(const Otwarty &f)
{
    zapiszWszystkie(f, f.czytaj(0));
}

} // namespace

Dziennik::Dziennik(const QString &rejestr, const QByteArray &tozsamosc)
{
    const QFileInfo info(rejestr);
    const QString canonical = info.canonicalFilePath();
    const QByteArray klucz =
        QCryptographicHash::hash(QByteArray((canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8() + '\0' + tozsamosc),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    m_plik = katalogStanu() + QStringLiteral("/dzienniki/") + QString::fromLatin1(klucz) + QStringLiteral(".dziennik");
}

QString Dziennik::kiedy(qint64 czas)
{
    return QDateTime::fromMSecsSinceEpoch(czas).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString Dziennik::katalogStanu()
{
    QString stan = qEnvironmentVariable("XDG_STATE_HOME");
    if (stan.isEmpty())
        stan = QDir::homePath() + QStringLiteral("/.local/state");
    return stan + QStringLiteral("/rachunek");
}

void Dziennik::zapamietaj(qint64 pierwsza, const TDokument *dokumenty, qint64 ile)
{
    if (ile <= 0)
        return;
    const qint64 teraz = QDateTime::currentMSecsSinceEpoch();
    std::vector<ZapisWpisu> z;
    z.reserve(size_t(ile));
    for (qint64 i = 0; i < ile; ++i)
        z.push_back(zapis({teraz, pierwsza + i, dokumenty[i]}));
    const Otwarty f(m_plik, O_RDWR | O_CREAT);
    // After a torn write of a killed program, from the last whole entry on.
    // Not flushed: the bills are on the register's disk already, and what
    // this process wrote outlives it; losing the note takes this machine
    // failing and another's late write at once.
    f.pisz(z.data(), qint64(z.size() * sizeof(ZapisWpisu)), f.liczba() * qint64(sizeof(ZapisWpisu)));
    // Entries older than a month go, once the oldest is.
    if (const std::vector<Wpis> pierwszy = f.czytaj(0, 1); !pierwszy.empty() && pierwszy[0].czas < teraz - miesiac)
        przytnij(f);
}

std::vector<Dziennik::Wpis> Dziennik::wpisy() const
{
    return Otwarty(m_plik, O_RDONLY).czytaj(0);
}

std::vector<Dziennik::Wpis> Dziennik::ostatnie(qint64 od, qint64 najwiecej) const
{
    const Otwarty f(m_plik, O_RDONLY);
    std::vector<Wpis> w = f.czytaj(std::max<qint64>(f.liczba() - najwiecej, 0));
    std::erase_if(w, [&](const Wpis &e) { return e.czas < od; });
    return w;
}

void Dziennik::zmien(const std::function<void(std::vector<Wpis> &)> &zmien)
{
    const Otwarty f(m_plik, O_RDWR | O_CREAT);
    std::vector<Wpis> w = f.czytaj(0);
    zmien(w);
    zapiszWszystkie(f, std::move(w));
}

qint64 Dziennik::widzianeKolizje() const
{
    QFile f(m_plik + QStringLiteral(".kolizje"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

void Dziennik::ustawWidzianeKolizje(qint64 ile)
{
    const Otwarty f(m_plik + QStringLiteral(".kolizje"), O_RDWR | O_CREAT);
    const QByteArray liczba = QByteArray::number(ile) + '\n';
    f.pisz(liczba.constData(), liczba.size(), 0);
    if (::ftruncate(f.fd(), liczba.size()) != 0)
        f.blad(errno);
}
