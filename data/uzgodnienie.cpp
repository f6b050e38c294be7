// The register checked against this workstation's journal: what it stored
// and a late write of another workstation overwrote is put back.

#include "data/dziennik.h"
#include "data/io_error.h"
#include "data/leading_integer.h"
#include "data/liczebnik.h"
#include "data/links.h"
#include "data/ostrzezenia.h"
#include "data/record_file.h"
#include "data/rejestr.h"
#include "data/zmiany_rejestru.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace rejestr {

namespace {

// What a workstation stored lately is looked at every time, however no note
// of a late write came: the late writer may have been killed before it
// could leave one.
constexpr qint64 niedawno = 2 * 60 * 1000;
constexpr qint64 najwyzejNiedawnych = 64;
constexpr qint64 naRaz = 320;

bool identyczne(const TDokument &a, const TDokument &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The number as numbering counts it: kind, extension, and the number's value ("06" is 6).
QString kluczNumeru(const TDokument &d)
{
    return (d.isKorekta() ? u"K|" : u"F|") + d.rozszerzenie.text() + u'|'
        + QString::number(leadingInteger(d.numerator.text()));
}

// The raw number and extension: equal for a record and its copy.
QByteArray surowyNumer(const TDokument &d)
{
    static_assert(offsetof(TDokument, rozszerzenie) == offsetof(TDokument, numerator) + sizeof d.numerator);
    return QByteArray(reinterpret_cast<const char *>(&d.numerator), sizeof d.numerator + sizeof d.rozszerzenie);
}

struct Porownanie
{
    std::vector<size_t> brak; // not in the register, and not taken out on purpose
    std::vector<size_t> celowo; // taken out on purpose: deleted or saved anew
    QHash<size_t, qint64> gdzie; // moved (by a delete before it): where it is now
    QHash<QString, int> numery; // records of the register carrying the number of each one looked for
};

Porownanie porownaj(RecordFile &file, const std::vector<Dziennik::Wpis> &wpisy, const QString &path)
{
    Porownanie p;
    const qint64 n = file.size();
    std::vector<size_t> kolejnosc(wpisy.size());
    std::iota(kolejnosc.begin(), kolejnosc.end(), size_t(0));
    std::sort(kolejnosc.begin(), kolejnosc.end(),
              [&](size_t a, size_t b) { return wpisy[a].pozycja < wpisy[b].pozycja; });
    // Read into, never cleared: as large as a run of entries can be until a
    // search of the whole register needs a whole block.
    auto bufor = std::make_unique_for_overwrite<TDokument[]>(std::size_t(std::min<qint64>(naRaz, qint64(wpisy.size()))));
    std::vector<size_t> szukane;
    // At their places first, a run of neighbouring positions at a time.
    for (size_t i = 0; i < kolejnosc.size();) {
        const qint64 od = wpisy[kolejnosc[i]].pozycja;
        if (od < 1 || od > n) {
            szukane.push_back(kolejnosc[i++]);
            continue;
        }
        size_t j = i + 1;
        while (j < kolejnosc.size() && j - i < size_t(naRaz) && wpisy[kolejnosc[j]].pozycja == od + qint64(j - i)
               && wpisy[kolejnosc[j]].pozycja <= n)
            ++j;
        const qint64 przeczytane = file.readAt(od - 1, bufor.get(), qint64(j - i));
        for (size_t k = i; k < j; ++k) {
            if (qint64(k - i) >= przeczytane || !identyczne(bufor[k - i], wpisy[kolejnosc[k]].dokument))
                szukane.push_back(kolejnosc[k]);
        }
        i = j;
    }
    if (szukane.empty())
        return p;
    // Elsewhere then: a delete moves the records after it.
    QMultiHash<QByteArray, size_t> poNumerze;
    for (size_t s : szukane) {
        poNumerze.insert(surowyNumer(wpisy[s].dokument), s);
        p.numery.insert(kluczNumeru(wpisy[s].dokument), 0);
    }
    bufor = std::make_unique_for_overwrite<TDokument[]>(std::size_t(naRaz));
    for (qint64 od = 0; od < n; od += naRaz) {
        const qint64 ile = file.readAt(od, bufor.get(), std::min(naRaz, n - od));
        for (qint64 k = 0; k < ile; ++k) {
            const TDokument &d = bufor[size_t(k)];
            if (const auto numer = p.numery.find(kluczNumeru(d)); numer != p.numery.end())
                ++*numer;
            const QByteArray numer = surowyNumer(d);
            for (auto it = poNumerze.find(numer); it != poNumerze.end() && it.key() == numer; ++it) {
                if (!p.gdzie.contains(*it) && identyczne(d, wpisy[*it].dokument)) {
                    p.gdzie.insert(*it, od + k + 1);
                    break;
                }
            }
        }
    }
    QSet<QByteArray> usunieteCelowo;
    bool przeczytaneUsuniete = false;
    for (size_t s : szukane) {
        if (p.gdzie.contains(s))
            continue;
        if (!std::exchange(przeczytaneUsuniete, true))
            usunieteCelowo = usuniete(path);
        (usunieteCelowo.contains(odcisk(wpisy[s].dokument)) ? p.celowo : p.brak).push_back(s);
    }
    std::sort(p.brak.begin(), p.brak.end());
    return p;
}

QString opis(const TDokument &d)
{
    const QString kto = d.odbiorca1.text().trimmed();
    return u"nr " + numerDokumentu(d) + (kto.isEmpty() ? QString() : u" (" + kto + u')');
}

// What the user reads about the bills put back.
QString przywroconeTekst(const std::vector<Brakujacy> &przywrocone)
{
    QStringList bills, dwaRazy;
    for (const Brakujacy &b : przywrocone) {
        bills << opis(b.dokument) + u", zapisany " + Dziennik::kiedy(b.czas);
        if (b.numerZajety)
            dwaRazy << numerDokumentu(b.dokument);
    }
    const qint64 n = qint64(przywrocone.size());
    const QString co = n == 1 ? u"Rachunek zapisany na tym stanowisku zniknął"_s
                              : liczebnik(n, QString(), u"rachunki zapisane na tym stanowisku zniknęły"_s,
                                          u"rachunków zapisanych na tym stanowisku zniknęło"_s);
    const QString je = n == 1 ? u"go"_s : u"je"_s;
    QString tekst = co + u" z rejestru dokumentów: zapis innego stanowiska dotarł do pliku już po przejęciu jego "
                         u"blokady i " + je + u" nadpisał. Przywrócono " + je + u" na koniec rejestru: "
        + bills.join(u"; ") + u'.';
    if (!dwaRazy.isEmpty())
        tekst += u" Ten sam numer ma teraz w rejestrze także inny rachunek: " + dwaRazy.join(u", ")
            + u" – wystaw do jednego z nich rachunek korygujący.";
    return tekst;
}

std::vector<Brakujacy> brakujaceWsrod(const std::vector<Dziennik::Wpis> &wpisy, const Porownanie &p)
{
    std::vector<Brakujacy> b;
    for (size_t s : p.brak)
        b.push_back({wpisy[s].dokument, wpisy[s].czas, p.numery.value(kluczNumeru(wpisy[s].dokument)) > 0});
    return b;
}

} // namespace

std::vector<Brakujacy> uzgodnij(const Lock &lock, const QString &linked, bool wszystkie)
{
    const QString path = followedPath(linked);
    if (lock.tozsamosc().isEmpty())
        return {};
    Dziennik dziennik(path, lock.tozsamosc());
    const std::vector<Kolizja> noty = kolizje(path);
    const qint64 widziane = std::min<qint64>(dziennik.widzianeKolizje(), qint64(noty.size()));
    qint64 od = std::numeric_limits<qint64>::max();
    for (qint64 i = widziane; i < qint64(noty.size()); ++i)
        od = std::min(od, noty[size_t(i)].pierwsza);
    const qint64 ostatnio = QDateTime::currentMSecsSinceEpoch() - niedawno;
    std::vector<Dziennik::Wpis> wpisy;
    if (wszystkie || od != std::numeric_limits<qint64>::max()) {
        wpisy = dziennik.wpisy();
        if (!wszystkie)
            std::erase_if(wpisy, [&](const Dziennik::Wpis &w) { return w.pozycja < od && w.czas < ostatnio; });
    } else {
        wpisy = dziennik.ostatnie(ostatnio, najwyzejNiedawnych);
    }
    std::vector<Brakujacy> przywrocone;
    if (!wpisy.empty()) {
        RecordFile file(path, sizeof(TDokument), RecordFile::Mode::Read);
        const Porownanie p = porownaj(file, wpisy, path);
        file.close();
        przywrocone = brakujaceWsrod(wpisy, p);
        if (!przywrocone.empty()) {
            std::vector<TDokument> rekordy;
            for (const Brakujacy &b : przywrocone)
                rekordy.push_back(b.dokument);
            // Noted in the journal anew, at their new places.
            Dopisane dopisane;
            dopisz(lock, path, rekordy.data(), qint64(rekordy.size()), dopisane);
        }
        if (!p.brak.empty() || !p.celowo.empty() || !p.gdzie.isEmpty()) {
            // Entries are told apart by when and where they were stored.
            QHash<std::pair<qint64, qint64>, qint64> przeniesione; // to a new position, or 0: gone
            for (auto it = p.gdzie.cbegin(); it != p.gdzie.cend(); ++it)
                przeniesione.insert({wpisy[it.key()].czas, wpisy[it.key()].pozycja}, it.value());
            for (const std::vector<size_t> *ktore : {&p.brak, &p.celowo})
                for (size_t s : *ktore)
                    przeniesione.insert({wpisy[s].czas, wpisy[s].pozycja}, 0);
            dziennik.zmien([&](std::vector<Dziennik::Wpis> &wszystkieWpisy) {
                for (Dziennik::Wpis &w : wszystkieWpisy) {
                    if (const auto it = przeniesione.constFind({w.czas, w.pozycja}); it != przeniesione.cend())
                        w.pozycja = *it;
                }
                std::erase_if(wszystkieWpisy, [](const Dziennik::Wpis &w) { return w.pozycja == 0; });
            });
        }
        if (!przywrocone.empty())
            ostrzezenia::zglos(przywroconeTekst(przywrocone));
    }
    if (widziane != qint64(noty.size()))
        dziennik.ustawWidzianeKolizje(qint64(noty.size()));
    return przywrocone;
}

std::vector<Brakujacy> brakujace(const QString &linked)
{
    const QString path = followedPath(linked);
    const QByteArray nazwa = tozsamosc(path, false);
    if (nazwa.isEmpty())
        return {};
    std::vector<Dziennik::Wpis> wpisy;
    try {
        wpisy = Dziennik(path, nazwa).wpisy();
    } catch (const IoError &) {
        // Another user's (a journal lies in its user's home): not this one's.
        return {};
    }
    if (wpisy.empty())
        return {};
    RecordFile file(path, sizeof(TDokument), RecordFile::Mode::Read);
    return brakujaceWsrod(wpisy, porownaj(file, wpisy, path));
}

} // namespace rejestr
