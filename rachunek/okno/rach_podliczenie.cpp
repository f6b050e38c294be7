// "Podliczenie": the year's bills totalled per month, for all clients or one;
// on each month's total (its right button) the bills of that month saved in
// one PDF file, for the accountant.

#include "rachunek/okno/rach.h"

#include "ui_rach.h"

#include "data/data_path.h"
#include "data/liczebnik.h"
#include "data/pliki.h"
#include "druk/druk_qt.h"
#include "gui/guarded.h"
#include "gui/user_dialogs.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/podliczenie.h"
#include "rachunek/okno/czcionki.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// A bar position: the nearest whole number, halves to even, within the bar's range.
int naPasek(double value)
{
    // The clamp comes before the cast, because turning a double beyond int's range into an int is
    // undefined. In the default rounding mode 2.5 gives 2 and 3.5 gives 4; a month in the red, say
    // -12.4, gives 0.
    const double r = std::nearbyint(value);
    return int(std::clamp(r, 0.0, double(std::numeric_limits<int>::max())));
}

} // namespace

// Takes 1 to 12, with no check: 0 or 13 would read outside the array. The order of the labels
// alone ties a label to its month.
QLabel *Tfaktura_f::kwotaMiesiaca(int miesiac) const
{
    QLabel *const kwoty[12] = {ui->Label29, ui->Label30, ui->Label31, ui->Label32, ui->Label33, ui->Label34,
                               ui->Label35, ui->Label36, ui->Label37, ui->Label38, ui->Label39, ui->Label40};
    return kwoty[miesiac - 1];
}

// Meant to run once, after setupUi: a second run would add the same menu entry again. The label
// owns its action, so the two go together.
void Tfaktura_f::przygotujPodliczenie()
{
    for (int miesiac = 1; miesiac <= 12; ++miesiac) {
        auto *akcja =
            new QAction(QStringLiteral("Zapisz rachunki z tego miesiąca w pliku PDF…"), kwotaMiesiaca(miesiac));
        // The month is captured by value, as the loop's variable is gone by the time the entry is
        // picked.
        connect(akcja, &QAction::triggered, this, [this, miesiac] { zapiszMiesiacPdf(miesiac); });
        kwotaMiesiaca(miesiac)->addAction(akcja);
        kwotaMiesiaca(miesiac)->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

// Year and client come from the boxes as they stand at the click, not from the totals last shown.
void Tfaktura_f::zapiszMiesiacPdf(int miesiac)
{
    const QString rok = ui->lata->currentText();
    // The month is padded to two digits, so that the files sort by month: 2015 and 3 give
    // Rachunki_2015_03.pdf.
    const QString nazwa = QStringLiteral("Rachunki_%1_%2.pdf").arg(rok).arg(miesiac, 2, 10, QChar(u'0'));
    const QString plik = m_dialogs.saveFileName(this,
                                                {QStringLiteral("Plik PDF (*.pdf)"), QStringLiteral("pdf"),
                                                 QFileInfo(plikWydrukuRachunku(u"1"_s, {}, false)).path(), nazwa});
    if (plik.isEmpty())
        return;
    // A Notice thrown in here skips the saving and the message after it, so an empty month leaves
    // no file.
    guarded(this, m_dialogs, [&] {
        m_font_f->CzytajFonty(QStringLiteral("font_kelvas.dat"));
        std::vector<DaneWydruku> strony = m_cykl.daneMiesiaca(rok, ui->klienci->currentText(), miesiac);
        if (strony.empty())
            throw Notice(QStringLiteral("W tym miesiącu nie ma rachunków wybranych do podliczenia."));
        for (DaneWydruku &d : strony)
            ustawCzcionkeWydruku(d, m_font_f->czcionka());
        zapiszStronyPdf(strony, plik);
        m_dialogs.inform(this,
                         QStringLiteral("Zapisano %1 w pliku %2.")
                             .arg(liczebnik(qint64(strony.size()), QStringLiteral("rachunek"),
                                            QStringLiteral("rachunki"), QStringLiteral("rachunków")),
                                  QDir::toNativeSeparators(plik)));
    });
}

// Panel1 stays disabled until SpeedButton18Click. The word "Dowolny" must match the one
// SpeedButton19Click compares with, where it heads the totals as those of all clients.
void Tfaktura_f::SpeedButton17Click()
{
    ustawWolneKomendy(false);
    ui->Label60->clear();
    ui->klienci->clear();
    ui->klienci->addItem(QStringLiteral("Dowolny"));
    ui->klienci->setEditText(QStringLiteral("Dowolny"));
    ui->Panel5->setGeometry(10, 8, 682, 625);
    ui->Panel5->show();
    ui->Panel5->raise();
    ui->lata->setFocus();
}

// Adds the names of a client list to the box. Lists add up, since the box is emptied only when the
// panel opens. m_klienci is shared with the pick list, which reads its file anew each time it
// opens.
void Tfaktura_f::SpeedButton24Click()
{
    const QString plikListy = m_dialogs.openFileName(this,
                                                     {QStringLiteral("Lista klientów (*.kli)"), QStringLiteral("kli"),
                                                      dataPath(QDir::currentPath(), pliki::folder_list), QString()});
    if (plikListy.isEmpty())
        return;
    guarded(this, m_dialogs, [&] {
        m_klienci = CzytajListeKlientow(plikListy);
        const QString tekst = ui->klienci->currentText();
        for (int slot = 0; slot < TKlienci::slots; ++slot) {
            if (!m_klienci->odbiorca1[slot].isEmpty())
                ui->klienci->addItem(m_klienci->odbiorca1[slot].text());
        }
        ui->klienci->setEditText(tekst);
    });
}

void Tfaktura_f::SpeedButton19Click()
{
    guarded(this, m_dialogs, [this] {
        const QString klient = ui->klienci->currentText();
        const Podliczenie wynik = Wylicz(m_cykl.plik(pliki::rejestr), ui->lata->currentText(), klient);
        if (wynik.wybrano) {
            if (klient == u"Dowolny") {
                ui->Label27->setText(QStringLiteral("Podliczenie dokumentów dla wszystkich klientów"));
            } else {
                ui->Label27->setText(QStringLiteral("Podliczenie dokumentów dla wybranego klienta"));
                ui->Label60->setText(klient);
            }
        }
        QProgressBar *const paski[12] = {ui->ProgressBar1, ui->ProgressBar2,  ui->ProgressBar3,  ui->ProgressBar4,
                                         ui->ProgressBar5, ui->ProgressBar6,  ui->ProgressBar7,  ui->ProgressBar8,
                                         ui->ProgressBar9, ui->ProgressBar10, ui->ProgressBar11, ui->ProgressBar12};
        double najwieksza = 0;
        for (int m = 0; m < 12; ++m) {
            kwotaMiesiaca(m + 1)->setText(formatMoney(wynik.miesiace[m], 12) + u" PLN");
            if (wynik.miesiace[m] >= najwieksza)
                najwieksza = wynik.miesiace[m];
        }
        ui->Label54->setText(formatMoney(najwieksza, 12) + u" PLN = 100%");
        // A range of 0 to 0 would make the bars a busy indicator: an empty
        // year shows empty bars instead.
        const int maksimum = std::max(1, naPasek(najwieksza));
        // A second loop, because the bars' common maximum is known only after all months are read.
        // With 1200.40 as the largest, the maximum is 1200 and a month of 600.20 stands at 600,
        // half way.
        for (int m = 0; m < 12; ++m) {
            // The maximum goes first: QProgressBar ignores a value outside its range.
            paski[m]->setMaximum(maksimum);
            paski[m]->setValue(std::min(maksimum, naPasek(wynik.miesiace[m])));
        }
    });
}

void Tfaktura_f::SpeedButton18Click()
{
    ui->Panel5->hide();
    ustawWolneKomendy(true);
}
