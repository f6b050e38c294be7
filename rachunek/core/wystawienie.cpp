/*
 * Turns filled-in forms or ready records into numbered bills stored in the register. The free
 * functions prepare the form: amounts, dates, and a header with a proposed number. Wystawianie
 * does the storing: zapisz has numeruj number the whole batch, appends it to the register and lets
 * the parameters take over the last number. The numbers in use are read from the register once and
 * kept in m_numeracje, which is put back when fewer bills are stored than were numbered.
 */
#include "rachunek/core/wystawienie.h"

#include "data/data_path.h"
#include "data/io_error.h"
#include "data/leading_integer.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/numeracja.h"
#include "rachunek/core/zmiany_rachunku.h"
#include "rachunek/core/sumy.h"

#include <QDate>

#include <limits>

// Quantity and price are normalised first, because the totals are worked out from those cells. The
// form is changed in place, so a Notice about a later row leaves the earlier rows already
// rewritten.
void przygotujDoZapisu(Formularz &f, const QString &dzisiaj)
{
    std::array<WierszKwot, TDokument::wiersze> kwoty;
    for (int r = 0; r < TDokument::wiersze; ++r) {
        f.tabela[kolumna::ilosc][r] = normalizujKomorke(f.tabela[kolumna::ilosc][r], 7);
        f.tabela[kolumna::brutto][r] = normalizujKomorke(f.tabela[kolumna::brutto][r], 8);
        kwoty[r] = {f.tabela[kolumna::ilosc][r], f.tabela[kolumna::brutto][r]};
    }
    const Sumy sumy = policzSumy(kwoty);
    for (int r = 0; r < TDokument::wiersze; ++r) {
        // A row whose product is zero keeps whatever its Razem cell held.
        if (sumy.iloczyny[r] == 0.0)
            continue;
        // The bill would keep the total cut.
        if (const QString wartosc = formatMoney(sumy.iloczyny[r], 0); wartosc.size() > 9)
            throw Notice(QStringLiteral("Wartość usługi w wierszu %1 (ilość × cena) %2 nie mieści się w kolumnie "
                                        "„Razem” (9 znaków, najwyżej 999999.99). Nic nie zapisano.")
                             .arg(r + 1)
                             .arg(wartosc));
        f.tabela[kolumna::razem][r] = formatMoney(sumy.iloczyny[r], 9);
    }
    // The comparison is exact, case included; with another form of payment the term stays as
    // entered.
    if (f.forma_zaplaty == u"Gotówka")
        f.termin_zaplaty = terminGotowki(f.data_wystawienia, dzisiaj);
}

QString nastepnyNumer(const ShortString<10> &numerator)
{
    // Widened to 64 bits before the addition, so the largest 32-bit number does not overflow.
    return QString::number(qint64(leadingInteger(numerator.text())) + 1);
}

// The number is only a proposal from the ordinary bills' counter: the register is not asked here,
// so it may already be taken. numeruj settles that when the bill is stored.
Formularz naglowekNowegoRachunku(const TRachunekParam &p, const QString &dzisiaj)
{
    Formularz f;
    f.miejscowosc = p.miejscowosc.text();
    f.podpis = p.podpis.text();
    f.data_wystawienia = dzisiaj;
    f.rozszerzenie = p.rozszerzenie.text();
    f.numerator = nastepnyNumer(p.numerator);
    return f;
}

QString terminGotowki(const QString &data_wystawienia, const QString &dzisiaj)
{
    const QString data = data_wystawienia.trimmed();
    return QDate::fromString(data, Qt::ISODate).isValid() ? data : dzisiaj;
}

TDokument nowyRachunek(Formularz f, const QString &dzisiaj)
{
    return rekordZFormularza(TDokument{}, std::move(f), false, QString(), dzisiaj);
}

// Place and signature are replaced, but a date already entered wins over the header's.
void uzupelnijNaglowek(Formularz &f, const Formularz &naglowek)
{
    f.miejscowosc = naglowek.miejscowosc;
    f.podpis = naglowek.podpis;
    if (f.data_wystawienia.isEmpty())
        f.data_wystawienia = naglowek.data_wystawienia;
}

Formularz formularzPodobnego(qint64 pozycja, const TDokument &wzor, const QDate &data)
{
    if (!wzor.isZwykly() || isStartOfPad(wzor))
        throw Notice(QStringLiteral("Na pozycji %1 nie ma zwykłego rachunku; tak samo wystawić można tylko zwykły rachunek.")
                         .arg(pozycja));
    Formularz f = formularzZapisanego(wzor);
    const QDate bylWystawiony = QDate::fromString(f.data_wystawienia.trimmed(), Qt::ISODate);
    const QDate bylTermin = QDate::fromString(f.termin_zaplaty.trimmed(), Qt::ISODate);
    // The term keeps its distance from the issue date: issued 2026-01-10 and due 2026-01-24 is 14
    // days, so a bill of 2026-03-01 is due 2026-03-15. Where either date does not parse, the old
    // term text stays.
    if (bylWystawiony.isValid() && bylTermin.isValid())
        f.termin_zaplaty = tekstDaty(data.addDays(bylWystawiony.daysTo(bylTermin)));
    f.data_wystawienia = tekstDaty(data);
    f.data_uslugi = tekstDaty(data);
    return f;
}

namespace {

// The running number and extension of the bill's kind in the parameters.
struct Numerator
{
    // References into the caller's parameters: setText on them changes the record to be written
    // back, and they must not outlive it.
    ShortString<10> &numer;
    ShortString<20> &rozszerzenie;
};

Numerator numeratorRodzaju(TRachunekParam &p, bool korekta)
{
    return korekta ? Numerator{p.numerator_k, p.rozszerzenie_k} : Numerator{p.numerator, p.rozszerzenie};
}

// Leaves the parameters unwritten: the number given is taken.
struct NumerZajety
{};

QString poZapisie(const QString &powod)
{
    return QStringLiteral("Rachunek zapisano, ale numeru nie zapisano w parametrach rachunków (%1). "
                          "Następny numer zostanie ustalony według rejestru.")
        .arg(powod);
}

} // namespace

// Both locks are built from the paths, so the class must declare the paths before them: members
// are initialised in order of declaration, not of this list.
Wystawianie::Wystawianie(const QString &katalogDanych, const QDate &dzisiaj)
    : m_rejestr(dataPath(katalogDanych, pliki::rejestr))
    , m_parametry(dataPath(katalogDanych, pliki::rachunek))
    , m_dzisiaj(dzisiaj)
    , m_blokadaRejestru(m_rejestr)
    , m_blokadaParametrow(m_parametry, recordFileBusyText(m_parametry))
{}

Numeracja &Wystawianie::numeracja(bool korekta, const QString &rozszerzenie)
{
    if (!m_numeracje)
        m_numeracje = rejestr::numery(m_blokadaRejestru, m_rejestr);
    return (*m_numeracje)[kluczRodzaju(korekta, rozszerzenie)];
}

void Wystawianie::numeruj(Wystawiony &w, TRachunekParam &p, Numer numer, bool miejsceIPodpis)
{
    const bool korekta = w.dokument.isKorekta();
    Numerator n = numeratorRodzaju(p, korekta);
    if (numer == Numer::Nastepny) {
        // A new extension restarts the counter at 0, so its first bill gets 1 unless the register
        // already has numbers under it.
        if (const QString nowe = rozszerzenieNowegoRoku(n.rozszerzenie.text(), korekta, m_dzisiaj); !nowe.isEmpty()) {
            w.nowyRok = nowe;
            n.rozszerzenie.setText(nowe);
            n.numer.setText(QStringLiteral("0"));
        }
        // Must come before the lookup below, whose key includes the extension.
        w.dokument.rozszerzenie = n.rozszerzenie;
    }
    const Numeracja &uzyte = numeracja(korekta, w.dokument.rozszerzenie.text());
    const auto wolny = [&] {
        // The higher of the counter and the register decides: with 12 in the parameters and 15 in
        // the register the next is 16.
        const qint64 po = std::max<qint64>(leadingInteger(n.numer.text()), uzyte.najwyzszy) + 1;
        // Numbers are read as 32-bit integers: past the largest, the next would repeat it.
        if (po > std::numeric_limits<qint32>::max())
            throw Notice(QStringLiteral("Numeracja rachunków doszła do największego numeru (%1). Nic nie "
                                        "zapisano – zmień rozszerzenie numeru w parametrach rachunków.")
                             .arg(std::numeric_limits<qint32>::max()));
        return QString::number(po);
    };
    if (numer == Numer::Podany && uzyte.zajety(w.dokument.numerator.text())) {
        w.zajety = w.dokument.numerator.text();
        w.propozycja = wolny();
        throw NumerZajety();
    }
    // zajety reports the number the parameters alone would have given, when it is taken: counter
    // 12 with 13 to 15 in use notes 13, and the bill gets 16.
    if (numer == Numer::Nastepny) {
        const QString poNumeratorze = QString::number(qint64(leadingInteger(n.numer.text())) + 1);
        if (uzyte.zajety(poNumeratorze))
            w.zajety = poNumeratorze;
        w.dokument.numerator.setText(wolny());
    }
    const qint64 wybrany = leadingInteger(w.dokument.numerator.text());
    // The counter follows the highest number in use, so filling a gap does not set it back: 7
    // given with 15 in the register leaves 15, while 20 given leaves 20.
    const qint64 najwyzszy = std::max(uzyte.najwyzszy, wybrany);
    numeracja(korekta, w.dokument.rozszerzenie.text()).dodaj(w.dokument.numerator.text());
    n.numer.setText(wybrany >= najwyzszy ? w.dokument.numerator.text() : QString::number(najwyzszy));
    n.rozszerzenie = w.dokument.rozszerzenie;
    if (miejsceIPodpis) {
        p.miejscowosc = w.dokument.miejscowosc;
        p.podpis = w.dokument.podpis;
    }
}

Wystawianie::Zapisane Wystawianie::zapisz(std::vector<Wystawiony> &ws, Numer numer, bool miejsceIPodpis)
{
    // The numbers are taken only for the bills that are stored.
    const std::optional<Numeracje> przed = m_numeracje;
    TRachunekParam parametry{};
    // Declared outside the callback so that the count of records appended is still known after an
    // exception.
    rejestr::Dopisane dopisane;
    const auto zapisane = [&] {
        // Drops the numbers given to the whole batch, then adds again those of the bills that
        // reached the register.
        if (dopisane.ile < qsizetype(ws.size())) {
            m_numeracje = przed;
            for (qsizetype i = 0; i < dopisane.ile; ++i) {
                const TDokument &d = ws[size_t(i)].dokument;
                numeracja(d.isKorekta(), d.rozszerzenie.text()).dodaj(d.numerator.text());
            }
        }
        if (dopisane.ile > 0)
            rejestr::zapiszNumery(m_blokadaRejestru, m_rejestr, *m_numeracje);
        for (qsizetype i = 0; i < dopisane.ile; ++i) {
            ws[size_t(i)].pozycja = dopisane.pierwsza + i;
            ws[size_t(i)].parametry = parametry;
        }
        return Zapisane{dopisane.ile, QString(), nullptr};
    };
    // Call only from a catch block, as it rethrows the current exception. With no bill stored the
    // error goes on to the caller; with some stored it is kept in przerwanie; with all stored it
    // becomes just a warning.
    const auto poBledzie = [&](const QString &powod) {
        Zapisane z = zapisane();
        if (z.ile == 0)
            throw;
        if (z.ile < qsizetype(ws.size()))
            z.przerwanie = std::current_exception();
        else
            z.uwaga = poZapisie(powod);
        return z;
    };
    try {
        changeRecordFile(m_blokadaParametrow, m_parametry, &parametry, sizeof parametry, [&] {
            std::vector<TDokument> rekordy;
            rekordy.reserve(ws.size());
            // Each number is added to m_numeracje at once, so the next bill of the batch sees it
            // as taken: after 15, three bills get 16, 17 and 18.
            for (Wystawiony &w : ws) {
                numeruj(w, parametry, numer, miejsceIPodpis);
                rekordy.push_back(w.dokument);
            }
            rejestr::dopisz(m_blokadaRejestru, m_rejestr, rekordy.data(), qint64(rekordy.size()), dopisane);
        });
    } catch (const NumerZajety &) {
        // A taken number is not an error to the caller: nothing is stored, and the bill comes back
        // with zajety and propozycja filled in.
        return zapisane();
    } catch (const Notice &e) {
        return poBledzie(e.text());
    } catch (const IoError &e) {
        return poBledzie(e.messageWithFile());
    }
    return zapisane();
}

Wystawiony Wystawianie::wystaw(const TDokument &d, Numer numer, bool miejsceIPodpis)
{
    std::vector<Wystawiony> ws(1);
    ws[0].dokument = d;
    ws[0].uwaga = zapisz(ws, numer, miejsceIPodpis).uwaga;
    return ws[0];
}

Wystawianie::Razem Wystawianie::wystawRazem(const std::vector<TDokument> &dokumenty)
{
    std::vector<Wystawiony> ws(dokumenty.size());
    for (size_t i = 0; i < dokumenty.size(); ++i)
        ws[i].dokument = dokumenty[i];
    const Zapisane z = zapisz(ws, Numer::Nastepny, false);
    // Bills are stored in order, so cutting the tail leaves exactly those in the register.
    ws.resize(size_t(z.ile));
    if (!ws.empty())
        ws.back().uwaga = z.uwaga;
    return {std::move(ws), z.przerwanie};
}

// Each call builds its own Wystawianie and so reads the numbers afresh; for many bills, one shared
// object reads them once.
Wystawiony wystawRachunek(const QString &katalogDanych, const TDokument &d, Numer numer, bool miejsceIPodpis)
{
    Wystawianie wystawianie(katalogDanych);
    return wystawianie.wystaw(d, numer, miejsceIPodpis);
}
