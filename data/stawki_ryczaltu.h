#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The lump-sum tax rates (ryczałt od przychodów ewidencjonowanych) of the
// office's services, by the service's code in the service lists or by its
// PKWiU, with one default rate; and the taxpayer's data the income record
// sent to the tax office names. A text file of this product's own,
// "Uslugi\stawki_ryczaltu.txt" (UTF-8, one "name=value" a line), changed
// as a whole under its own lock.
struct StawkiRyczaltu
{
    QString domyslna; // "8.5"; empty: none
    QMap<QString, QString> wgKodu; // the service code ("01") to its rate
    QMap<QString, QString> wgPkwiu; // the PKWiU ("96.02.11.0") to its rate

    // Who keeps the record: a person (first name, surname, date of birth)
    // or a company (its full name); the tax office's four-digit code.
    struct Podatnik
    {
        QString urzad, imie, nazwisko, dataUrodzenia, nazwa, email;
        bool operator==(const Podatnik &) const = default;
    } podatnik;

    bool operator==(const StawkiRyczaltu &) const = default;
};

namespace stawkiRyczaltu {

// The taxpayer's fields by their names in the file and in the tool's options.
struct PolePodatnika
{
    const char16_t *nazwa;
    QString StawkiRyczaltu::Podatnik::*pole;
};
const std::vector<PolePodatnika> &polaPodatnika();

// The rates the law knows, as the income record writes them.
const QStringList &dozwolone();
// A rate as people type it ("8,5", "8.5%", " 12 ") as the record writes it
// ("8.5", "12"); nothing for one the law does not know.
std::optional<QString> stawka(const QString &tekst);
// What the file holds; an empty table where there is none. Throws IoError,
// or Notice naming a line that cannot be read.
StawkiRyczaltu czytaj(const QString &plik);
StawkiRyczaltu zTekstu(const QByteArray &tekst);
QByteArray tekst(const StawkiRyczaltu &stawki);
// What the person changed from `wczytane` to `nowe`, made in `plik` (as it
// is under the lock): a change of another field saved elsewhere meanwhile
// stays.
void przeniesZmiany(StawkiRyczaltu &plik, const StawkiRyczaltu &wczytane, const StawkiRyczaltu &nowe);
// Changes the file under its lock, read again under it. Throws IoError or
// Notice; nothing is written then.
StawkiRyczaltu zmien(const QString &plik, const std::function<void(StawkiRyczaltu &)> &zmiana);

} // namespace stawkiRyczaltu
