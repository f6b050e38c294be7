/*
 * Shows a WyborKataloguDanych as a form and copies the form back into one when odczytaj is called,
 * which the caller does after the dialog was accepted. The choice between a new and an existing
 * folder governs the rest: switching it runs odswiez, which enables the fields of the chosen side.
 * The seller's fields are not listed here; pola walks through the record and hands over the name
 * of each field, under which poleSprzedawcy finds the line edit.
 */
#include "gui/wybor_katalogu_danych_okno.h"

#include "ui_wybor_katalogu_danych.h"

#include "data/pola.h"
#include "gui/keyboard.h"
#include "gui/wybor_katalogu_danych.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

Twybor_katalogu_danych_f::Twybor_katalogu_danych_f(const WyborKataloguDanych &wybor, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Twybor_katalogu_danych_f>())
{
    ui->setupUi(this);
    // Changing the caption leaves the button's role alone, so Ok still leads to accept and Close
    // to reject below.
    ui->przyciski->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Dalej"));
    ui->przyciski->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zakończ"));
    // Enter and Esc work in every dialog; the tooltips say so.
    ui->przyciski->button(QDialogButtonBox::Ok)
        ->setToolTip(withShortcut(QStringLiteral("Praca w wybranym folderze danych"), QKeySequence(Qt::Key_Enter)));
    ui->przyciski->button(QDialogButtonBox::Close)
        ->setToolTip(withShortcut(QStringLiteral("Zakończenie programu"), QKeySequence(Qt::Key_Escape)));
    connect(ui->przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->wybierzNowy, &QPushButton::clicked, this, [this] { wybierz(true); });
    connect(ui->wybierzIstniejacy, &QPushButton::clicked, this, [this] { wybierz(false); });
    // The signal comes on switching to and away from this button, so one connection covers both
    // directions.
    connect(ui->nowy, &QRadioButton::toggled, this, &Twybor_katalogu_danych_f::odswiez);

    ui->powod->setText(wybor.powod);
    ui->powod->setVisible(!wybor.powod.isEmpty());
    (wybor.nowy ? ui->nowy : ui->istniejacy)->setChecked(true);
    ui->folderNowy->setText(QDir::toNativeSeparators(wybor.folderNowy));
    ui->folderIstniejacy->setText(QDir::toNativeSeparators(wybor.folderIstniejacy));
    ui->miejscowosc->setText(wybor.dane.miejscowosc);
    ui->podpis->setText(wybor.dane.podpis);
    pola(wybor.dane.sprzedawca,
         [&](const char *nazwa, const auto &pole) { poleSprzedawcy(nazwa)->setText(pole.text()); });
    // Needed although the button is connected: setChecked sends no signal when the button already
    // has that state.
    odswiez();
}

Twybor_katalogu_danych_f::~Twybor_katalogu_danych_f() = default;

void Twybor_katalogu_danych_f::odczytaj(WyborKataloguDanych &wybor) const
{
    // Both paths are read whichever side is chosen, so the other one is still there if the dialog
    // is shown again. Spaces around a pasted path are cut off, and separators go back to the "/"
    // Qt uses.
    wybor.nowy = ui->nowy->isChecked();
    wybor.folderNowy = QDir::fromNativeSeparators(ui->folderNowy->text().trimmed());
    wybor.folderIstniejacy = QDir::fromNativeSeparators(ui->folderIstniejacy->text().trimmed());
    wybor.dane.miejscowosc = ui->miejscowosc->text();
    wybor.dane.podpis = ui->podpis->text();
    pola(wybor.dane.sprzedawca, [&](const char *nazwa, auto &pole) { pole.setText(poleSprzedawcy(nazwa)->text()); });
}

QLineEdit *Twybor_katalogu_danych_f::poleSprzedawcy(const char *nazwa) const
{
    // Gives null when the form has no such line edit, and the callers use the result unchecked. A
    // field added to the seller's record therefore needs a QLineEdit of the same object name in
    // the form.
    return findChild<QLineEdit *>(QString::fromLatin1(nazwa));
}

void Twybor_katalogu_danych_f::wybierz(bool nowy)
{
    QLineEdit *pole = nowy ? ui->folderNowy : ui->folderIstniejacy;
    const QString folder = QFileDialog::getExistingDirectory(
        this, nowy ? QStringLiteral("Gdzie założyć folder danych") : QStringLiteral("Folder danych"), pole->text());
    // Cancelled: neither the path nor the choice between new and existing changes.
    if (folder.isEmpty())
        return;
    pole->setText(QDir::toNativeSeparators(folder));
    (nowy ? ui->nowy : ui->istniejacy)->setChecked(true);
}

void Twybor_katalogu_danych_f::odswiez()
{
    const bool nowy = ui->nowy->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(ui->folderNowy), static_cast<QWidget *>(ui->miejscowosc),
                       static_cast<QWidget *>(ui->podpis), static_cast<QWidget *>(ui->wybierzNowy)})
        w->setEnabled(nowy);
    // An empty record serves here just to go through the field names; its values are ignored.
    // Disabled fields keep their text.
    const TFirma pusta{};
    pola(pusta, [&](const char *nazwa, const auto &) { poleSprzedawcy(nazwa)->setEnabled(nowy); });
    ui->folderIstniejacy->setEnabled(!nowy);
    ui->wybierzIstniejacy->setEnabled(!nowy);
}
