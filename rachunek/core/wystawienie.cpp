#include "rachunek/core/wystawienie.h"

#include "data/data_path.h"
#include "data/io_error.h"
#include "data/leading_integer.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "data/shared_lock.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/numeracja.h"
#include "rachunek/core/sumy.h"


void przygotujDoZapisu(Formularz &f, const QString &dzisiaj)
{
    std::array<WierszKwot, TDokument::wiersze> kwoty;
    for (int r = 0; r < TDokument::wiersze; ++r) {
        f.tabela[3][r] = normalizujKomorke(f.tabela[3][r], 7);
        f.tabela[4][r] = normalizujKomorke(f.tabela[4][r], 8);
        kwoty[r] = {f.tabela[3][r], f.tabela[4][r]};
    }
    const Sumy sumy = policzSumy(kwoty);
    for (int r = 0; r < TDokument::wiersze; ++r) {
        if (sumy.iloczyny[r] != 0.0)
            f.tabela[5][r] = formatMoney(sumy.iloczyny[r], 9);
    }
    if (f.forma_zaplaty == u"Gotówka")
        f.termin_zaplaty = dzisiaj;
}

TDokument nowyRachunek(Formularz f)
{
    przygotujDoZapisu(f, f.termin_zaplaty);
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
{
};

QString poZapisie(const QString &powod)
{
    return QStringLiteral("Rachunek zapisano, ale numeru nie zapisano w parametrach rachunków (%1). "
                          "Następny numer zostanie ustalony według rejestru.")
        .arg(powod);
}

} // namespace

Wystawiony wystawRachunek(const QString &katalogDanych, const TDokument &d, Numer numer, bool miejsceIPodpis)
{
    const QString plikRejestru = dataPath(katalogDanych, pliki::rejestr);
    const QString plikParametrow = dataPath(katalogDanych, pliki::rachunek);
    const bool korekta = d.isKorekta();
    Wystawiony w;
    w.dokument = d;

    // Always in this order, by every program: the register, then the parameters.
    const rejestr::Lock blokadaRejestru(plikRejestru);
    const SharedLock blokadaParametrow(plikParametrow, recordFileBusyText(plikParametrow));
    try {
        changeRecordFile(blokadaParametrow, plikParametrow, &w.parametry, sizeof w.parametry, [&] {
            Numerator n = numeratorRodzaju(w.parametry, korekta);
            if (numer == Numer::Nastepny)
                w.dokument.rozszerzenie = n.rozszerzenie;
            const Numeracja uzyte = numeracja(blokadaRejestru, plikRejestru, korekta, w.dokument.rozszerzenie.text());
            const qint64 wolny = std::max<qint64>(leadingInteger(n.numer.text()), uzyte.najwyzszy) + 1;
            if (numer == Numer::Podany && uzyte.zajety(w.dokument.numerator.text())) {
                w.zajety = w.dokument.numerator.text();
                w.propozycja = QString::number(wolny);
                throw NumerZajety();
            }
            if (numer == Numer::Nastepny) {
                const QString poNumeratorze = QString::number(qint64(leadingInteger(n.numer.text())) + 1);
                if (uzyte.zajety(poNumeratorze))
                    w.zajety = poNumeratorze;
                w.dokument.numerator.setText(QString::number(wolny));
            }
            w.pozycja = rejestr::dopisz(blokadaRejestru, plikRejestru, w.dokument);

            const qint64 wybrany = leadingInteger(w.dokument.numerator.text());
            const qint64 najwyzszy = std::max(uzyte.najwyzszy, wybrany);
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

qint64 wystawRachunek(const QString &katalogDanych, TDokument &d)
{
    const Wystawiony w = wystawRachunek(katalogDanych, d, Numer::Nastepny, false);
    d = w.dokument;
    return w.pozycja;
}
