#pragma once

#include "data/liczebnik.h"
#include "data/listy.h"
#include "data/pola.h"

#include <QStringList>

#include <memory>

// The two kinds of list, for code that works on either: names, files, and
// which fields a person edits. `kod` is set when a list is made; the other
// fields that are not edited (`pole5` of a service, the client base's own
// data) belong to the modules that keep them and stay as they are.

struct Klienci
{
    using Lista = TKlienci;
    static constexpr QStringView polecenie = u"klienci";
    static constexpr QStringView domyslna = u"klienci.dat";
    static constexpr QStringView rozszerzenie = u".kli";
    static constexpr const char *wymagane = "odbiorca1";
    static QString ilu(qint64 n)
    {
        return liczebnik(n, QStringLiteral("klienta"), QStringLiteral("klientów"), QStringLiteral("klientów"));
    }
    // As a count stands alone: "1 klient", "3 klienci", "5 klientów".
    static QString ile(qint64 n)
    {
        return liczebnik(n, QStringLiteral("klient"), QStringLiteral("klienci"), QStringLiteral("klientów"));
    }
    static std::unique_ptr<Lista> nowa() { return nowaListaKlientow(); }
    static bool utworz(const QString &path) { return UtworzListeKlientow(path); }
    static std::unique_ptr<Lista> czytaj(const QString &path) { return CzytajListeKlientow(path); }
    static bool wUzyciu(const Lista &l, int slot) { return !l.odbiorca1[slot].isEmpty(); }
    static constexpr const char *kwota = nullptr;
    static bool edytowane(const char *pole) { return qstrcmp(pole, "kod") != 0; }
    // Per field, the names people give its column, the caption first.
    static const QList<QStringList> &kolumny()
    {
        static const QList<QStringList> k = {
            {QStringLiteral("Kod")},
            {QStringLiteral("Nabywca"), QStringLiteral("Nazwa"), QStringLiteral("Klient"), QStringLiteral("Odbiorca")},
            {QStringLiteral("Adres"), QStringLiteral("Ulica")},
            {QStringLiteral("Miejscowość"), QStringLiteral("Kod i miejscowość"), QStringLiteral("Miasto")},
            {QStringLiteral("Wiersz 4")},
            {QStringLiteral("NIP")}};
        return k;
    }
    template<typename L, typename V>
    static void pola(L &l, int slot, V &&v)
    {
        polaKlienta(l, slot, v);
    }
};

struct Uslugi
{
    using Lista = TUslugi;
    static constexpr QStringView polecenie = u"uslugi";
    static constexpr QStringView domyslna = u"uslugi.dat";
    static constexpr QStringView rozszerzenie = u".usl";
    static constexpr const char *wymagane = "nazwa";
    static QString ilu(qint64 n)
    {
        return liczebnik(n, QStringLiteral("usługę"), QStringLiteral("usługi"), QStringLiteral("usług"));
    }
    static QString ile(qint64 n)
    {
        return liczebnik(n, QStringLiteral("usługa"), QStringLiteral("usługi"), QStringLiteral("usług"));
    }
    static std::unique_ptr<Lista> nowa() { return nowaListaUslug(); }
    static bool utworz(const QString &path) { return UtworzListeUslug(path); }
    static std::unique_ptr<Lista> czytaj(const QString &path) { return CzytajListeUslug(path); }
    static bool wUzyciu(const Lista &l, int slot) { return !l.nazwa[slot].isEmpty(); }
    static bool edytowane(const char *pole) { return qstrcmp(pole, "kod") != 0 && qstrcmp(pole, "pole5") != 0; }
    static const QList<QStringList> &kolumny()
    {
        static const QList<QStringList> k = {
            {QStringLiteral("Kod")},
            {QStringLiteral("Nazwa usługi"), QStringLiteral("Nazwa"), QStringLiteral("Usługa")},
            {QStringLiteral("PKWiU")},
            {QStringLiteral("J.m."), QStringLiteral("Jednostka")},
            {QStringLiteral("Pole 5")},
            {QStringLiteral("Cena brutto"), QStringLiteral("Cena"), QStringLiteral("Brutto")}};
        return k;
    }
    // The field a spreadsheet should see as a number.
    static constexpr const char *kwota = "brutto";
    template<typename L, typename V>
    static void pola(L &l, int slot, V &&v)
    {
        polaUslugi(l, slot, v);
    }
};

// The names of a slot's fields, in the order of the record.
template<typename R>
QStringList nazwyPol()
{
    static const QStringList nazwy = [] {
        QStringList n;
        const auto wzor = std::make_unique<typename R::Lista>();
        R::pola(*wzor, 0, [&](const char *nazwa, const auto &) { n << QString::fromLatin1(nazwa); });
        return n;
    }();
    return nazwy;
}

// The captions of the fields for people, in the same order.
template<typename R>
QStringList podpisyPol()
{
    QStringList p;
    for (const QStringList &nazwy : R::kolumny())
        p << nazwy.front();
    return p;
}

// How many characters each field holds, in the same order.
template<typename R>
QList<int> pojemnosciPol()
{
    static const QList<int> pojemnosci = [] {
        QList<int> p;
        const auto wzor = std::make_unique<typename R::Lista>();
        R::pola(*wzor, 0, [&](const char *, const auto &pole) { p << pole.capacity; });
        return p;
    }();
    return pojemnosci;
}
