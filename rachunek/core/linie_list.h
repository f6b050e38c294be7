#pragma once

#include "data/dokument.h"
#include "data/listy.h"

#include <QStringList>

#include <vector>

// The lines of the pick-list panel.
QString liniaKlienta(const TKlienci &lista, int slot);
QString liniaUslugi(const TUslugi &lista, int slot);
QString liniaRachunku(const TDokument &dokument);

// The first line (from 0) holding the phrase, case-sensitive; -1 when none
// does or the phrase is empty.
int znajdzLinie(const QStringList &linie, const QString &fraza);

// The lines of a pick list and, for each, the entry it stands for: a slot of
// a list or a register position.
struct ListaWyboru
{
    QStringList linie;
    std::vector<qint64> wpisy;
};

// A line for every slot in use, in slot order.
ListaWyboru listaKlientow(const TKlienci &lista);
ListaWyboru listaUslug(const TUslugi &lista);
