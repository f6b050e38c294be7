#include "data/numery_rejestru.h"

#include "data/atomic_file_writer.h"
#include "data/io_error.h"
#include "data/leading_integer.h"
#include "data/links.h"
#include "data/notice.h"
#include "data/record_file.h"
#include "data/share_retry.h"
#include "data/whole_file.h"
#include "data/zmiany_rejestru.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <optional>

QString kluczNumeru(const QString &numer)
{
    const QString t = numer.trimmed();
    if (t.isEmpty() || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return t;
    qsizetype zera = 0;
    while (zera < t.size() - 1 && t[zera] == u'0')
        ++zera;
    return t.mid(zera);
}

QString kluczRodzaju(bool korekta, const QString &rozszerzenie)
{
    return (korekta ? QStringLiteral("K/") : QStringLiteral("F/")) + rozszerzenie.trimmed();
}

bool maNumer(const TDokument &d)
{
    return (d.isZwykly() || d.isKorekta()) && !isStartOfPad(d);
}

QString numerWpisu(const TDokument &d)
{
    return maNumer(d) ? kluczRodzaju(d.isKorekta(), d.rozszerzenie.text()) + u'\n' + kluczNumeru(d.numerator.text())
                      : QString();
}

namespace {

// The number of a key of digits alone short enough to be one.
std::optional<qint64> liczbaKlucza(const QString &klucz)
{
    if (klucz.isEmpty() || klucz.size() > 18 || !(klucz[0] >= u'0' && klucz[0] <= u'9'))
        return std::nullopt;
    bool liczba = false;
    const qint64 n = klucz.toLongLong(&liczba);
    return liczba && QString::number(n) == klucz ? std::optional(n) : std::nullopt;
}

} // namespace

bool Numeracja::zajety(const QString &numer) const
{
    const QString klucz = kluczNumeru(numer);
    const std::optional<qint64> n = liczbaKlucza(klucz);
    if (!n)
        return inne.contains(klucz);
    auto po = ciagi.upper_bound(*n);
    return po != ciagi.begin() && std::prev(po)->second >= *n;
}

void Numeracja::dodaj(const QString &numer)
{
    najwyzszy = std::max<qint64>(najwyzszy, leadingInteger(numer));
    const QString klucz = kluczNumeru(numer);
    const std::optional<qint64> n = liczbaKlucza(klucz);
    if (!n) {
        inne.insert(klucz);
        return;
    }
    const qint64 x = *n;
    auto po = ciagi.upper_bound(x);
    if (po != ciagi.begin()) {
        const auto przed = std::prev(po);
        if (przed->second >= x)
            return;
        if (przed->second + 1 == x) {
            przed->second = x;
            if (po != ciagi.end() && po->first == x + 1) {
                przed->second = po->second;
                ciagi.erase(po);
            }
            return;
        }
    }
    if (po != ciagi.end() && po->first == x + 1) {
        const qint64 koniec = po->second;
        ciagi.erase(po);
        ciagi.emplace(x, koniec);
        return;
    }
    ciagi.emplace(x, x);
}

namespace {

// The note's own, apart from the register's other helpers built with them.
namespace notatka {

constexpr qint64 rozmiar = sizeof(TDokument);
// How many of the last records the fingerprint of a note covers.
constexpr qint64 ogonWpisow = 8;
constexpr qint64 naRaz = 320; // records read at a time
const QByteArray naglowek = "numery rejestru 1\n";

// What the note says: the numbers of the register's first `rekordy` records,
// with the fingerprint of the last of them, when `kolizje` late writes had
// been noted.
struct Notatka
{
    qint64 rekordy = 0;
    qint64 kolizje = 0;
    QByteArray ogon;
    Numeracje numery;
};

// A fingerprint of the register's first `rekordy` records: their count and
// the numbers of the last few of them; empty where the register holds fewer.
QByteArray odciskOgona(const RecordFile &file, qint64 rekordy)
{
    const qint64 od = std::max<qint64>(rekordy - ogonWpisow, 0);
    const auto bufor = std::make_unique_for_overwrite<TDokument[]>(std::size_t(ogonWpisow));
    if (file.readAt(od, bufor.get(), rekordy - od) != rekordy - od)
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray::number(rekordy));
    for (qint64 i = 0; i < rekordy - od; ++i) {
        h.addData(QByteArrayView("\0", 1));
        h.addData(numerWpisu(bufor[i]).toUtf8());
    }
    return h.result().toHex();
}

// The numbers of records from `od` (from 0) to `do_`, added to `numery`.
void dodajWpisy(const RecordFile &file, const QString &path, qint64 od, qint64 do_, Numeracje &numery)
{
    const auto bufor = std::make_unique_for_overwrite<TDokument[]>(std::size_t(std::min(naRaz, do_ - od)));
    while (od < do_) {
        const qint64 ile = file.readAt(od, bufor.get(), std::min(naRaz, do_ - od));
        if (ile <= 0)
            throw IoError::fromErrno(EIO, path);
        for (qint64 i = 0; i < ile; ++i) {
            const TDokument &d = bufor[i];
            if (maNumer(d))
                numery[kluczRodzaju(d.isKorekta(), d.rozszerzenie.text())].dodaj(d.numerator.text());
        }
        od += ile;
    }
}

QByteArray zakoduj(const QString &tekst)
{
    return tekst.toUtf8().toPercentEncoding();
}

QString odkoduj(const QByteArray &bajty)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bajty));
}

QByteArray suma(const QByteArray &tresc)
{
    return QCryptographicHash::hash(tresc, QCryptographicHash::Sha256).toHex();
}

// One line a kind: its key, the highest number, the runs ("1-12,14-14")
// and the other numbers, separated by tabs.
QByteArray zapis(const Notatka &n)
{
    QByteArray t = naglowek;
    t += "rekordy " + QByteArray::number(n.rekordy) + "\nkolizje " + QByteArray::number(n.kolizje) + "\nogon "
        + n.ogon + '\n';
    for (auto it = n.numery.cbegin(); it != n.numery.cend(); ++it) {
        QByteArrayList ciagi;
        for (const auto &[pierwszy, ostatni] : it->ciagi)
            ciagi << QByteArray::number(pierwszy) + '-' + QByteArray::number(ostatni);
        QByteArrayList inne;
        for (const QString &klucz : it->inne)
            inne << zakoduj(klucz);
        t += zakoduj(it.key()) + '\t' + QByteArray::number(it->najwyzszy) + '\t' + ciagi.join(',') + '\t'
            + inne.join(',') + '\n';
    }
    return t + "suma " + suma(t) + '\n';
}

std::optional<qint64> liczba(const QByteArray &linia, const QByteArray &nazwa)
{
    if (!linia.startsWith(QByteArray(nazwa + ' ')))
        return std::nullopt;
    bool ok = false;
    const qint64 n = linia.mid(nazwa.size() + 1).toLongLong(&ok);
    return ok && n >= 0 ? std::optional(n) : std::nullopt;
}

std::optional<Numeracja> numeracjaZLinii(const QList<QByteArray> &pola)
{
    Numeracja n;
    bool ok = false;
    n.najwyzszy = pola[1].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    for (const QByteArray &ciag : pola[2].split(',')) {
        if (ciag.isEmpty())
            continue;
        const QList<QByteArray> konce = ciag.split('-');
        bool ok1 = false, ok2 = false;
        const qint64 pierwszy = konce.value(0).toLongLong(&ok1), ostatni = konce.value(1).toLongLong(&ok2);
        if (konce.size() != 2 || !ok1 || !ok2 || ostatni < pierwszy)
            return std::nullopt;
        n.ciagi.emplace(pierwszy, ostatni);
    }
    for (const QByteArray &klucz : pola[3].split(',')) {
        if (!klucz.isEmpty())
            n.inne.insert(odkoduj(klucz));
    }
    return n;
}

// The note as written whole, or nothing.
std::optional<Notatka> odczyt(const QByteArray &bajty)
{
    const qsizetype koniec = bajty.lastIndexOf("suma ");
    if (!bajty.startsWith(naglowek) || koniec < 0 || bajty.mid(koniec) != "suma " + suma(bajty.left(koniec)) + '\n')
        return std::nullopt;
    QList<QByteArray> linie = bajty.left(koniec).split('\n');
    linie.removeLast();
    if (linie.size() < 4)
        return std::nullopt;
    Notatka n;
    const auto rekordy = liczba(linie[1], "rekordy"), kolizje = liczba(linie[2], "kolizje");
    if (!rekordy || !kolizje || !linie[3].startsWith("ogon "))
        return std::nullopt;
    n.rekordy = *rekordy;
    n.kolizje = *kolizje;
    n.ogon = linie[3].mid(5);
    for (qsizetype i = 4; i < linie.size(); ++i) {
        const QList<QByteArray> pola = linie[i].split('\t');
        if (pola.size() != 4)
            return std::nullopt;
        const std::optional<Numeracja> numeracja = numeracjaZLinii(pola);
        if (!numeracja)
            return std::nullopt;
        n.numery.insert(odkoduj(pola[0]), *numeracja);
    }
    return n;
}

// The note, or nothing where there is none or it cannot be read: the
// register is read whole then.
std::optional<Notatka> przeczytajNotatke(const QString &path)
{
    const int fd = openOnShare(ShareCall::Note, QFile::encodeName(path), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    try {
        return odczyt(readWholeFile(fd, path));
    } catch (const IoError &) {
        return std::nullopt;
    }
}

// Writes the note, unless the lock is lost; a note that may have landed
// after the lock was taken over goes again, as it may be older than one
// written since.
void zapiszNotatke(const rejestr::Lock &lock, const QString &path, const Notatka &n)
{
    const QByteArray bajty = zapis(n);
    try {
        AtomicFileWriter nowy(path);
        nowy.write(bajty.constData(), bajty.size());
        nowy.commit([&] { lock.confirm("rejestr.numery"); });
    } catch (const IoError &) {
        return;
    } catch (const Notice &) {
        return;
    }
    if (!lock.notTakenOver())
        (void)removeFile(QFile::encodeName(path));
}

Numeracje zRejestru(const RecordFile &file, const QString &path, qint64 rekordy)
{
    Numeracje numery;
    dodajWpisy(file, path, 0, rekordy, numery);
    return numery;
}

} // namespace notatka

} // namespace

namespace rejestr {

Numeracje numery(const Lock &, const QString &linked)
{
    const QString path = followedPath(linked);
    const RecordFile file(path, notatka::rozmiar, RecordFile::Mode::Read);
    const qint64 rekordy = file.size();
    const qint64 kolizje = qint64(rejestr::kolizje(path).size());
    std::optional<notatka::Notatka> n = notatka::przeczytajNotatke(obok(path, "numery"));
    if (!n || n->kolizje != kolizje || n->rekordy > rekordy || n->ogon != notatka::odciskOgona(file, n->rekordy))
        return notatka::zRejestru(file, path, rekordy);
    notatka::dodajWpisy(file, path, n->rekordy, rekordy, n->numery);
    return n->numery;
}

void zapiszNumery(const Lock &lock, const QString &linked, const Numeracje &numery)
{
    const QString path = followedPath(linked);
    try {
        const RecordFile file(path, notatka::rozmiar, RecordFile::Mode::Read);
        notatka::Notatka n;
        n.rekordy = file.size();
        n.kolizje = qint64(kolizje(path).size());
        n.ogon = notatka::odciskOgona(file, n.rekordy);
        n.numery = numery;
        notatka::zapiszNotatke(lock, obok(path, "numery"), n);
    } catch (const IoError &) {
        // The note before stays, and the next save brings it up to date.
    }
}

void zapomnijNumery(const Lock &lock, const QString &linked)
{
    const QString path = obok(followedPath(linked), "numery");
    if (const int err = removeFile(QFile::encodeName(path), [&] { lock.confirm("rejestr.zapomnij"); }))
        throw IoError::fromErrno(err, path);
}

} // namespace rejestr
