// "Ewidencja": the bill's gross amount handed to the sales register program.

#include "rachunek/okno/rach.h"

#include "ui_rach.h"

#include "gui/guarded.h"
#include "gui/user_dialogs.h"

// Runs the hand-over panel: opens it over the bill, fills it from m_cykl, lets the user pick the
// program's folder, and passes the edited fields back to m_cykl. Each opening starts again from
// ro1.
void Tfaktura_f::SpeedButton25Click()
{
    ui->ro1->setChecked(true);
    ui->Panel6->setGeometry(201, 123, 526, 279);
    ui->Panel6->show();
    ui->Panel6->raise();
    ui->kwota_brutto->setFocus();
    guarded(this, m_dialogs, [this] {
        const Ewidencja e = m_cykl.otworzEwidencje(formularz());
        ui->folder->setText(e.folder);
        ui->kwota_brutto->setText(e.kwota);
        ui->Label92->setText(e.numer);
    });
}

void Tfaktura_f::SpeedButton27Click()
{
    const QString program =
        m_dialogs.openFileName(this, {QString(), QStringLiteral("exe"), QString(), QStringLiteral("ewidencja.exe")});
    if (program.isEmpty())
        return;
    // A path chosen here uses the platform's separator; either one ends the folder.
    const qsizetype koniec = std::max(program.lastIndexOf(u'\\'), program.lastIndexOf(u'/'));
    if (koniec < 0)
        return;
    // Keeps what precedes the last separator: "D:/ewid/ewidencja.exe" has it at 7, giving
    // "D:/ewid".
    ui->folder->setText(program.left(koniec));
}

void Tfaktura_f::SpeedButton29Click()
{
    ui->Panel6->hide();
}

void Tfaktura_f::SpeedButton30Click()
{
    guarded(this, m_dialogs, [this] {
        // The panel closes only on true; after a refusal or an error it stays open with its
        // entries.
        if (m_cykl.wykonajEwidencje(formularz(), ui->folder->text(), ui->kwota_brutto->text(), ui->ro2->isChecked()))
            ui->Panel6->hide();
    });
}
