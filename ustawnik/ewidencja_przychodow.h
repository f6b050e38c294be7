#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class QPushButton;
class UserDialogs;

namespace Ui {
class EwidencjaPrzychodow;
}

// "Ewidencja przychodów…": the income record of a year or a month saved as
// JPK_EWP or CSV where the person chooses, by the command-line tool with
// its checks.
class EwidencjaPrzychodow : public QDialog
{
    Q_OBJECT

public:
    // `rachunki`: the command-line tool; `dzisiaj` chooses the period offered.
    EwidencjaPrzychodow(UserDialogs &dialogs, const QString &katalogDanych, const QString &rachunki,
                        const QDate &dzisiaj, QWidget *parent = nullptr);
    ~EwidencjaPrzychodow() override;

    // "Zapisz…": asks where, then saves.
    void zapiszClick();

private:
    std::unique_ptr<Ui::EwidencjaPrzychodow> ui;
    UserDialogs &m_dialogs;
    QString m_dane;
    QString m_rachunki;
    QPushButton *m_zapisz = nullptr;
};
