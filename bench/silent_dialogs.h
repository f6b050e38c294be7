#pragma once

#include "user_dialogs.h"

#include <cstdio>

// Answers No, cancels every dialog, and prints errors: a benchmark runs alone.
class SilentDialogs : public UserDialogs
{
public:
    bool ask(QWidget *, const QString &) override { return false; }
    void inform(QWidget *, const QString &) override {}
    void showError(QWidget *, const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    QString openFileName(QWidget *, const FileDialogSpec &) override { return QString(); }
};
