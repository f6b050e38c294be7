/*
 * Shows the archives found for a data folder in a table and restores the selected one through the
 * command-line tool. The constructor reads the archives once into m_archiwa and adds the rows in
 * the same order, so odtworzWybrana can use the row number as the index.
 */
#include "ustawnik/kopie_zapasowe.h"
#include "ustawnik/narzedzie.h"

#include "ui_kopie_zapasowe.h"

#include "gui/user_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

KopieZapasowe::KopieZapasowe(UserDialogs &dialogs, const QString &katalogDanych, const QString &rachunki,
                             QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::KopieZapasowe>())
    , m_dialogs(dialogs)
    , m_dane(katalogDanych)
    , m_rachunki(rachunki)
{
    ui->setupUi(this);
    const QString folder = kopie::katalog(m_dane);
    m_archiwa = kopie::archiwa(folder);
    // The 14 days and 12 months are fixed text, not taken from the code that keeps the copies, so
    // the two must be changed together.
    ui->gdzie->setText(u"Codzienne kopie katalogu danych "_s + QDir::toNativeSeparators(m_dane) + u" są w katalogu "
                       + QDir::toNativeSeparators(folder) + u". Zostają kopie z ostatnich 14 dni i ostatnia z każdego "
                                                            u"z 12 miesięcy.");
    ui->lista->setRowCount(int(m_archiwa.size()));
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    for (int i = 0; i < int(m_archiwa.size()); ++i) {
        const kopie::Archiwum &a = m_archiwa[size_t(i)];
        // A negative number of bills shows as a dash, which keeps it apart from a real 0.
        const QString pola[] = {a.czas.toString(u"yyyy-MM-dd HH:mm"_s),
                                a.rachunki < 0 ? u"–"_s : QString::number(a.rachunki),
                                polski.formattedDataSize(a.rozmiar, 1, QLocale::DataSizeTraditionalFormat)};
        for (int c = 0; c < 3; ++c) {
            // setItem hands the item over to the table, which deletes it.
            auto *komorka = new QTableWidgetItem(pola[c]);
            if (c > 0)
                komorka->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui->lista->setItem(i, c, komorka);
        }
    }
    ui->lista->resizeColumnsToContents();
    if (!m_archiwa.empty())
        ui->lista->selectRow(0);
    // Without the tool the list can still be read, but nothing can be restored.
    ui->odtworz->setEnabled(!m_archiwa.empty() && !m_rachunki.isEmpty());
    connect(ui->odtworz, &QPushButton::clicked, this, &KopieZapasowe::odtworzWybrana);
    connect(ui->zamknij, &QPushButton::clicked, this, &QDialog::accept);
}

KopieZapasowe::~KopieZapasowe() = default;

void KopieZapasowe::odtworzWybrana()
{
    const int wiersz = ui->lista->currentRow();
    // currentRow gives -1 when no row is current.
    if (wiersz < 0 || wiersz >= int(m_archiwa.size()))
        return;
    const kopie::Archiwum &a = m_archiwa[size_t(wiersz)];
    const QFileInfo dane(m_dane);
    // A folder "dane" and a copy from 2025-03-04 17:30 give "dane-kopia-2025-03-04-1730" in the
    // same parent folder.
    const QString cel = dane.absolutePath() + u'/' + dane.fileName() + u"-kopia-"_s
        + a.czas.toString(u"yyyy-MM-dd-HHmm"_s);
    if (!m_dialogs.ask(this, u"Odtworzyć kopię z "_s + a.czas.toString(u"yyyy-MM-dd HH:mm"_s) + u" do nowego katalogu "
                                 + QDir::toNativeSeparators(cel)
                                 + u"? Katalog danych, na którym pracują programy, zostaje bez zmian."))
        return;
    uruchomRachunki(m_dialogs, this, m_rachunki, {u"odtworz"_s, a.plik, cel});
}
