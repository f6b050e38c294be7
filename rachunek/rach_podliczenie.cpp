// "Podliczenie": the year's bills totalled per month, for all clients or one.

#include "rachunek/rach.h"

#include "ui_rach.h"

#include "data/data_path.h"
#include "data/pliki.h"
#include "gui/guarded.h"
#include "gui/user_dialogs.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/podliczenie.h"

#include <QDir>

#include <cmath>
#include <limits>

namespace {

// A bar position: the nearest whole number, halves to even, within the bar's range.
int naPasek(double value)
{
    const double r = std::nearbyint(value);
    // Clamped while still a double, because converting a value outside the range of int is
    // undefined. A total of -3.0 becomes 0.
    return int(std::clamp(r, 0.0, double(std::numeric_limits<int>::max())));
}

} // namespace

// Opens the totals panel with commands in Panel1 disabled; SpeedButton18Click closes it and
// enables them again.
void Tfaktura_f::SpeedButton17Click()
{
    ustawWolneKomendy(false);
    ui->Label60->clear();
    ui->klienci->clear();
    ui->klienci->addItem(QStringLiteral("Dowolny"));
    // SpeedButton19Click compares the client text with this same literal to choose its heading, so
    // the two must stay identical.
    ui->klienci->setEditText(QStringLiteral("Dowolny"));
    ui->Panel5->setGeometry(10, 8, 682, 625);
    ui->Panel5->show();
    ui->Panel5->raise();
}

void Tfaktura_f::SpeedButton24Click()
{
    const QString plikListy = m_dialogs.openFileName(
        this, {QStringLiteral("Lista klientów (*.kli)"), QStringLiteral("kli"),
               dataPath(QDir::currentPath(), pliki::folder_list), QString()});
    if (plikListy.isEmpty())
        return;
    guarded(this, m_dialogs, [&] {
        m_klienci = CzytajListeKlientow(plikListy);
        const QString tekst = ui->klienci->currentText();
        for (int slot = 0; slot < TKlienci::slots; ++slot) {
            // Names go after those already offered, so loading two lists offers both, and a name
            // found in both appears twice.
            if (!m_klienci->odbiorca1[slot].isEmpty())
                ui->klienci->addItem(m_klienci->odbiorca1[slot].text());
        }
        // Puts back the text saved before the loop, so that adding names does not change the
        // client already chosen.
        ui->klienci->setEditText(tekst);
    });
}

void Tfaktura_f::SpeedButton19Click()
{
    guarded(this, m_dialogs, [this] {
        const QString klient = ui->klienci->currentText();
        const Podliczenie wynik = Wylicz(m_cykl.plik(pliki::rejestr), ui->lata->currentText(), klient);
        // The headings change only when wybrano is set, while the amounts and bars below are
        // refreshed either way.
        if (wynik.wybrano) {
            if (klient == u"Dowolny") {
                ui->Label27->setText(QStringLiteral("Podliczenie dokumentów dla wszystkich klientów"));
            } else {
                ui->Label27->setText(QStringLiteral("Podliczenie dokumentów dla wybranego klienta"));
                ui->Label60->setText(klient);
            }
        }
        QLabel *const kwoty[12] = {ui->Label29, ui->Label30, ui->Label31, ui->Label32, ui->Label33, ui->Label34,
                                   ui->Label35, ui->Label36, ui->Label37, ui->Label38, ui->Label39, ui->Label40};
        QProgressBar *const paski[12] = {ui->ProgressBar1, ui->ProgressBar2,  ui->ProgressBar3,  ui->ProgressBar4,
                                         ui->ProgressBar5, ui->ProgressBar6,  ui->ProgressBar7,  ui->ProgressBar8,
                                         ui->ProgressBar9, ui->ProgressBar10, ui->ProgressBar11, ui->ProgressBar12};
        // Starting from 0 keeps the scale from going negative: if no month is above zero, the 100%
        // label shows zero.
        double najwieksza = 0;
        for (int m = 0; m < 12; ++m) {
            kwoty[m]->setText(formatMoney(wynik.miesiace[m], 12) + u" PLN");
            if (wynik.miesiace[m] >= najwieksza)
                najwieksza = wynik.miesiace[m];
        }
        ui->Label54->setText(formatMoney(najwieksza, 12) + u" PLN = 100%");
        // A range of 0 to 0 would make the bars a busy indicator: an empty
        // year shows empty bars instead.
        const int maksimum = std::max(1, naPasek(najwieksza));
        for (int m = 0; m < 12; ++m) {
            // QProgressBar ignores a value outside its current range, so the maximum must be set
            // before the value.
            paski[m]->setMaximum(maksimum);
            // With a largest month of 1000.00, a month of 250.50 gives a bar of 250 out of 1000,
            // and a negative month gives an empty bar.
            paski[m]->setValue(std::min(maksimum, naPasek(wynik.miesiace[m])));
        }
    });
}

void Tfaktura_f::SpeedButton18Click()
{
    ui->Panel5->hide();
    ustawWolneKomendy(true);
}
