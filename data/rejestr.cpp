#include "rejestr.h"

#include "atomic_file_writer.h"
#include "io_error.h"
#include "notice.h"
#include "record_file.h"

#include <QFileInfo>
#include <QLockFile>

#include <cstring>
#include <vector>

namespace rejestr {

namespace {

constexpr qint64 rozmiar = sizeof(TDokument);
constexpr qint64 blok = 320; // records per read: about 1 MB

bool takiSam(const TDokument &a, const TDokument &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Under the lock: the record at `pozycja` must still be the one shown.
void sprawdzPokazany(RecordFile &file, qint64 pozycja, const TDokument &pokazany)
{
    TDokument teraz{};
    if (pozycja >= 1 && pozycja <= file.size()) {
        file.seek(pozycja - 1);
        file.read(&teraz);
        if (takiSam(teraz, pokazany))
            return;
    }
    throw Notice(QStringLiteral("Ten rachunek został w międzyczasie zmieniony lub przesunięty na innym stanowisku. "
                                "Nic nie zapisano – wczytaj rachunek ponownie."));
}

} // namespace

// The lock file lies beside the register, so every workstation that shares the
// folder sees it.
QString Blokada::plik(const QString &path)
{
    return path + QStringLiteral(".lck");
}

Blokada::Blokada(const QString &path)
    : m_lock(plik(path))
{
    m_lock.setStaleLockTime(30000);
    if (!m_lock.tryLock(5000)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            throw Notice(QStringLiteral("Rejestr dokumentów jest zajęty przez inne stanowisko. "
                                        "Nic nie zapisano – spróbuj ponownie za chwilę."));
        throw IoError(QFileInfo(QFileInfo(path).absolutePath()).isDir() ? IoError::AccessDenied
                                                                        : IoError::PathNotFound);
    }
}

Blokada::~Blokada() = default;

Wpis czytajOstatni(const QString &path)
{
    RecordFile file(path, rozmiar);
    Wpis wpis;
    const qint64 n = file.size();
    file.seek(n - 1);
    wpis.pozycja = n;
    file.read(&wpis.dokument);
    file.close();
    return wpis;
}

TDokument czytaj(const QString &path, qint64 pozycja)
{
    RecordFile file(path, rozmiar);
    TDokument dokument{};
    file.seek(pozycja - 1);
    file.read(&dokument);
    file.close();
    return dokument;
}

void czytajWszystkie(const QString &path, const std::function<void(qint64, const TDokument &)> &each)
{
    RecordFile file(path, rozmiar);
    std::vector<TDokument> bufor(blok);
    qint64 pozycja = 0;
    for (qint64 n; (n = file.readMany(bufor.data(), blok)) > 0;) {
        for (qint64 i = 0; i < n; ++i)
            each(++pozycja, bufor[i]);
    }
    file.close();
}

qint64 liczbaWpisow(const QString &path)
{
    RecordFile file(path, rozmiar);
    const qint64 n = file.size();
    file.close();
    return n;
}

qint64 dopisz(const QString &path, const TDokument &dokument)
{
    // The lock first: a delete elsewhere replaces the file, and a file opened
    // before the lock could be the replaced one.
    const Blokada blokada(path);
    RecordFile file(path, rozmiar);
    const qint64 n = file.size();
    file.seek(n);
    file.write(&dokument);
    file.close();
    return n + 1;
}

void zapiszNaMiejscu(const QString &path, qint64 pozycja, const TDokument &pokazany, const TDokument &dokument)
{
    // The lock first: a delete elsewhere replaces the file, and a file opened
    // before the lock could be the replaced one.
    const Blokada blokada(path);
    RecordFile file(path, rozmiar);
    sprawdzPokazany(file, pozycja, pokazany);
    file.seek(pozycja - 1);
    file.write(&dokument);
    file.close();
}

void usun(const QString &path, qint64 pozycja, const TDokument &pokazany)
{
    // The lock first: a delete elsewhere replaces the file, and a file opened
    // before the lock could be the replaced one.
    const Blokada blokada(path);
    RecordFile file(path, rozmiar);
    sprawdzPokazany(file, pozycja, pokazany);

    AtomicFileWriter nowy(path);
    std::vector<TDokument> bufor(blok);
    file.seek(0);
    qint64 pierwsza = 1; // position of bufor[0]
    for (qint64 n; (n = file.readMany(bufor.data(), blok)) > 0; pierwsza += n) {
        const qint64 pominiety = pozycja - pierwsza;
        if (pominiety < 0 || pominiety >= n) {
            nowy.write(bufor.data(), n * rozmiar);
        } else {
            nowy.write(bufor.data(), pominiety * rozmiar);
            nowy.write(bufor.data() + pominiety + 1, (n - pominiety - 1) * rozmiar);
        }
    }
    file.close();
    nowy.commit();
}

} // namespace rejestr
