#pragma once

#include "data/user_questions.h"

#include <QString>

#include <functional>

class QColor;
class QDate;
class QFont;
class QPrinter;
class QWidget;
struct WyborKataloguDanych;

// What an open or save dialog offers: "Lista klientów (*.kli)", "kli", and
// the folder it opens in (relative to the current folder).
struct FileDialogOptions
{
    QString filter;
    QString defaultSuffix;
    QString folder;
    QString fileName;
};

// Everything a window asks of a person goes through here, so that a test can
// answer in its place.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    // A Yes/No question captioned "Pytanie"; true for Yes.
    virtual bool ask(QWidget *parent, const QString &question) = 0;
    // A notice captioned "Informacja" with one OK button.
    virtual void inform(QWidget *parent, const QString &text) = 0;
    // An error with a stop icon, captioned with the program's title.
    virtual void showError(QWidget *parent, const QString &text) = 0;
    // The full path of the chosen file, or empty when cancelled.
    virtual QString openFileName(QWidget *parent, const FileDialogOptions &options) = 0;
    // The full path to save to, or empty when cancelled; asks before replacing a file.
    virtual QString saveFileName(QWidget *parent, const FileDialogOptions &options) = 0;
    // The print dialog; false when cancelled.
    virtual bool choosePrinter(QWidget *parent, QPrinter &printer) = 0;
    // A preview of the pages `paint` draws on the printer it is given, from
    // which the person may print them.
    virtual void previewPrint(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter &)> &paint) = 0;
    // A font with its effects and colour, preset from the arguments; false when cancelled.
    virtual bool chooseFont(QWidget *parent, QFont &font, QColor &color) = 0;
    // Where a program started from the menu keeps its data (see
    // katalogDanychZMenu); false when the person quits.
    virtual bool chooseDataFolder(QWidget *parent, WyborKataloguDanych &choice) = 0;
    // A payment of the bill `opis` describes: its date and amount, preset
    // from the arguments; false when cancelled.
    virtual bool enterPayment(QWidget *parent, const QString &opis, QDate &date, QString &amount) = 0;
};

// The questions of a command without a window, asked through `dialogs` over
// `parent`.
class DialogQuestions : public UserQuestions
{
public:
    DialogQuestions(UserDialogs &dialogs, QWidget *parent)
        : m_dialogs(dialogs)
        , m_parent(parent)
    {}
    bool ask(const QString &question) override { return m_dialogs.ask(m_parent, question); }
    void inform(const QString &text) override { m_dialogs.inform(m_parent, text); }

private:
    UserDialogs &m_dialogs;
    QWidget *m_parent;
};

// The real message boxes.
class QtUserDialogs : public UserDialogs
{
public:
    bool ask(QWidget *parent, const QString &question) override;
    void inform(QWidget *parent, const QString &text) override;
    void showError(QWidget *parent, const QString &text) override;
    QString openFileName(QWidget *parent, const FileDialogOptions &options) override;
    QString saveFileName(QWidget *parent, const FileDialogOptions &options) override;
    bool choosePrinter(QWidget *parent, QPrinter &printer) override;
    void previewPrint(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter &)> &paint) override;
    bool chooseFont(QWidget *parent, QFont &font, QColor &color) override;
    bool chooseDataFolder(QWidget *parent, WyborKataloguDanych &choice) override;
    bool enterPayment(QWidget *parent, const QString &opis, QDate &date, QString &amount) override;
};
