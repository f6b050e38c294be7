// Prepares a demo data folder: the four subfolders, seller data, bill
// parameters, the print font, and a small client and service list. An
// existing folder is left alone, so bills written in it are never lost.

#include "data/czcionka.h"
#include "data/data_path.h"
#include "data/io_error.h"
#include "data/listy.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/pliki.h"
#include "data/siec.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// UTF-16 literals keep the Polish letters independent of the narrow character encoding. An empty
// string stands for an address line or tax number the client does not have.
struct Klient
{
    // Index 0 to 3 goes to odbiorca1 to odbiorca4 of the list record, in that order.
    const char16_t *odbiorca[4];
    const char16_t *nip;
};

const Klient klienci[] = {
    {{u"Pracownia Krawiecka \"Igiełka\"", u"Anna Wiśniewska", u"ul. Długa 12", u"31-147 Kraków"}, u"676-101-22-33"},
    {{u"Jan Kowalski", u"", u"ul. Ogrodowa 5/3", u"30-001 Kraków"}, u""},
    {{u"Zakład Fryzjerski Łucja Żak", u"", u"os. Słoneczne 7", u"32-020 Wieliczka"}, u"683-000-45-67"},
    {{u"Biuro Rachunkowe Bilans s.c.", u"", u"ul. Św. Marka 18", u"31-012 Kraków"}, u"675-222-11-00"},
};

struct Usluga
{
    // The price is text too and is passed on as written, so "3.50" keeps its dot and its trailing
    // zero.
    const char16_t *nazwa, *pkwiu, *jm, *brutto;
};

const Usluga uslugi[] = {
    {u"Strzyżenie męskie", u"96.02.11.0", u"szt.", u"45.00"},
    {u"Naprawa obuwia - wymiana fleków", u"95.23.10.0", u"para", u"30.00"},
    {u"Korepetycje z matematyki", u"85.59.13.0", u"godz.", u"80.00"},
    {u"Usługa transportowa", u"49.41.19.0", u"km", u"3.50"},
    {u"Przegląd roweru", u"95.29.12.0", u"szt.", u"120.00"},
};

// Both lists are built the same way: create the file, read it back, fill some slots, then write
// the whole record again. Slots not filled here keep what the reading brought.
void zapiszListy(const QString &root)
{
    const QString kli = root + QStringLiteral("/Uslugi/przyklad.kli");
    UtworzListeKlientow(kli);
    auto k = CzytajListeKlientow(kli);
    // Clients 0, 1, 2 and 3 go to slots 0, 1, 3 and 4, so the record needs at least one slot more
    // than there are clients.
    for (int i = 0; i < int(std::size(klienci)); ++i) {
        // Slot 2 stays empty: slots in use need not be contiguous.
        const int slot = i < 2 ? i : i + 1;
        // The record keeps one array for each address line, indexed by slot, so linie[l][slot] is
        // line l of one client. The pointers must stay in the order of Klient::odbiorca.
        ShortString<80> *linie[4] = {k->odbiorca1, k->odbiorca2, k->odbiorca3, k->odbiorca4};
        for (int l = 0; l < 4; ++l)
            linie[l][slot].setText(QString::fromUtf16(klienci[i].odbiorca[l]));
        k->nip_odbiorcy[slot].setText(QString::fromUtf16(klienci[i].nip));
    }
    writeRecordFile(kli, *k);

    const QString usl = root + QStringLiteral("/Uslugi/przyklad.usl");
    UtworzListeUslug(usl);
    auto u = CzytajListeUslug(usl);
    // Unlike the clients, the services fill their slots from 0 without a gap, so the table index
    // is the slot.
    for (int i = 0; i < int(std::size(uslugi)); ++i) {
        u->nazwa[i].setText(QString::fromUtf16(uslugi[i].nazwa));
        u->pkwiu[i].setText(QString::fromUtf16(uslugi[i].pkwiu));
        u->jm[i].setText(QString::fromUtf16(uslugi[i].jm));
        u->brutto[i].setText(QString::fromUtf16(uslugi[i].brutto));
    }
    writeRecordFile(usl, *u);
}

void przygotuj(const QString &root)
{
    // mkpath also makes root and its missing parents, so this has to come before the first record
    // file is written.
    for (const QString &folder : pliki::foldery)
        QDir(root).mkpath(folder);

    // The folder stays its own data root wherever it is moved.
    TSiec siec{};
    writeRecordFile(dataPath(root, pliki::siec), siec);

    // The braces value-initialise the record, so a field not set below does not carry stray memory
    // into the file.
    TFirma firma{};
    firma.sprzedawca1.setText(QStringLiteral("Usługi Remontowe Marek Nowak"));
    firma.sprzedawca2.setText(QStringLiteral("ul. Floriańska 21"));
    firma.sprzedawca3.setText(QStringLiteral("31-019 Kraków"));
    firma.nip_sprzedawcy.setText(QStringLiteral("679-123-45-67"));
    firma.bank.setText(QStringLiteral("Bank Spółdzielczy w Krakowie"));
    firma.konto.setText(QStringLiteral("12 3456 7890 1234 5678 9012 3456"));
    writeRecordFile(dataPath(root, pliki::firma), firma);

    TRachunekParam p{};
    p.miejscowosc.setText(QStringLiteral("Kraków"));
    p.numerator.setText(QStringLiteral("0"));
    // The current year goes in as text: a run in 2025 gives "2025" here and "K/2025" for
    // rozszerzenie_k.
    p.rozszerzenie.setText(QString::number(QDate::currentDate().year()));
    p.numerator_k.setText(QStringLiteral("0"));
    p.rozszerzenie_k.setText(QStringLiteral("K/") + QString::number(QDate::currentDate().year()));
    p.podpis.setText(QStringLiteral("Marek Nowak"));
    p.kopie.setText(QStringLiteral("2"));
    p.stopka.setText(QStringLiteral("Dziękujemy za skorzystanie z naszych usług."));
    writeRecordFile(dataPath(root, pliki::rachunek), p);

    TCzcionka font{};
    font.czcionka.setText(QStringLiteral("Arial"));
    font.rozmiar = 8;
    writeRecordFile(dataPath(root, pliki::czcionka), font);

    zapiszListy(root);
}

const char usage[] = "Użycie: demo_dane KATALOG\n"
                     "Zakłada w KATALOGU przykładowy katalog danych: dane sprzedawcy, parametry rachunków,\n"
                     "czcionkę wydruku, listy klientów i usług. Istniejący KATALOG zostaje taki, jaki jest.\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Stays empty unless there is exactly one argument, so "--help" followed by another word is
    // not taken as help: it ends in the usage text on stderr and code 2.
    const QByteArray argument = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    if (argument == "--help" || argument == "-h") {
        std::printf("%s", usage);
        return 0;
    }
    // A folder name never starts with "-" here: an option we do not know is
    // refused rather than taken for the folder to make.
    if (argc != 2 || argument.startsWith('-')) {
        if (argument.startsWith('-'))
            std::fprintf(stderr, "demo_dane: nieznana opcja %s\n", argv[1]);
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    // A relative name is resolved against the current folder: "demo" given in /tmp becomes
    // /tmp/demo.
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Anything of that name counts, a plain file as well as a folder, and finding it is a success,
    // not an error.
    if (QFileInfo::exists(root))
        return 0;
    try {
        przygotuj(root);
    } catch (const IoError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
