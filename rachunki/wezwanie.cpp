// "wezwanie": a reminder to pay to one buyer, in a PDF file.

#include "rachunki/wezwanie.h"

#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/io_error.h"
#include "druk/druk_qt.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/poczta.h"
#include "rachunek/core/wezwanie.h"
#include "rachunki/katalogi.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

// Gathers the data of the reminder, prints it to a PDF file in either mode, and with --wyslij then
// opens a message with that file attached to it as its subject matter. Each failure leaves as a
// Notice, so the closing line is printed only when everything before it has worked.
int wezwanie(const QStringList &argumenty, Console &k)
{
    const Arguments a =
        parseArguments(argumenty, {u"katalog"_s, u"klient"_s, u"na_dzien"_s, u"pdf"_s, u"do"_s}, {u"wyslij"_s});
    const QString uzycie = u"wezwanie --klient TEKST [--na-dzien RRRR-MM-DD] --pdf PLIK|--wyslij [--do ADRES]"_s;
    requireWords(a, 0, uzycie);
    const bool wyslij = a.has(u"wyslij"_s);
    // Comparing the two flags for equality refuses both cases that make no sense: --pdf together
    // with --wyslij (true == true) and neither of them (false == false). An address is accepted
    // only when a message is to be opened.
    if (!a.has(u"klient"_s) || a.option(u"klient"_s).trimmed().isEmpty() || a.has(u"pdf"_s) == wyslij
        || (a.has(u"do"_s) && !wyslij))
        throw Notice(u"Użycie: rachunki "_s + uzycie);
    const Katalogi kat = katalogi(a);
    // Filled by daneWezwania and needed later, when the buyer's address is taken from it.
    TDokument ostatni{};
    const DaneWezwania dane = [&] {
        try {
            return daneWezwania(kat.plik(pliki::rejestr), kat.plik(pliki::firma), kat.plik(pliki::rachunek),
                                readOrDefault<TCzcionka>(kat.wStarcie(pliki::czcionka)), a.option(u"klient"_s).trimmed(),
                                false, dateOption(a, u"na_dzien"_s, QDate::currentDate()), ostatni);
        } catch (const IoError &e) {
            // Several files are read in one call, so the message is made from the error itself;
            // namingFile would need one path to name.
            throw Notice(describeFileError(e));
        }
    }();
    const QString nabywca = dane.nabywca.value(0).trimmed();
    // A relative --pdf path is resolved against the current folder, so the messages show the full
    // path.
    const QString cel = wyslij ? plikWezwaniaDoWyslania(nabywca, dane.naDzien)
                               : QDir::current().absoluteFilePath(a.option(u"pdf"_s));
    namingFile(cel, [&] {
        zapiszPdf(u"Wezwanie do zapłaty – "_s + nabywca, [&](PrintSurface &surface) { drukujWezwanie(surface, dane); },
                  cel);
    });
    const QString opis = u"wezwanie do zapłaty ("_s + QString::number(dane.rachunki.size()) + u" rach., razem "
        + zlote(dane.razem()) + u") dla " + nabywca;
    if (!wyslij) {
        k.out << "Zapisano " << opis << ": " << QDir::toNativeSeparators(cel) << Qt::endl;
        return 0;
    }
    // An address given with --do wins over the one found in the bill. It may be empty: the message
    // is still opened, and the closing line then leaves out the address.
    const QString adres = a.has(u"do"_s) ? a.option(u"do"_s) : adresNabywcy(ostatni);
    // The function returns the reason of a failure as text; an empty text means success. The PDF
    // written above stays in place either way.
    if (const QString blad = otworzWiadomosc(cel, u"Wezwanie do zapłaty"_s, adres); !blad.isEmpty())
        throw Notice(blad);
    k.out << "Otwarto w programie pocztowym " << opis << " (" << QDir::toNativeSeparators(cel) << ")"
          << (adres.isEmpty() ? QString() : u", do: "_s + adres) << '.' << Qt::endl;
    return 0;
}
