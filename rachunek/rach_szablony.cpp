// Templates: the picture of a bill kept under a name, to be put into a new bill.

#include "rachunek/rach.h"

#include "ui_rach.h"

#include "data/data_path.h"
#include "gui/guarded.h"
#include "data/io_error.h"
#include "data/one_record_file.h"
#include "gui/user_dialogs.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {

// Saves the window's content as a template file, puts a template back into the window and deletes
// template files. Templates use the same TDokument record as bills, with m_szablon as the buffer
// shared by saving and loading, and the bill register is not touched. Each action that succeeds
// finishes by returning to the data folder, because the dialogs build their starting folder from
// the current one.
FileDialogOptions oknoSzablonu(const QString &filtr)
{
    return {filtr, QStringLiteral("sza"), dataPath(QDir::currentPath(), QStringLiteral("Szablony")), QString()};
}

} // namespace

void Tfaktura_f::SpeedButton21Click()
{
    const QString plikSzablonu = m_dialogs.saveFileName(this, oknoSzablonu(QStringLiteral("Szablon dokumentów (*.sza)")));
    if (plikSzablonu.isEmpty())
        return;
    guarded(this, m_dialogs, [&] {
        // Fields not set below, the number among them, stay as m_szablon already holds them.
        TDokument &s = m_szablon;
        s.miejscowosc.setText(ui->miejscowosc->text());
        s.data_wystawienia.setText(ui->data_wystawienia->text());
        s.odbiorca1.setText(ui->odbiorca1->text());
        s.odbiorca2.setText(ui->odbiorca2->text());
        s.odbiorca3.setText(ui->odbiorca3->text());
        s.odbiorca4.setText(ui->odbiorca4->text());
        s.nip_odbiorcy.setText(ui->nip_odbiorcy->text());
        s.podpis.setText(ui->podpis->text());
        s.forma_zaplaty.setText(ui->forma_zaplaty->currentText());
        s.termin_zaplaty.setText(ui->termin_zaplaty->currentText());
        s.rodzaj.setText(QStringLiteral("F"));
        for (int c = 1; c <= TDokument::kolumny; ++c) {
            // Whatever the grid shows goes into tabela, even while a correction's table is on
            // view; loading reads back tabela alone.
            for (int r = 1; r <= TDokument::wiersze; ++r)
                s.tabela[c - 1][r - 1].setText(komorka(c, r));
        }
        writeRecordFile(plikSzablonu, s);
        m_dialogs.inform(this, QStringLiteral("Szablon został zapisany."));
        wrocDoKataloguDanych();
    });
}

void Tfaktura_f::SpeedButton22Click()
{
    const QString plikSzablonu = m_dialogs.openFileName(this, oknoSzablonu(QStringLiteral("Szablony dokumentów (*.sza)")));
    if (plikSzablonu.isEmpty())
        return;
    guarded(this, m_dialogs, [&] {
        // The record is read before any field is set, so a failed read leaves the fields in the
        // window as they were.
        readRecordFile(plikSzablonu, m_szablon);
        TDokument &s = m_szablon;
        ui->miejscowosc->setText(s.miejscowosc.text());
        ui->data_wystawienia->setText(s.data_wystawienia.text());
        ui->odbiorca1->setText(s.odbiorca1.text());
        ui->odbiorca2->setText(s.odbiorca2.text());
        ui->odbiorca3->setText(s.odbiorca3.text());
        ui->odbiorca4->setText(s.odbiorca4.text());
        ui->nip_odbiorcy->setText(s.nip_odbiorcy.text());
        ui->podpis->setText(s.podpis.text());
        ui->forma_zaplaty->setEditText(s.forma_zaplaty.text());
        ui->termin_zaplaty->setEditText(s.termin_zaplaty.text());
        s.rodzaj.setText(QStringLiteral("F"));
        // The content is now that of an ordinary bill. nowy_dokument is left alone and still
        // decides whether the next save appends or overwrites.
        m_stan.tryb_korekty = false;
        pokazTabele(s.tabela);
        wrocDoKataloguDanych();
    });
}

void Tfaktura_f::SpeedButton23Click()
{
    const QString plikSzablonu = m_dialogs.openFileName(this, oknoSzablonu(QStringLiteral("Szablony dokumentów (*.sza)")));
    if (plikSzablonu.isEmpty())
        return;
    if (!m_dialogs.ask(this, QStringLiteral("Usunąć wskazany szablon ?")))
        return;
    guarded(this, m_dialogs, [&] {
        // unlink needs the name as bytes in the file system's encoding, which encodeName provides.
        // Throwing on failure skips the message of success and leaves the report to guarded.
        if (::unlink(QFile::encodeName(plikSzablonu).constData()) != 0)
            throw IoError::fromErrno(errno, plikSzablonu);
        m_dialogs.inform(this, QStringLiteral("Szablon został usunięty."));
        wrocDoKataloguDanych();
    });
}

// Throws when the folder cannot be entered, so it has to be called inside guarded.
void Tfaktura_f::wrocDoKataloguDanych()
{
    // QDir::setCurrent reports only true or false, so ENOENT is supplied here as the cause.
    if (!QDir::setCurrent(m_stan.katalog_danych))
        throw IoError::fromErrno(ENOENT, m_stan.katalog_danych);
}
