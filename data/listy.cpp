/*
 * Builds new client and service lists with numbered slots, creates their files where missing and
 * reads them back. The lists live on the heap, as a client list alone takes about 3.5 MB.
 */
#include "data/listy.h"

#include "data/one_record_file.h"

namespace {

template<int N>
void numberSlots(ShortString<N> *kod, int slots)
{
    // Padding does not cut longer numbers: slot 0 gets "01", slot 99 "100".
    for (int i = 0; i < slots; ++i)
        kod[i].setText(QString::number(i + 1).rightJustified(2, u'0'));
}

template<typename List>
std::unique_ptr<List> readList(const QString &path)
{
    auto list = std::make_unique<List>();
    readRecordFile(path, *list);
    return list;
}

} // namespace

std::unique_ptr<TKlienci> nowaListaKlientow()
{
    auto list = std::make_unique<TKlienci>();
    numberSlots(list->kod, TKlienci::slots);
    return list;
}

std::unique_ptr<TUslugi> nowaListaUslug()
{
    auto list = std::make_unique<TUslugi>();
    numberSlots(list->kod, TUslugi::slots);
    return list;
}

bool UtworzListeKlientow(const QString &path)
{
    // UtworzJesliBrak looks again under the file's lock, so a list another workstation makes in
    // between is kept.
    return !fileExists(path) && UtworzJesliBrak(path, *nowaListaKlientow());
}

bool UtworzListeUslug(const QString &path)
{
    return !fileExists(path) && UtworzJesliBrak(path, *nowaListaUslug());
}

std::unique_ptr<TKlienci> CzytajListeKlientow(const QString &path)
{
    return readList<TKlienci>(path);
}

std::unique_ptr<TUslugi> CzytajListeUslug(const QString &path)
{
    return readList<TUslugi>(path);
}
