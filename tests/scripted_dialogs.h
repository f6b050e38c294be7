#pragma once

#include "gui/user_dialogs.h"
#include "gui/wybor_katalogu_danych.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QPrinter>
#include <QStringList>

#include <deque>
#include <functional>
#include <tuple>
#include <vector>

// Answers questions from a list and records everything a window said.
class ScriptedDialogs : public UserDialogs
{
    QString nextFile(const char16_t *dialog, const FileDialogOptions &options)
    {
        said << QString::fromUtf16(dialog) + options.filter + u" w " + options.folder;
        proposed = options.fileName;
        if (files.empty())
            return QString();
        const QString file = files.front();
        files.pop_front();
        return file;
    }

public:
    std::deque<bool> answers; // Yes/No, in the order the questions come
    std::deque<QString> files; // chosen files; an empty one cancels
    QString proposed; // the file the last file dialog had picked already
    QString pdf; // the print dialog prints to this PDF file; empty cancels
    bool fontChosen = false; // the font dialog: cancelled, or this font and colour
    QFont font;
    QColor color;
    QFont presetFont; // what the font dialog was preset with
    QColor presetColor;
    std::function<void()> whileFontDialogOpen; // what another workstation does meanwhile
    QStringList said; // "Pytanie: …", "Informacja: …", "Błąd: …"
    // Answers of the data-folder question, in order; none left quits. What
    // the question was asked with is kept.
    std::deque<std::function<void(WyborKataloguDanych &)>> dataFolderAnswers;
    std::vector<WyborKataloguDanych> dataFolderAsked;

    bool ask(QWidget *, const QString &question) override
    {
        said << QStringLiteral("Pytanie: ") + question;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void inform(QWidget *, const QString &text) override { said << QStringLiteral("Informacja: ") + text; }
    void showError(QWidget *, const QString &text) override { said << QStringLiteral("Błąd: ") + text; }
    QString openFileName(QWidget *, const FileDialogOptions &options) override
    {
        return nextFile(u"Otwórz: ", options);
    }
    QString saveFileName(QWidget *, const FileDialogOptions &options) override
    {
        return nextFile(u"Zapisz: ", options);
    }
    QString proposedPdf; // the file the print dialog proposed for printing to a file
    bool choosePrinter(QWidget *, QPrinter &printer) override
    {
        said << QStringLiteral("Drukuj");
        proposedPdf = printer.outputFileName();
        if (pdf.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    QString previewPdf; // the preview's pages go to this PDF file
    void previewPrint(QWidget *, QPrinter &printer, const std::function<void(QPrinter &)> &paint) override
    {
        said << QStringLiteral("Podgląd");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(previewPdf);
        paint(printer);
    }
    bool chooseFont(QWidget *, QFont &f, QColor &c) override
    {
        said << QStringLiteral("Czcionka");
        presetFont = f;
        presetColor = c;
        if (whileFontDialogOpen)
            whileFontDialogOpen();
        if (!fontChosen)
            return false;
        f = font;
        c = color;
        return true;
    }
    // The payment dialog: cancelled with none left, else the date and the
    // amount typed; what it was preset with is kept.
    std::deque<std::pair<QDate, QString>> payments;
    QDate presetDate;
    QString presetAmount;
    bool enterPayment(QWidget *, const QString &opis, QDate &date, QString &amount) override
    {
        said << QStringLiteral("Zapłata: ") + opis;
        presetDate = date;
        presetAmount = amount;
        if (payments.empty())
            return false;
        std::tie(date, amount) = payments.front();
        payments.pop_front();
        return true;
    }
    bool chooseDataFolder(QWidget *, WyborKataloguDanych &choice) override
    {
        said << QStringLiteral("Folder danych");
        dataFolderAsked.push_back(choice);
        if (dataFolderAnswers.empty())
            return false;
        dataFolderAnswers.front()(choice);
        dataFolderAnswers.pop_front();
        return true;
    }
};
