#pragma once

#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/pole_tekstowe.h"
#include "data/rodzaje_list.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

// Client and service lists changed one entry at a time, as the client base
// and the service management module would: every change is made under the
// list's lock on the file as it is then, so that two workstations adding at
// the same moment both keep their entry, and an entry changed elsewhere since
// it was shown is never overwritten.

// One entry as shown: its slot (from 0) and the texts of all its fields, in
// the order of nazwyPol.
struct WpisListy
{
    int slot = -1;
    QStringList pola;

    bool operator==(const WpisListy &) const = default;
};

template<typename R>
WpisListy wpisListy(const typename R::Lista &lista, int slot)
{
    WpisListy w{slot, {}};
    R::pola(lista, slot, [&](const char *, const auto &pole) { w.pola << pole.text(); });
    return w;
}

// The entries in use, in slot order.
template<typename R>
std::vector<WpisListy> wpisyListy(const typename R::Lista &lista)
{
    std::vector<WpisListy> wpisy;
    for (int slot = 0; slot < R::Lista::slots; ++slot) {
        if (R::wUzyciu(lista, slot))
            wpisy.push_back(wpisListy<R>(lista, slot));
    }
    return wpisy;
}

namespace edycja_listy {

// Writes the fields a person edits from `pola` (in nazwyPol order) into the
// slot; a text that does not fit is refused, never cut.
template<typename R>
void wpisz(typename R::Lista &lista, int slot, const QStringList &pola)
{
    int i = 0;
    R::pola(lista, slot, [&](const char *nazwa, auto &pole) {
        const QString tekst = pola.value(i++);
        if (!R::edytowane(nazwa))
            return;
        if (const QString strata = strataPola(tekst, pole.capacity); !strata.isEmpty())
            throw Notice(QStringLiteral("Pole %1 %2.").arg(QString::fromLatin1(nazwa), strata));
        pole.setText(tekst);
    });
}

// Runs `change` on the list as the file holds it now, under its lock, and
// writes the whole list back in one replacement.
template<typename R, typename Change>
void zmienPlik(const QString &plik, Change &&change)
{
    auto lista = std::make_unique<typename R::Lista>();
    changeRecordFile(plik, lista.get(), sizeof(typename R::Lista), [&] {
        if (!fileExists(plik))
            throw Notice(QStringLiteral("Nie ma listy %1.").arg(QDir::toNativeSeparators(plik)));
        change(*lista);
    });
}

template<typename R>
void sprawdzWymagane(const QStringList &pola)
{
    const QString wymagane = QString::fromLatin1(R::wymagane);
    if (pola.value(nazwyPol<R>().indexOf(wymagane)).trimmed().isEmpty())
        throw Notice(QStringLiteral("Pole %1 nie może być puste.").arg(wymagane));
}

template<typename R>
void sprawdzPokazany(const typename R::Lista &lista, const WpisListy &pokazany)
{
    if (pokazany.slot < 0 || pokazany.slot >= R::Lista::slots || wpisListy<R>(lista, pokazany.slot) != pokazany)
        throw Notice(QStringLiteral("Ta pozycja została w międzyczasie zmieniona na innym stanowisku. "
                                    "Nic nie zapisano – lista została wczytana ponownie."));
}

} // namespace edycja_listy

// Puts a new entry into the first free slot of the list as it is now;
// returns the slot. The slot keeps its code and the other modules' data.
template<typename R>
int dodajWpis(const QString &plik, const QStringList &pola)
{
    edycja_listy::sprawdzWymagane<R>(pola);
    int wolny = -1;
    edycja_listy::zmienPlik<R>(plik, [&](typename R::Lista &lista) {
        for (wolny = 0; wolny < R::Lista::slots && R::wUzyciu(lista, wolny); ++wolny) {}
        if (wolny == R::Lista::slots)
            throw Notice(QStringLiteral("Lista jest pełna: mieści %1.").arg(R::ilu(R::Lista::slots)));
        edycja_listy::wpisz<R>(lista, wolny, pola);
    });
    return wolny;
}

// Changes the entry shown as `pokazany`, if the file still holds it so.
template<typename R>
void zmienWpis(const QString &plik, const WpisListy &pokazany, const QStringList &pola)
{
    edycja_listy::sprawdzWymagane<R>(pola);
    edycja_listy::zmienPlik<R>(plik, [&](typename R::Lista &lista) {
        edycja_listy::sprawdzPokazany<R>(lista, pokazany);
        edycja_listy::wpisz<R>(lista, pokazany.slot, pola);
    });
}

// Empties the edited fields of the entry shown as `pokazany`, if the file
// still holds it so; the slot keeps its code and the other modules' data.
template<typename R>
void usunWpis(const QString &plik, const WpisListy &pokazany)
{
    edycja_listy::zmienPlik<R>(plik, [&](typename R::Lista &lista) {
        edycja_listy::sprawdzPokazany<R>(lista, pokazany);
        edycja_listy::wpisz<R>(lista, pokazany.slot, QStringList());
    });
}

// Replaces the whole list by `nowa` (an import), if the file still holds the
// entries shown as `pokazane`.
template<typename R>
void zastapListe(const QString &plik, const std::vector<WpisListy> &pokazane, const typename R::Lista &nowa)
{
    edycja_listy::zmienPlik<R>(plik, [&](typename R::Lista &lista) {
        if (wpisyListy<R>(lista) != pokazane)
            throw Notice(QStringLiteral("Lista została w międzyczasie zmieniona na innym stanowisku. "
                                        "Nic nie zapisano – lista została wczytana ponownie."));
        lista = nowa;
    });
}

namespace edycja_listy {

template<typename R>
QString kod(const typename R::Lista &lista, int slot)
{
    QString kod;
    R::pola(lista, slot, [&](const char *nazwa, const auto &pole) {
        if (qstrcmp(nazwa, "kod") == 0)
            kod = pole.text().trimmed();
    });
    return kod;
}

template<typename R>
void ustawKod(typename R::Lista &lista, int slot, const QString &kod)
{
    R::pola(lista, slot, [&](const char *nazwa, auto &pole) {
        if (qstrcmp(nazwa, "kod") == 0)
            pole.setText(kod);
    });
}

// Each code of the list and its slot (the first, should two share one).
template<typename R>
QHash<QString, int> slotyKodow(const typename R::Lista &lista)
{
    QHash<QString, int> sloty;
    for (int slot = R::Lista::slots - 1; slot >= 0; --slot)
        sloty.insert(kod<R>(lista, slot), slot);
    return sloty;
}

} // namespace edycja_listy

// Entries read from a file (a CSV import) to be added to a list: the first
// `zKodem.size()` slots of `lista`, and per entry whether its code is its
// own (given in the file) or only its slot's.
template<typename R>
struct NoweWpisy
{
    const typename R::Lista &lista;
    const std::vector<bool> &zKodem;
};

// The codes of `nowe` that an entry of `lista` already has, as
// "kod „3”: Anna Nowak (na liście: Jan Kowalski)".
template<typename R>
QStringList powtorzoneKody(const typename R::Lista &lista, const NoweWpisy<R> &nowe)
{
    const QHash<QString, int> sloty = edycja_listy::slotyKodow<R>(lista);
    QStringList powtorzone;
    const int nazwa = 1; // the field after the code: the buyer, the service's name
    for (int i = 0; i < int(nowe.zKodem.size()); ++i) {
        if (!nowe.zKodem[size_t(i)])
            continue;
        const QString kod = edycja_listy::kod<R>(nowe.lista, i);
        if (const auto slot = sloty.constFind(kod); slot != sloty.cend() && R::wUzyciu(lista, *slot)) {
            powtorzone << QStringLiteral("kod „%1”: %2 (na liście: %3)")
                              .arg(kod, wpisListy<R>(nowe.lista, i).pola.value(nazwa).trimmed(),
                                   wpisListy<R>(lista, *slot).pola.value(nazwa).trimmed());
        }
    }
    return powtorzone;
}

// An addition refused for codes already on the list.
class PowtorzoneKody : public Notice
{
public:
    using Notice::Notice;
};

struct Dopisanie
{
    qint64 dodane = 0;
    qint64 zastapione = 0;
};

// Adds `nowe` to the list as the file holds it now, under its lock, if it
// still holds the entries shown as `pokazane` (where given). An entry whose
// code an entry of the list has replaces that entry's edited fields where
// `zastapKody`; otherwise nothing is written and every such code is named.
// An entry with a code of its own takes the free slot of that code, or the
// first free slot, which then takes its code; one without takes the first
// free slot with the slot's code.
template<typename R>
Dopisanie dopiszDoListy(const QString &plik, const std::vector<WpisListy> *pokazane, const NoweWpisy<R> &nowe,
                        bool zastapKody)
{
    Dopisanie wynik;
    edycja_listy::zmienPlik<R>(plik, [&](typename R::Lista &lista) {
        if (pokazane && wpisyListy<R>(lista) != *pokazane)
            throw Notice(QStringLiteral("Lista została w międzyczasie zmieniona na innym stanowisku. "
                                        "Nic nie zapisano – lista została wczytana ponownie."));
        if (const QStringList powtorzone = powtorzoneKody<R>(lista, nowe); !powtorzone.isEmpty() && !zastapKody)
            throw PowtorzoneKody(QStringLiteral("Nic nie zapisano: na liście są już pozycje o kodach z pliku:\n")
                                 + powtorzone.join(u'\n'));
        QHash<QString, int> sloty = edycja_listy::slotyKodow<R>(lista);
        QSet<QString> kodyNowych;
        for (int i = 0; i < int(nowe.zKodem.size()); ++i) {
            if (nowe.zKodem[size_t(i)])
                kodyNowych.insert(edycja_listy::kod<R>(nowe.lista, i));
        }
        wynik = {};
        int wolny = 0; // no free slot before it that an entry of the file may take
        for (int i = 0; i < int(nowe.zKodem.size()); ++i) {
            const bool zKodem = nowe.zKodem[size_t(i)];
            const QString kod = edycja_listy::kod<R>(nowe.lista, i);
            int slot = zKodem ? sloty.value(kod, -1) : -1;
            if (slot < 0) {
                // A free slot whose code no entry of the file claims.
                while (wolny < R::Lista::slots
                       && (R::wUzyciu(lista, wolny) || kodyNowych.contains(edycja_listy::kod<R>(lista, wolny))))
                    ++wolny;
                if (wolny == R::Lista::slots)
                    throw Notice(
                        QStringLiteral("Nic nie zapisano: lista mieści %1, a na liście i w pliku jest ich więcej.")
                            .arg(R::ilu(R::Lista::slots)));
                slot = wolny;
            }
            ++(R::wUzyciu(lista, slot) ? wynik.zastapione : wynik.dodane);
            edycja_listy::wpisz<R>(lista, slot, wpisListy<R>(nowe.lista, i).pola);
            if (const QString byl = edycja_listy::kod<R>(lista, slot); zKodem && byl != kod) {
                if (sloty.value(byl) == slot)
                    sloty.remove(byl);
                edycja_listy::ustawKod<R>(lista, slot, kod);
                sloty.insert(kod, slot);
            }
        }
    });
    return wynik;
}
