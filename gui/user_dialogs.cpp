/*
 * Puts the program's questions to a person as modal Qt dialogs, which live on the stack for one
 * call. Control stays in exec() until the person answers, and the answer then comes back as the
 * return value or through reference arguments. The font, data folder and payment dialogs are
 * preset from those arguments and write to them after acceptance, so cancelling leaves the
 * caller's values as they were. Opening and saving a file share one helper, which gets the accept
 * mode as an argument.
 */
#include "gui/user_dialogs.h"

#include "gui/wybor_katalogu_danych_okno.h"

#include "ui_okno_zaplaty.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

bool QtUserDialogs::ask(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pytanie"), question, QMessageBox::Yes | QMessageBox::No,
                    parent);
    // Enter answers Yes; closing the box any other way than with Yes counts as No, since the
    // result is compared with Yes alone.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtUserDialogs::inform(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Informacja"), text, QMessageBox::Ok, parent);
    box.exec();
}

void QtUserDialogs::showError(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

namespace {

QString runFileDialog(QWidget *parent, const FileDialogOptions &options, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString(), options.folder, options.filter);
    dialog.setAcceptMode(mode);
    // Opening accepts a file that exists; saving must also take a name not on the disk yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Completes a name typed without an extension: with "kli", "stali" is returned as "stali.kli".
    dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtUserDialogs::openFileName(QWidget *parent, const FileDialogOptions &options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

QString QtUserDialogs::saveFileName(QWidget *parent, const FileDialogOptions &options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptSave);
}

bool QtUserDialogs::choosePrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtUserDialogs::previewPrint(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter &)> &paint)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Podgląd wydruku"));
    // Large enough to read the page: most of the screen's height, a page's width.
    if (const QScreen *ekran = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect wolne = ekran->availableGeometry();
        // On a free area of 1920 x 1040 this gives 780 x 936; on a narrow one of 700 x 1200 the
        // width stops at 700 instead of 900.
        dialog.resize(std::min(wolne.width(), wolne.height() * 3 / 4), wolne.height() * 9 / 10);
    }
    // The preview asks for the pages again when its settings change, so `paint` may run several
    // times and has to draw the whole document on each call. Capturing it by reference holds
    // because exec() ends before this method returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *p) { paint(*p); });
    dialog.exec();
}

bool QtUserDialogs::chooseFont(QWidget *parent, QFont &font, QColor &color)
{
    // Qt's font dialog offers underline and strike-out; the colour follows in
    // a dialog of its own.
    QFontDialog dialog(font, parent);
    // A family this computer lacks ("Arial" of a Windows workstation) is
    // shown as another one; left as shown, the stored name stays.
    const QString shown = dialog.currentFont().family();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QFont chosen = dialog.selectedFont();
    if (chosen.family() == shown)
        chosen.setFamily(font.family());
    // Cancelling the colour gives an invalid colour and drops the font chosen a moment ago too:
    // the two are stored together or not at all.
    const QColor chosenColor = QColorDialog::getColor(color, parent);
    if (!chosenColor.isValid())
        return false;
    font = chosen;
    color = chosenColor;
    return true;
}

bool QtUserDialogs::chooseDataFolder(QWidget *parent, WyborKataloguDanych &choice)
{
    Twybor_katalogu_danych_f dialog(choice, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.odczytaj(choice);
    return true;
}

bool QtUserDialogs::enterPayment(QWidget *parent, const QString &opis, QDate &date, QString &amount)
{
    QDialog dialog(parent);
    Ui::OknoZaplaty ui;
    ui.setupUi(&dialog);
    ui.opis->setText(opis);
    ui.data->setDate(date);
    ui.kwota->setText(amount);
    // Typing in the field then replaces the preset amount instead of adding to it.
    ui.kwota->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    date = ui.data->date();
    // The amount goes back as the text typed; checking that it is a number is left to the caller.
    amount = ui.kwota->text();
    return true;
}
