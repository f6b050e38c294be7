// "sprawdz": every file of the data folder read as the programs read it, and
// every fault that would stop or mislead them listed.

#include "data/data_path.h"
#include "data/dziennik.h"
#include "data/dziennik_plikow.h"
#include "data/leading_integer.h"
#include "data/historia_firmy.h"
#include "data/liczebnik.h"
#include "data/stawki_ryczaltu.h"
#include "data/links.h"
#include "data/nowy_katalog_danych.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/pola.h"
#include "data/rejestr.h"
#include "data/przywracanie.h"
#include "data/temporary_files.h"
#include "data/zaplaty.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/numeracja.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"
#include "wymiana/csv.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The smallest base size of the print font that reads well.
constexpr int najmniejszyRozmiar = 6;

// Gathers what the checks of one run find: each takes a path, reads the file as whole records or
// through the reader of that file's own module, and prints a line for each fault. A fault goes
// through problem(), which counts it; a remark goes through uwaga(), which does not. czytaj()
// guards the raw reading, rekord() turns bytes into a record, and jeden(), lista() and szablony()
// add the checks of fields. Checks return or go on after a fault instead of ending the run, so one
// broken file does not hide the next. sprawdz() below calls them in order and turns the count into
// its result.
class Sprawdzanie
{
public:
    Sprawdzanie(const Katalogi &kat, Console &k)
        : m_kat(kat)
        , m_k(k)
    {}

    // sprawdz() returns 1 when this is above zero, so whatever raises it also changes the result
    // of the command.
    qint64 problemy() const { return m_problemy; }

    // Counting and printing stay together here so that the total at the end agrees with the lines
    // above it. A check that prints through uwaga() directly leaves the total as it was.
    void problem(const QString &plik, const QString &opis)
    {
        ++m_problemy;
        uwaga(plik, opis);
    }
    // What the user should know that is no problem.
    void uwaga(const QString &plik, const QString &opis) { m_k.out << nazwa(plik) << ": " << opis << '\n'; }

    // Two folders whose names differ only in case ("Admini" and "ADMINI"):
    // the programs take one of them, maybe not the one holding the data.
    void dwaTakieSame(const QString &folder, const QString &nazwa)
    {
        QStringList takieSame;
        // Hidden folders are listed too. The folder with the exact name matches as well, so one
        // hit is the normal case and none means the folder is missing, which katalog() reports.
        for (const QString &wpis : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (wpis.compare(nazwa, Qt::CaseInsensitive) == 0)
                takieSame << wpis;
        }
        if (takieSame.size() > 1)
            problem(QDir(folder).filePath(nazwa),
                    u"katalogi różniące się tylko wielkością liter: "_s + takieSame.join(u", ")
                        + u" – zostaw jeden z nich");
    }

    // Tells the caller whether it may look inside. isDir() follows links, so a link to an existing
    // folder passes; a link that leads nowhere gets its own text instead of "brak katalogu".
    bool katalog(const QString &folder)
    {
        if (QFileInfo(folder).isDir())
            return true;
        const QString link = danglingLinkText(folder);
        problem(folder, link.isEmpty() ? u"brak katalogu"_s : link);
        return false;
    }

    // The bytes of a file of whole records; a missing file is a problem only
    // when it is required. Returns nothing when there is nothing to check.
    std::optional<QByteArray> czytaj(const QString &plik, qint64 rekord, bool wymagany, const QString &bezPliku = {})
    {
        // The POSIX calls below need the name as the file system's bytes, not as a QString.
        const QByteArray nazwa = QFile::encodeName(plik);
        struct stat st;
        // Stands before the test for a missing file, so a link leading nowhere is a problem even
        // where the file itself is optional.
        if (const QString link = danglingLinkText(plik); !link.isEmpty()) {
            problem(plik, link);
            return std::nullopt;
        }
        // lstat() looks at the name itself and does not follow a link; the stat() below then
        // replaces st with what the link leads to, and the kind is judged by that.
        if (::lstat(nazwa.constData(), &st) != 0) {
            if (wymagany)
                problem(plik, u"brak pliku"_s + bezPliku);
            return std::nullopt;
        }
        // Only a regular file is read: a pipe would hold the check up, a
        // device (a link to /dev/zero) would never end, and the programs
        // refuse both as they refuse a folder.
        if (::stat(nazwa.constData(), &st) != 0) {
            problem(plik, u"nie można odczytać: "_s + describeError(IoError::fromErrno(errno, plik)));
            return std::nullopt;
        }
        // st describes the target of a link here, so a link to a regular file is accepted and
        // read.
        if (!S_ISREG(st.st_mode)) {
            problem(plik, S_ISDIR(st.st_mode) ? u"to katalog, a nie plik"_s : u"to nie jest zwykły plik"_s);
            return std::nullopt;
        }
        QFile file(plik);
        if (!file.open(QIODevice::ReadOnly)) {
            problem(plik, u"nie można odczytać: "_s + describeError(IoError::fromErrno(errno, plik)));
            return std::nullopt;
        }
        QByteArray bytes = file.readAll();
        // Only too few bytes stop the reading; more than a record is passed on for rekord() to
        // report. With a record of 100 bytes, 99 give nothing, while 100 and 101 are both
        // returned.
        if (bytes.size() < rekord) {
            problem(plik,
                    u"plik za krótki: "_s + liczebnik(bytes.size(), u"bajt"_s, u"bajty"_s, u"bajtów"_s)
                        + u", a rekord ma " + QString::number(rekord));
            return std::nullopt;
        }
        return bytes;
    }

    // Reads the beginning of a file as one Record. Null means that czytaj() had nothing to give
    // and has already reported whatever was a problem, so callers just skip the null without a
    // message of their own. A file that is too long is reported but still returned, so its fields
    // get checked too.
    template<typename Record>
    std::unique_ptr<Record> rekord(const QString &plik, bool wymagany, const QString &bezPliku = {})
    {
        const auto bytes = czytaj(plik, sizeof(Record), wymagany, bezPliku);
        if (!bytes)
            return nullptr;
        if (bytes->size() > qsizetype(sizeof(Record)))
            problem(plik, u"plik za długi: "_s + liczebnik(bytes->size(), u"bajt"_s, u"bajty"_s, u"bajtów"_s)
                              + u", a rekord ma " + QString::number(sizeof(Record))
                              + u" – programy czytają tylko początek, a zmian w nim nie zapiszą; sprawdź, skąd "
                                u"wziął się ten plik");
        auto record = std::make_unique<Record>();
        // czytaj() has made sure of at least sizeof(Record) bytes, so the copy stays inside the
        // buffer. It also relies on Record having in memory the very layout of the file; a member
        // that is not plain data would break this.
        std::memcpy(record.get(), bytes->constData(), sizeof(Record));
        return record;
    }

    // A visitor over fields that reports each length byte beyond its field.
    auto dlugosci(const QString &plik, const QString &gdzie)
    {
        // The file name and the place are captured by value because the visitor is used after this
        // method has returned; `this` is only a pointer, so the visitor must not outlive the
        // object. A length equal to the capacity is a full field and passes: with room for 20, a
        // length of 20 is fine and 21 is reported.
        return [this, plik, gdzie](const char *nazwaPola, const auto &pole) {
            if (pole.length > pole.capacity)
                problem(plik,
                        gdzie + u"pole " + QString::fromLatin1(nazwaPola) + u" ma bajt długości "
                            + QString::number(pole.length) + u", a mieści " + QString::number(pole.capacity));
        };
    }

    // A file of one record: its presence and the length bytes of its fields.
    template<typename Record>
    std::unique_ptr<Record> jeden(const QString &plik, bool wymagany = false, const QString &bezPliku = {})
    {
        auto r = rekord<Record>(plik, wymagany, bezPliku);
        if (r)
            pola(*r, dlugosci(plik, {}));
        // The record is returned even when a length byte was wrong, so the caller can go on to
        // check its values.
        return r;
    }

    // Checks one document, whether a record of the register or a template. `gdzie` is put before
    // each message to tell records of one file apart; it is empty for a template, which is a file
    // of its own.
    void dokument(const QString &plik, const QString &gdzie, const TDokument &d, bool rodzajWymagany)
    {
        polaDokumentu(d, dlugosci(plik, gdzie));
        // Table cells are visited by hand, column first, and named by prefix, column name and row
        // counted from 1: row index 0 of a column gives its name followed by "_1", with "k_" in
        // front in the second table.
        const auto tabela = [&](const TDokument::Tabela &t, const QString &przedrostek) {
            for (int c = 0; c < TDokument::kolumny; ++c) {
                for (int r = 0; r < TDokument::wiersze; ++r) {
                    const QString komorka =
                        przedrostek + QString::fromLatin1(kolumnyTabeli[c]) + u'_' + QString::number(r + 1);
                    // The temporary byte array lives to the end of this statement, which covers
                    // the visitor's whole call; a pointer kept for longer would dangle.
                    dlugosci(plik, gdzie)(komorka.toLatin1().constData(), t[c][r]);
                }
            }
        };
        tabela(d.tabela, QString());
        // The second table is looked at only in a correction; in other documents its length bytes
        // are not checked.
        if (d.isKorekta())
            tabela(d.tabela_k, u"k_"_s);
        if (rodzajWymagany && !d.isZwykly() && !d.isKorekta())
            problem(plik, gdzie + u"rodzaj „" + d.rodzaj.text() + u"” – powinien być F albo K");
    }

    // Checks the register from outside in: presence, kind of file, size, then the records, and
    // last what depends on having seen them: payments, numbering and lost bills. A missing
    // register is no problem.
    void rejestr()
    {
        const QString plik = m_kat.plik(pliki::rejestr);
        try {
            if (brakPliku(plik)) {
                // The bill module starts a new one, unless a link leads nowhere.
                if (const QString link = danglingLinkText(plik); !link.isEmpty())
                    problem(plik, link);
                return;
            }
        } catch (const IoError &e) {
            problem(plik, describeError(e));
            return;
        }
        // Has to come before the sizes and the reading, since neither means anything for a folder
        // or a device.
        if (const QFileInfo info(plik); !info.isFile()) {
            problem(plik, info.isDir() ? u"to katalog, a nie plik rejestru"_s : u"to nie jest zwykły plik"_s);
            return;
        }
        // Faults of size do not end the check: the records are still read below. An empty file
        // gets only the first message, as 0 leaves no remainder.
        const qint64 rozmiar = QFileInfo(plik).size();
        if (rozmiar == 0 && QFileInfo(plik).isFile())
            problem(plik,
                    u"pusty rejestr: nie ma w nim nawet rekordu początku bloczka, moduł rachunków go nie "
                    u"otworzy"_s);
        // With records of 1000 bytes, a file of 2300 would be reported as having 300 bytes after
        // the last full record.
        if (rozmiar % qint64(sizeof(TDokument)) != 0)
            problem(plik,
                    u"niepełny ostatni rekord: "_s
                        + liczebnik(rozmiar % qint64(sizeof(TDokument)), u"bajt"_s, u"bajty"_s, u"bajtów"_s)
                        + u" za ostatnim pełnym rekordem");
        try {
            QSet<KluczRachunku> rachunki;
            const QDate poczatek = poczatekHistoriiFirmy();
            qint64 przedHistoria = 0;
            // The reading is passed in as a callback, so each record read is checked by
            // dokument(), handed to `kazdy` for the survey of numbers, and noted for the payments
            // and the history of the seller, without keeping the records in memory.
            const PrzegladNumerow numery = przejrzyjNumery([&](const auto &kazdy) {
                rejestr::czytajWszystkie(plik, [&](qint64 pozycja, const TDokument &d) {
                    dokument(plik, u"pozycja "_s + QString::number(pozycja) + u": ", d, true);
                    kazdy(pozycja, d);
                    // Only ordinary bills enter the set, so zaplaty() will not accept a correction
                    // as the bill a payment belongs to.
                    if (d.isZwykly())
                        rachunki.insert(kluczRachunku(d));
                    // Text that is no ISO date gives an invalid QDate. Both dates are tested with
                    // isValid() below because an invalid one sorts before valid ones and would be
                    // counted as older than the history.
                    const QDate wystawiony = QDate::fromString(d.data_wystawienia.text().trimmed(), Qt::ISODate);
                    if ((d.isZwykly() || d.isKorekta()) && !isStartOfPad(d) && wystawiony.isValid()
                        && poczatek.isValid() && wystawiony < poczatek)
                        ++przedHistoria;
                });
            });
            // One remark for all such bills, through uwaga(): it does not count as a problem, so
            // the command can still end with 0.
            if (przedHistoria > 0)
                uwaga(historiaFirmy::plik(m_kat.plik(pliki::firma)),
                      liczebnik(przedHistoria, u"rachunek wystawiony"_s, u"rachunki wystawione"_s,
                                u"rachunków wystawionych"_s)
                          + u" przed " + poczatek.toString(Qt::ISODate)
                          + u", gdy zaczęła się historia danych sprzedawcy: drukuje się z najstarszymi znanymi "
                            u"danymi sprzedawcy (jeśli wtedy były inne, wydruk ich nie odtworzy)");
            // Must follow the reading above, which fills the set: with a set still empty every
            // payment would be reported as having no bill.
            zaplaty(plik, rachunki);
            numeracja(plik, numery);
            for (const rejestr::Brakujacy &b : rejestr::brakujace(plik))
                problem(plik,
                        u"rachunek nr "_s + numerDokumentu(b.dokument) + u" (" + b.dokument.odbiorca1.text().trimmed()
                            + u"), zapisany na tym stanowisku " + Dziennik::kiedy(b.czas) + u", zniknął z rejestru: nadpisał go spóźniony zapis innego stanowiska – przywróć go: "
                              u"rachunki sprawdz --napraw");
        } catch (const IoError &e) {
            // An IoError from any step of this block ends the checks of the register only;
            // sprawdz() goes on with the lists and templates.
            problem(plik, describeError(e));
        }
    }

    // The lump-sum rates the income record takes its rates from.
    void stawki(const QString &plik)
    {
        try {
            // The rates themselves are not used; what matters is whether reading them throws. Both
            // kinds of exception become a problem here, so neither ends the run.
            stawkiRyczaltu::czytaj(plik);
        } catch (const IoError &e) {
            problem(plik, describeError(e));
        } catch (const Notice &n) {
            problem(plik, n.text());
        }
    }

    // The first day the seller data's history knows; none without one.
    QDate poczatekHistoriiFirmy() const
    {
        // Takes the smallest date whatever the order of the entries. It stays invalid when there
        // are none or the history cannot be read, and rejestr() then counts no bill as older than
        // the history.
        QDate poczatek;
        try {
            for (const WpisFirmy &w : historiaFirmy::czytaj(m_kat.plik(pliki::firma))) {
                if (!poczatek.isValid() || w.od < poczatek)
                    poczatek = w.od;
            }
        } catch (const IoError &) {
            // Said where the folder's files are checked.
        }
        return poczatek;
    }

    // Payments whose bill the register no longer holds (deleted, or its
    // number or date changed), and lines that are no payment.
    void zaplaty(const QString &rejestr, const QSet<KluczRachunku> &rachunki)
    {
        // The payments file is found from the path of the register, not from the data folder.
        const QString plik = zaplaty::plik(rejestr);
        try {
            int uszkodzone = 0;
            // Each payment without a bill is a problem of its own, so two payments for one deleted
            // bill give two lines. Damaged lines are only counted by the reader and reported
            // together after the loop.
            for (const Zaplata &z : zaplaty::czytaj(rejestr, &uszkodzone)) {
                if (!rachunki.contains(z.rachunek))
                    problem(plik, u"zapłata "_s + zlote(z.grosze) + u" z dnia "
                                      + z.data.toString(Qt::ISODate) + u" za rachunek nr " + z.rachunek.opis()
                                      + u" – takiego rachunku nie ma w rejestrze (usunięty albo zmieniono jego "
                                        u"numer lub datę wystawienia)");
            }
            if (uszkodzone > 0)
                problem(plik, liczebnik(uszkodzone, u"wiersz"_s, u"wiersze"_s, u"wierszy"_s)
                                  + u" nie do odczytania jako zapłata – pomijane");
        } catch (const IoError &e) {
            problem(plik, describeError(e));
        }
    }

    // Numbers stored twice, and a running number behind the register (left
    // by a run stopped between storing a bill and writing its number back,
    // or set by hand): issuing corrects the latter by itself.
    void numeracja(const QString &plik, const PrzegladNumerow &numery)
    {
        // One problem for each repeated number, not for each copy: a number held by three records
        // gives a single line listing three positions.
        for (const PowtorzonyNumer &n : numery.powtorzone) {
            QStringList pozycje;
            for (qint64 p : n.pozycje)
                pozycje << QString::number(p);
            problem(plik,
                    (n.korekta ? u"numer rachunku korygującego "_s : u"numer "_s) + n.numer + u" jest w rejestrze "
                        + QString::number(n.pozycje.size()) + u" razy (pozycje " + pozycje.join(u", ")
                        + u") – nadaj jednemu z tych rachunków inny numer w oknie rachunku (Wczytaj rachunek) albo "
                          u"usuń zbędny");
        }
        // A parameters file that cannot be read is told with the others.
        const QString plikParametrow = m_kat.plik(pliki::rachunek);
        // Declared outside the try so that the loop below can use it. It is dereferenced there
        // without a test because the only way past a failed read is the return.
        std::optional<TRachunekParam> p;
        try {
            p = readOrEmpty<TRachunekParam>(plikParametrow);
        } catch (const IoError &) {
            return;
        }
        // Bills and corrections are numbered apart, each with its own counter and extension, so
        // the same check runs twice; the last element is the option named in the advice.
        for (const auto &[korekta, numerator, rozszerzenie, opcja] :
             {std::tuple{false, p->numerator.text(), p->rozszerzenie.text(), u"--numerator"_s},
              std::tuple{true, p->numerator_k.text(), p->rozszerzenie_k.text(), u"--numerator_k"_s}}) {
            // The highest number is sought among documents of the same kind and extension, so
            // numbers issued under another extension do not make the counter look too low.
            const qint64 najwyzszy = numery.najwyzszy(korekta, rozszerzenie);
            // The counter holds the last number given, not the next one. With 12 as the highest in
            // the register, a counter of 12 passes, while 11 is reported with the advice to set
            // 12, and the next bill gets 13.
            if (leadingInteger(numerator) >= najwyzszy)
                continue;
            problem(plikParametrow,
                    (korekta ? u"numerator korekt „"_s : u"numerator „"_s) + numerator
                        + u"” jest niższy niż najwyższy numer w rejestrze (" + QString::number(najwyzszy) + u'/'
                        + rozszerzenie + u") – następny rachunek i tak dostanie numer " + QString::number(najwyzszy + 1)
                        + u"; popraw: rachunki parametry " + opcja + u' ' + QString::number(najwyzszy));
        }
    }

    // Checks a file holding a fixed number of slots, all of them whether used or not. Slots count
    // from 0 in the code and from 1 in the messages, so each gets a visitor of its own carrying
    // its position.
    template<typename Lista, typename Pola>
    void lista(const QString &plik, Pola &&pola)
    {
        const auto l = rekord<Lista>(plik, true);
        if (!l)
            return;
        for (int slot = 0; slot < Lista::slots; ++slot)
            pola(*l, slot, dlugosci(plik, u"pozycja "_s + QString::number(slot + 1) + u": "));
    }

    // A price the suite's modules would read otherwise than this one: they
    // take only "." as the decimal mark, and the digits a text begins with.
    void cena(const QString &plik, int slot, const QString &tekst)
    {
        const std::optional<QString> liczba = numberForModules(tekst);
        if (liczba && *liczba == tekst.trimmed())
            return;
        // Matches what the other modules would take from the start of the text: "12.50" gives
        // 12.50, "12,50" gives 12 because the comma ends the match, and "abc" gives an empty text.
        // Static, so the expression is compiled once and not for every slot.
        static const QRegularExpression poczatek(QStringLiteral(R"(^\s*-?[0-9]*(\.[0-9]+)?)"));
        const QString odczytana = poczatek.match(tekst).captured().trimmed();
        // An empty match or a lone minus is shown as 0. The advice depends on whether the text
        // could be turned into a number at all: if so, saving the service again is enough,
        // otherwise the price has to be typed in.
        problem(plik,
                u"pozycja "_s + QString::number(slot + 1) + u": cena „" + tekst + u"” – inne moduły odczytają "
                    + (odczytana.isEmpty() || odczytana == u"-" ? u"0"_s : odczytana)
                    + (liczba ? u"; zapisz usługę w Kartotece, a cena zostanie zapisana jako " + *liczba
                              : u"; wpisz cenę w Kartotece"_s));
    }

    // Every list in an "Uslugi" folder.
    void listy(const QString &folder)
    {
        QDirIterator it(folder, QDir::Files);
        // Within this method the name hides the namespace `pliki`. The paths are collected and
        // sorted first because QDirIterator promises no order, and the report should not change
        // from run to run.
        QStringList pliki;
        while (it.hasNext())
            pliki << it.next();
        pliki.sort();
        for (const QString &plik : pliki) {
            // Lower case lets names such as KLIENCI.DAT match. The name alone decides which record
            // the file is read as; files with other names are passed over in silence.
            const QString n = QFileInfo(plik).fileName().toLower();
            if (n.endsWith(u".kli") || n == u"klienci.dat")
                lista<TKlienci>(plik, [](auto &l, int s, auto &&v) { polaKlienta(l, s, v); });
            else if (n.endsWith(u".usl") || n == u"uslugi.dat")
                lista<TUslugi>(plik, [&](auto &l, int s, auto &&v) {
                    polaUslugi(l, s, v);
                    cena(plik, s, l.brutto[s].text());
                });
        }
    }

    // Temporary files of writers that were killed, or are still writing,
    // on this or another workstation: the next change of the same file
    // removes those whose process has certainly ended on this machine.
    // Changes of one-record files made here that a late write of another
    // workstation replaced; with `napraw` written back.
    void zastapioneZmiany(const QStringList &foldery, bool napraw)
    {
        // Without `napraw` each replaced change is a problem to list; with it the change is
        // written back and only told as a warning, so it does not raise the count or the result.
        for (const QString &folder : foldery) {
            for (const dziennikPlikow::Wersja &w : dziennikPlikow::zastapione(folder)) {
                const QString kiedy = Dziennik::kiedy(w.czas);
                if (!napraw) {
                    problem(w.plik, u"zmiana zapisana na tym stanowisku "_s + kiedy
                                        + u" została zastąpiona zapisem innego stanowiska, który dotarł do pliku po "
                                          u"przejęciu blokady – przywróć ją: rachunki sprawdz --napraw");
                    continue;
                }
                namingFile(w.plik, [&] { przywrocZmiane(w); });
                m_k.warn(u"przywrócono zmianę pliku "_s + QDir::toNativeSeparators(w.plik) + u" zapisaną na tym stanowisku "
                         + kiedy + u"; zmiana innego stanowiska, która ją zastąpiła, została nią zastąpiona.");
            }
        }
    }

    // Looks at one folder without going into those below it, so sprawdz() calls it for each folder
    // separately. It only reports and deletes nothing.
    void pozostalosci(const QString &folder)
    {
        const QDir dir(folder);
        // Hidden and system entries are asked for as well, since a leftover may have a name
        // starting with a dot, which a plain listing leaves out.
        for (const QFileInfo &info :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // The name alone tells a leftover from other files and also gives the target file and
            // the owner used in the message.
            const auto t = temporaryFile(info.fileName());
            if (!t)
                continue;
            const QString rozmiar =
                info.isDir() ? u"katalog"_s : liczebnik(info.size(), u"bajt"_s, u"bajty"_s, u"bajtów"_s);
            problem(info.filePath(),
                    u"pozostałość przerwanego zapisu pliku "_s + t->target + u" (" + rozmiar + u"), właściciel: "
                        + t->ownerText()
                        + (t->ownerGone() ? u" – ten proces już nie działa, można ją usunąć"_s
                                          : u" – usuń ją, gdy żaden program nie pracuje na tych danych"_s));
        }
    }

    // What "Drukuj" needs: copies to print and a font that can be read.
    void drukowanie(const Katalogi &kat)
    {
        const QString parametry = kat.plik(pliki::rachunek);
        const auto p = jeden<TRachunekParam>(parametry, true,
                                             u" – moduł rachunków założy pusty, z liczbą kopii 0, "
                                             u"i nie wydrukuje nic; uzupełnij: rachunki zaloz "_s
                                                 + QDir::toNativeSeparators(kat.dane));
        // The missing file was reported by jeden() and leaves `p` null, so it is not reported
        // again. A count of 1 is the least that passes.
        if (p && leadingInteger(p->kopie.text()) < 1)
            problem(parametry,
                    u"liczba kopii „"_s + p->kopie.text()
                        + u"” – Drukuj nie wydrukuje nic; popraw: rachunki parametry --kopie 1");

        // The font is looked for in the start folder, while the parameters above come from the
        // data folder; the two may differ.
        const QString czcionka = kat.wStarcie(pliki::czcionka);
        // The font a new folder would get serves twice: as the values in the suggested command and
        // as the size named in the messages about the fallback.
        const TCzcionka zwykla = czcionkaNowegoFolderu();
        const QString popraw = u"rachunki czcionka --kroj \""_s + zwykla.czcionka.text() + u"\" --rozmiar "
            + QString::number(qint32(zwykla.rozmiar));
        // Without a typeface or a size the printout takes the system's
        // default typeface and the size a new folder gets.
        const QString domyslna = u"domyślną czcionką systemu w rozmiarze "_s + QString::number(qint32(zwykla.rozmiar))
            + u" pt; popraw: "_s + popraw;
        const auto c = jeden<TCzcionka>(czcionka, true, u" – rachunki zostaną wydrukowane "_s + domyslna);
        // One chain, so a font file gets at most one of these messages: with both name and size
        // missing, only the name is told, and that text already gives the fallback size. A size of
        // 6 passes; 5 is reported, as its smallest texts would be 3 pt.
        if (c && c->czcionka.text().trimmed().isEmpty())
            problem(czcionka, u"pusta nazwa czcionki – rachunki zostaną wydrukowane "_s + domyslna);
        else if (c && c->rozmiar <= 0)
            problem(czcionka,
                    u"brak rozmiaru czcionki – rachunki zostaną wydrukowane w rozmiarze "_s
                        + QString::number(qint32(zwykla.rozmiar)) + u" pt; popraw: "_s + popraw);
        else if (c && c->rozmiar < najmniejszyRozmiar)
            problem(czcionka,
                    u"rozmiar "_s + QString::number(qint32(c->rozmiar))
                        + u" pt – najmniejsze teksty wydruku (o 2 pt mniejsze) będą nieczytelne; popraw: " + popraw);
    }

    // A template is a single TDocument record, so its fields are checked like those of a bill, but
    // its kind may be neither F nor K.
    void szablony(const QString &folder)
    {
        QDirIterator it(folder, {u"*.sza"_s}, QDir::Files);
        while (it.hasNext()) {
            const QString plik = it.next();
            if (const auto d = rekord<TDokument>(plik, true))
                dokument(plik, QString(), *d, false);
        }
    }

private:
    QString nazwa(const QString &plik) const
    {
        // Paths are shown relative to the start folder: with /a as the start, /a/b/c is shown as
        // b/c. One outside would begin with "..", so it is shown in full.
        const QString wzgledna = QDir(m_kat.start).relativeFilePath(plik);
        return QDir::toNativeSeparators(wzgledna.startsWith(u"..") ? plik : wzgledna);
    }

    // Both are references, so the folders and the console must outlive this object; in sprawdz()
    // they do.
    const Katalogi &m_kat;
    Console &m_k;
    qint64 m_problemy = 0;
};

} // namespace

// Runs the whole command: repairs first if asked for, then each check once, then the total.
// Returns 0 when no problem was counted and 1 otherwise.
int sprawdz(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s}, {u"napraw"_s});
    requireWords(a, 0, u"sprawdz"_s);
    const Katalogi kat = katalogi(a);
    Sprawdzanie s(kat, k);
    // What this workstation stored and the register lost goes back first,
    // said on the error stream; what is left is listed below.
    if (a.has(u"napraw"_s) && fileExists(kat.plik(pliki::rejestr))) {
        const QString plik = kat.plik(pliki::rejestr);
        namingFile(plik, [&] {
            // The lock is held just for the reconciliation and released at the end of this lambda,
            // before the long reading of the checks begins.
            const rejestr::Lock lock(plik);
            rejestr::uzgodnij(lock, plik, true);
        });
    }
    QStringList foldery = {kat.start};
    // Compared as QDir, not as text, so that one folder serving both purposes is not checked, and
    // its faults not counted, twice.
    if (QDir(kat.dane) != QDir(kat.start))
        foldery << kat.dane;
    // Comes before the checks of single files, so that with --napraw they read the files as
    // restored.
    s.zastapioneZmiany(foldery, a.has(u"napraw"_s));
    for (const QString &folder : foldery) {
        s.pozostalosci(folder);
        for (const QString &nazwa : pliki::foldery) {
            s.dwaTakieSame(folder, nazwa);
            // A missing folder is one problem and is not searched for leftovers.
            if (s.katalog(dataPath(folder, nazwa)))
                s.pozostalosci(dataPath(folder, nazwa));
        }
    }

    const QString siec = kat.wStarcie(pliki::siec);
    // The file is optional, hence the test of `r` first. A mode of 3, for example, is reported.
    if (const auto r = s.jeden<TSiec>(siec); r && r->tryb > TSiec::Sieciowa)
        s.problem(siec, u"tryb "_s + QString::number(r->tryb) + u" – powinien być 0, 1 albo 2");
    const QString firma = kat.plik(pliki::firma);
    const QString ustaw = u"dane sprzedawcy ustawia: rachunki firma --sprzedawca1 TEKST ..."_s;
    // A bill must name its seller.
    if (const auto f = s.jeden<TFirma>(firma, true, u" ("_s + ustaw + u')');
        f && f->sprzedawca1.text().trimmed().isEmpty())
        s.problem(firma, u"brak nazwy sprzedawcy – rachunki zostaną wydrukowane bez niej; "_s + ustaw);
    s.drukowanie(kat);
    // For these optional files only the length bytes are checked, and the returned record is
    // dropped.
    s.jeden<TInfoPola>(kat.plik(pliki::info));
    s.jeden<TEwidencja>(kat.plik(pliki::ewidencja));
    s.stawki(kat.plik(pliki::stawki_ryczaltu));
    s.jeden<TCzcionka>(kat.wStarcie(pliki::czcionka_zapisywana));
    s.rejestr();
    for (const QString &folder : foldery)
        s.listy(dataPath(folder, pliki::folder_list));
    s.szablony(kat.wStarcie(pliki::folder_szablonow));

    // Remarks made through uwaga() are not counted, so this line can follow one of them.
    if (s.problemy() == 0) {
        k.out << "Nie znaleziono problemów." << Qt::endl;
        return 0;
    }
    k.out << "Znaleziono " << liczebnik(s.problemy(), u"problem"_s, u"problemy"_s, u"problemów"_s) << '.' << Qt::endl;
    return 1;
}
