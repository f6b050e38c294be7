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
#include "rachunek/core/sumy.h"

#include <limits>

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
        if (sumy.iloczyny[r] != 0.0)
            f.tabela[kolumna::razem][r] = formatMoney(sumy.iloczyny[r], 9);
    }
    if (f.forma_zaplaty == u"Gotówka")
        f.termin_zaplaty = dzisiaj;
}

TDokument nowyRachunek(Formularz f, const QString &dzisiaj)
{
    przygotujDoZapisu(f, dzisiaj);
    TDokument d{};
    formularzDoDokumentu(f, QString(), false, d);
    return d;
}

namespace {

// The running number and extension of the bill's kind in the parameters.
struct Numerator
{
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

Wystawianie::Wystawianie(const QString &katalogDanych, const QDate &dzisiaj)
    : m_rejestr(dataPath(katalogDanych, pliki::rejestr))
    , m_parametry(dataPath(katalogDanych, pliki::rachunek))
    , m_dzisiaj(dzisiaj)
    , m_blokadaRejestru(m_rejestr)
    , m_blokadaParametrow(m_parametry, recordFileBusyText(m_parametry))
{}

const Numeracja &Wystawianie::numeracja(bool korekta, const QString &rozszerzenie)
{
    const QString klucz = PrzegladNumerow::klucz(korekta, rozszerzenie);
    auto it = m_numeracje.find(klucz);
    if (it == m_numeracje.end())
        it = m_numeracje.insert(klucz, ::numeracja(m_blokadaRejestru, m_rejestr, korekta, rozszerzenie));
    return *it;
}

Wystawiony Wystawianie::wystaw(const TDokument &d, Numer numer, bool miejsceIPodpis)
{
    const bool korekta = d.isKorekta();
    Wystawiony w;
    w.dokument = d;
    try {
        changeRecordFile(m_blokadaParametrow, m_parametry, &w.parametry, sizeof w.parametry, [&] {
            Numerator n = numeratorRodzaju(w.parametry, korekta);
            if (numer == Numer::Nastepny) {
                if (const QString nowe = rozszerzenieNowegoRoku(n.rozszerzenie.text(), korekta, m_dzisiaj);
                    !nowe.isEmpty()) {
                    w.nowyRok = nowe;
                    n.rozszerzenie.setText(nowe);
                    n.numer.setText(QStringLiteral("0"));
                }
                w.dokument.rozszerzenie = n.rozszerzenie;
            }
            const Numeracja &uzyte = numeracja(korekta, w.dokument.rozszerzenie.text());
            const auto wolny = [&] {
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
            if (numer == Numer::Nastepny) {
                const QString poNumeratorze = QString::number(qint64(leadingInteger(n.numer.text())) + 1);
                if (uzyte.zajety(poNumeratorze))
                    w.zajety = poNumeratorze;
                w.dokument.numerator.setText(wolny());
            }
            const qint64 wybrany = leadingInteger(w.dokument.numerator.text());
            const qint64 najwyzszy = std::max(uzyte.najwyzszy, wybrany);
            w.pozycja = rejestr::dopisz(m_blokadaRejestru, m_rejestr, w.dokument);
            m_numeracje[PrzegladNumerow::klucz(korekta, w.dokument.rozszerzenie.text())].dodaj(
                w.dokument.numerator.text());

            n.numer.setText(wybrany >= najwyzszy ? w.dokument.numerator.text() : QString::number(najwyzszy));
            n.rozszerzenie = w.dokument.rozszerzenie;
            if (miejsceIPodpis) {
                w.parametry.miejscowosc = w.dokument.miejscowosc;
                w.parametry.podpis = w.dokument.podpis;
            }
        });
    } catch (const NumerZajety &) {
    } catch (const Notice &e) {
        if (w.pozycja == 0)
            throw;
        w.uwaga = poZapisie(e.text());
    } catch (const IoError &e) {
        if (w.pozycja == 0)
            throw;
        w.uwaga = poZapisie(e.message());
    }
    return w;
}

Wystawiony wystawRachunek(const QString &katalogDanych, const TDokument &d, Numer numer, bool miejsceIPodpis)
{
    Wystawianie wystawianie(katalogDanych);
    return wystawianie.wystaw(d, numer, miejsceIPodpis);
}
