#include "user_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

bool QtUserDialogs::ask(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pytanie"), question, QMessageBox::Yes | QMessageBox::No, parent);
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

QString QtUserDialogs::openFileName(QWidget *parent, const FileDialogSpec &spec)
{
    QFileDialog dialog(parent, QString(), spec.folder, spec.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (!spec.fileName.isEmpty())
        dialog.selectFile(spec.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
