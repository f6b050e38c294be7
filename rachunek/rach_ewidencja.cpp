// "Ewidencja": the bill's gross amount handed to the sales register program.

#include "rachunek/rach.h"

#include "ui_rach.h"

#include "data/data_path.h"
#include "data/ewidencja.h"
#include "gui/guarded.h"
#include "data/one_record_file.h"
#include "gui/user_dialogs.h"

// Hands the bill's gross amount to a separate program, ewidencja.exe, through a panel where its
// folder can be chosen. Opening the panel fills it from the stored folder and the current bill;
// confirming it stores the folder, checks that the program is there and starts it with day, amount
// and document. The folder is written before that check, so it is remembered even when the program
// is not found. The bill's own record is not changed by these steps.
void Tfaktura_f::SpeedButton25Click()
{
    ui->ro1->setChecked(true);
    ui->Panel6->setGeometry(201, 123, 526, 279);
    ui->Panel6->show();
    ui->Panel6->raise();
    guarded(this, m_dialogs, [this] {
        TEwidencja ewidencja{};
        readCreatingIfMissing(plik(plikEwidencji), ewidencja);
        ui->folder->setText(ewidencja.folder.text());
        ui->kwota_brutto->setText(m_stan.razem_tekst);
        ui->Label92->setText(ui->numerator->text() + u'\\' + ui->rozszerzenie->text());
    });
}

void Tfaktura_f::SpeedButton27Click()
{
    const QString program = m_dialogs.openFileName(
        this, {QString(), QStringLiteral("exe"), QString(), QStringLiteral("ewidencja.exe")});
    if (program.isEmpty())
        return;
    // A path chosen here uses the platform's separator; either one ends the folder.
    const qsizetype koniec = std::max(program.lastIndexOf(u'\\'), program.lastIndexOf(u'/'));
    // Without a separator there is no folder to take, and the field keeps its earlier text.
    if (koniec < 0)
        return;
    // The separator itself is dropped: C:\Ewid\ewidencja.exe leaves C:\Ewid, and
    // SpeedButton30Click supplies a separator again when it builds the program path.
    ui->folder->setText(program.left(koniec));
}

void Tfaktura_f::SpeedButton29Click()
{
    ui->Panel6->hide();
}

void Tfaktura_f::SpeedButton30Click()
{
    guarded(this, m_dialogs, [this] {
        TEwidencja ewidencja{};
        // Only the remembered copy is limited to 255 characters; the start below uses the folder
        // exactly as the field has it.
        ewidencja.folder.setText(ui->folder->text().left(255));
        writeRecordFile(plik(plikEwidencji), ewidencja);

        const QString folder = ui->folder->text();
        const QString program = dataPath(folder, QStringLiteral("\\ewidencja.exe"));
        if (!fileExists(program)) {
            m_dialogs.inform(this, QStringLiteral("W podanej lokalizacji nie znaleziono programu Ewidencja sprzedzaży."));
            wrocDoKataloguDanych();
            return;
        }
        // Day, amount (as shown, leading blanks included) and document, each
        // an argument of its own: nothing is cut and no shell is involved.
        const QString data = ui->data_wystawienia->text();
        // For a date such as 2024-03-07, two characters from index 8 give 07. Text shorter than
        // ten characters gives 00.
        const QString dzien = data.size() >= 10 ? data.mid(8, 2) : QStringLiteral("00");
        // With ro2 unchecked, number 12 and extension A make "*F* 12/A".
        const QString dokument = (ui->ro2->isChecked() ? QStringLiteral("*I* ") : QStringLiteral("*F* "))
            + ui->numerator->text() + u'/' + ui->rozszerzenie->text();
        const bool uruchomiony = m_uruchomienie.uruchom(program, {dzien, ui->kwota_brutto->text(), dokument}, folder);
        // Done before the result is looked at, so a failed start also returns to the data folder.
        // The panel then stays open for another try.
        wrocDoKataloguDanych();
        if (!uruchomiony) {
            m_dialogs.inform(this, QStringLiteral("Nie udało się uruchomić programu Ewidencja sprzedaży."));
            return;
        }
        ui->Panel6->hide();
    });
}
