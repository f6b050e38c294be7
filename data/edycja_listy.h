#pragma once

#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/pole_tekstowe.h"
#include "data/rodzaje_list.h"

#include <QDir>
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
