// "ewidencja" and "stawki": the income record of the lump-sum tax made from
// the bills, as JPK_EWP for the tax office or CSV for a spreadsheet; and the
// services' rates and the taxpayer's data it needs.

#include "data/atomic_file_writer.h"
#include "data/data_path.h"
#include "data/liczebnik.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/stawki_ryczaltu.h"
#include "rachunek/core/ewidencja_przychodow.h"
#include "rachunek/core/kwoty.h"
#include "rachunki/console.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shows a rate the Polish way: "8.5" becomes "8,5%". The copy is needed because replace() changes
// the string it is called on.
QString procent(const QString &stawka)
{
    return QString(stawka).replace(u'.', u',') + u'%';
}

// The period of --rok and --miesiac.
std::pair<QDate, QDate> okres(const Arguments &a)
{
    // toInt gives 0 for text that is not a number, so the flags are what tell bad input apart.
    // Both ends of the returned period belong to it.
    bool rokLiczba = false, miesiacLiczba = false;
    const int rok = a.option(u"rok"_s).toInt(&rokLiczba);
    if (!rokLiczba || rok < 1900 || rok > 2050)
        throw Notice(u"Opcja --rok to rok, np. 2027, nie „"_s + a.option(u"rok"_s) + u"”.");
    // Without a month the period is the whole calendar year.
    if (!a.has(u"miesiac"_s))
        return {QDate(rok, 1, 1), QDate(rok, 12, 31)};
    const int miesiac = a.option(u"miesiac"_s).toInt(&miesiacLiczba);
    if (!miesiacLiczba || miesiac < 1 || miesiac > 12)
        throw Notice(u"Opcja --miesiac to miesiąc od 1 do 12, nie „"_s + a.option(u"miesiac"_s) + u"”.");
    const QDate od(rok, miesiac, 1);
    // The month's last day is found by stepping to the next month and back one day, which takes
    // care of leap years and December: 2028-02-01 goes to 2028-03-01 and then 2028-02-29.
    return {od, od.addMonths(1).addDays(-1)};
}

// "KLUCZ=STAWKA" of --kod and --pkwiu into `mapa`; an empty rate removes it.
void ustawStawke(QMap<QString, QString> &mapa, const QString &opcja, const QString &wartosc)
{
    // Splits at the first "=": "01=8,5" has it at 2, giving the key "01" and the rate "8,5".
    // Without "=", indexOf gives -1 and both parts hold the whole text, which is why `rowna` is
    // tested before either is used.
    const qsizetype rowna = wartosc.indexOf(u'=');
    const QString klucz = wartosc.left(rowna).trimmed();
    const QString tekst = wartosc.mid(rowna + 1).trimmed();
    if (rowna < 0 || klucz.isEmpty() || klucz.contains(u'\n'))
        throw Notice(u"Opcja --"_s + opcja + u" to " + opcja.toUpper() + u"=STAWKA, np. 01=8,5 (pusta stawka usuwa), nie „"
                     + wartosc + u"”.");
    // An empty rate has to be handled before stawka() is asked, as this is how an entry is
    // removed. Removing a key that is not there changes nothing.
    if (tekst.isEmpty()) {
        mapa.remove(klucz);
        return;
    }
    const std::optional<QString> s = stawkiRyczaltu::stawka(tekst);
    if (!s)
        throw Notice(u"Stawka ryczałtu to jedna z: "_s + stawkiRyczaltu::dozwolone().join(u", ").replace(u'.', u',')
                     + u" (w procentach), nie „" + tekst + u"”.");
    // Stores the form that stawka() returned, not the text as typed; an existing rate for the key
    // is replaced.
    mapa.insert(klucz, *s);
}

} // namespace

// Runs in stages: the options are checked, the rates, service codes and register are read, the
// content is built in memory, and only then is the target written. A failure in an earlier stage
// therefore leaves the target file untouched.
int ewidencja(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"rok"_s, u"miesiac"_s, u"jpk"_s, u"csv"_s},
                                       {u"korekta"_s});
    const QString uzycie = u"ewidencja --rok RRRR [--miesiac MM] --jpk PLIK [--korekta] | --csv PLIK"_s;
    requireWords(a, 0, uzycie);
    // Comparing the two has() results refuses both cases at once: neither --jpk nor --csv, and
    // both together. --korekta is accepted only with --jpk, since the CSV has no use for it.
    if (!a.has(u"rok"_s) || a.has(u"jpk"_s) == a.has(u"csv"_s) || (a.has(u"korekta"_s) && !a.has(u"jpk"_s)))
        throw Notice(u"Użycie: rachunki "_s + uzycie);
    const std::pair<QDate, QDate> zakres = okres(a);
    const QDate od = zakres.first, doDnia = zakres.second;
    const Katalogi kat = katalogi(a);
    const QString plikStawek = kat.plik(pliki::stawki_ryczaltu);
    // Each file is read under its own namingFile, so an error names the file that failed and not
    // the one being written.
    const StawkiRyczaltu stawki = namingFile(plikStawek, [&] { return stawkiRyczaltu::czytaj(plikStawek); });
    const QString folderList = dataPath(kat.dane, pliki::folder_list);
    const QHash<QString, QString> kody = namingFile(folderList, [&] { return kodyUslug(folderList); });
    const QString rejestr = kat.plik(pliki::rejestr);
    const EwidencjaPrzychodow e =
        namingFile(rejestr, [&] { return ewidencjaPrzychodow(rejestr, stawki, kody, od, doDnia); });

    QByteArray tresc;
    // The seller's data is needed only for JPK, so a CSV can be made without reading that file.
    if (a.has(u"jpk"_s)) {
        const QString plikFirmy = kat.plik(pliki::firma);
        const TFirma firma = namingFile(plikFirmy, [&] { return readOrEmpty<TFirma>(plikFirmy); });
        tresc = jpkEwp(e, firma, stawki.podatnik, QDateTime::currentDateTime(), a.has(u"korekta"_s));
    } else {
        tresc = csvEwidencji(e).toUtf8();
    }
    // Exactly one of the two options is present by now, so whichever it is holds the target path,
    // taken relative to the current directory.
    const QString cel = QDir::current().absoluteFilePath(a.option(a.has(u"jpk"_s) ? u"jpk"_s : u"csv"_s));
    namingFile(cel, [&] { writeWholeFile(cel, tresc.constData(), tresc.size()); });

    // Totals for the closing message only: for each rate in the record, the amounts at that rate
    // are added up over all entries. The file's content is already finished.
    QStringList wgStawek;
    for (const QString &s : e.stawki()) {
        qint64 suma = 0;
        for (const WpisEwidencji &w : e.wpisy)
            suma += w.kwoty.value(s);
        wgStawek << procent(s) + u": " + zlote(suma);
    }
    k.out << "Zapisano ewidencję przychodów od " << od.toString(Qt::ISODate) << " do " << doDnia.toString(Qt::ISODate)
          << " (" << liczebnik(qint64(e.wpisy.size()), u"wpis"_s, u"wpisy"_s, u"wpisów"_s) << ", przychód "
          << zlote(e.suma()) << (wgStawek.isEmpty() ? QString() : u"; "_s + wgStawek.join(u", ")) << ") w pliku "
          << QDir::toNativeSeparators(cel) << '.' << Qt::endl;
    return 0;
}

// Shows the stored rates and taxpayer data, after changing them if options ask for it. Both paths
// give a StawkiRyczaltu, so the printing below is the same for either.
int stawki(const QStringList &argumenty, Console &k)
{
    // The taxpayer option names come from the same table that later copies their values, so a
    // field added there is both accepted and stored.
    QStringList podatnik;
    for (const stawkiRyczaltu::PolePodatnika &p : stawkiRyczaltu::polaPodatnika())
        podatnik << QString::fromUtf16(p.nazwa);
    const Arguments a =
        parseArguments(argumenty, QStringList{u"katalog"_s, u"domyslna"_s, u"kod"_s, u"pkwiu"_s} + podatnik, {});
    requireWords(a, 0,
                 u"stawki [--domyslna STAWKA] [--kod KOD=STAWKA] [--pkwiu PKWIU=STAWKA] [--urzad KOD] [--imie TEKST] "
                 u"[--nazwisko TEKST] [--data-urodzenia RRRR-MM-DD] [--nazwa TEKST] [--email ADRES]"_s);
    // Called only for the Notice it throws on a bad date; the result is dropped and the text
    // itself is stored below. An empty value skips the check, so the date can be cleared.
    if (a.has(u"data_urodzenia"_s) && !a.option(u"data_urodzenia"_s).isEmpty())
        dateOption(a, u"data_urodzenia"_s, {});
    const QString plik = katalogi(a).plik(pliki::stawki_ryczaltu);
    // --katalog only says where the file is. Given alone, or with no options at all, the command
    // just reads and shows.
    const bool zmiana = std::any_of(a.options.keyBegin(), a.options.keyEnd(), [](const QString &o) { return o != u"katalog"; });
    const StawkiRyczaltu s = namingFile(plik, [&] {
        if (!zmiana)
            return stawkiRyczaltu::czytaj(plik);
        return stawkiRyczaltu::zmien(plik, [&](StawkiRyczaltu &t) {
            if (a.has(u"domyslna"_s)) {
                const QString d = a.option(u"domyslna"_s).trimmed();
                const std::optional<QString> st = stawkiRyczaltu::stawka(d);
                // An empty value is allowed and clears the default rate, as `st` is then empty and
                // value_or gives an empty string. Any other text must be a permitted rate.
                if (!d.isEmpty() && !st)
                    throw Notice(u"Stawka ryczałtu to jedna z: "_s
                                 + stawkiRyczaltu::dozwolone().join(u", ").replace(u'.', u',') + u", nie „" + d + u"”.");
                t.domyslna = st.value_or(QString());
            }
            if (a.has(u"kod"_s))
                ustawStawke(t.wgKodu, u"kod"_s, a.option(u"kod"_s));
            if (a.has(u"pkwiu"_s))
                ustawStawke(t.wgPkwiu, u"pkwiu"_s, a.option(u"pkwiu"_s));
            // `pole` is a pointer to a member of Podatnik, so one loop serves all the fields.
            // Options not given leave their field alone, while an empty value clears it.
            // simplified() also joins inner blanks: "Jan  Maria " is stored as "Jan Maria".
            for (const auto &[nazwa, pole] : stawkiRyczaltu::polaPodatnika()) {
                if (a.has(QString::fromUtf16(nazwa)))
                    t.podatnik.*pole = a.option(QString::fromUtf16(nazwa)).simplified();
            }
        });
    });
    // Printed from what reading or changing returned, not from the options.
    k.out << "Stawka domyślna: " << (s.domyslna.isEmpty() ? u"brak"_s : procent(s.domyslna)) << '\n';
    for (auto i = s.wgKodu.cbegin(); i != s.wgKodu.cend(); ++i)
        k.out << "Usługa o kodzie " << i.key() << ": " << procent(i.value()) << '\n';
    for (auto i = s.wgPkwiu.cbegin(); i != s.wgPkwiu.cend(); ++i)
        k.out << "PKWiU " << i.key() << ": " << procent(i.value()) << '\n';
    const StawkiRyczaltu::Podatnik &p = s.podatnik;
    // A filled `nazwa` takes the place of the first name, surname and birth date. trimmed()
    // removes the blank left over when only one of the two names is set.
    k.out << "Podatnik: "
          << (p.nazwa.isEmpty() ? QString(p.imie + u' ' + p.nazwisko).trimmed()
                                    + (p.dataUrodzenia.isEmpty() ? QString() : u", ur. "_s + p.dataUrodzenia)
                                : p.nazwa)
          << "; urząd skarbowy: " << (p.urzad.isEmpty() ? u"nie podano"_s : p.urzad)
          << (p.email.isEmpty() ? QString() : u"; e-mail: "_s + p.email) << Qt::endl;
    return 0;
}
