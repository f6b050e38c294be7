// The bill lifecycle: new, save, correct, delete, and the views of a
// correcting bill before and after correction.

#include "rachunek/okno/rach.h"

#include "ui_rach.h"

void Tfaktura_f::SpeedButton6Click()
{
    if (wykonaj([this] { m_cykl.nowy(formularz()); })) {
        ui->szukaj->clear();
        ui->Label17->setText(QStringLiteral("0.00 PLN"));
        ui->Label19->clear();
        // A new bill is typed from its buyer, or from its place while it has none.
        (ui->miejscowosc->text().trimmed().isEmpty() ? ui->miejscowosc : ui->odbiorca1)->setFocus();
    }
}

void Tfaktura_f::SpeedButton9Click()
{
    wykonaj([this] { m_cykl.korekta(formularz()); });
}

void Tfaktura_f::SpeedButton2Click()
{
    wykonaj([this] { m_cykl.zapisz(formularz()); });
}

void Tfaktura_f::SpeedButton8Click()
{
    wykonaj([this] { m_cykl.usun(formularz()); });
}

void Tfaktura_f::SpeedButton15Click()
{
    wykonaj([this] { m_cykl.przedKorekta(formularz()); });
}

void Tfaktura_f::SpeedButton16Click()
{
    wykonaj([this] { m_cykl.poKorekcie(formularz()); });
}
