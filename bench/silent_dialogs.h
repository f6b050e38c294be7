/*
 * Stands in for the user: each question the windows ask through UserDialogs is answered at once by
 * a fixed reply, so no call waits for input.
 */
#pragma once

#include "gui/user_dialogs.h"

#include <cstdio>

// Answers Yes, picks `plik` in every file dialog, and prints errors: a
// benchmark runs alone.
class SilentDialogs : public UserDialogs
{
public:
    // Set before the command that opens a file; empty until then.
    QString plik;

    bool ask(QWidget *, const QString &) override { return true; }
    void inform(QWidget *, const QString &) override {}
    void showError(QWidget *, const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    QString openFileName(QWidget *, const FileDialogOptions &) override { return plik; }
    // Gives an empty name whatever `plik` holds.
    QString saveFileName(QWidget *, const FileDialogOptions &) override { return QString(); }
    bool choosePrinter(QWidget *, QPrinter &) override { return false; }
    // The drawing callback is never called, so no page is rendered.
    void previewPrint(QWidget *, QPrinter &, const std::function<void(QPrinter &)> &) override {}
    bool chooseFont(QWidget *, QFont &, QColor &) override { return false; }
    bool chooseDataFolder(QWidget *, WyborKataloguDanych &) override { return false; }
    // Returns false with the date and text left as the caller passed them.
    bool enterPayment(QWidget *, const QString &, QDate &, QString &) override { return false; }
};
