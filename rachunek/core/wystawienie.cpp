#include "rachunek/core/wystawienie.h"

#include "data/data_path.h"
#include "data/leading_integer.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/sumy.h"

TDokument nowyRachunek(Formularz f)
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
    TDokument d{};
    formularzDoDokumentu(f, QString(), false, d);
    return d;
}

qint64 wystawRachunek(const QString &katalogDanych, TDokument &d)
{
    qint64 pozycja = 0;
    changeRecordFile<TRachunekParam>(dataPath(katalogDanych, pliki::rachunek), [&](TRachunekParam &p) {
        const QString numer = QString::number(qint64(leadingInteger(p.numerator.text())) + 1);
        d.numerator.setText(numer);
        d.rozszerzenie = p.rozszerzenie;
        pozycja = rejestr::dopisz(dataPath(katalogDanych, pliki::rejestr), d);
        p.numerator.setText(numer);
    });
    return pozycja;
}
