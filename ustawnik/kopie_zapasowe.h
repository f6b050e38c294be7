#pragma once

#include "data/kopie_codzienne.h"

#include <QDialog>

#include <memory>
#include <vector>

class UserDialogs;

namespace Ui {
class KopieZapasowe;
}

// "Kopie zapasowe…": the daily backups of the data folder (date, bills,
// size), newest first, and one restored after asking, through the
// command-line tool's restore with its checks, into a new folder beside
// the data folder.
class KopieZapasowe : public QDialog
{
    Q_OBJECT

public:
    // `rachunki`: the command-line tool that restores.
    KopieZapasowe(UserDialogs &dialogs, const QString &katalogDanych, const QString &rachunki,
                  QWidget *parent = nullptr);
    ~KopieZapasowe() override;

    void odtworzWybrana();

private:
    std::unique_ptr<Ui::KopieZapasowe> ui;
    UserDialogs &m_dialogs;
    QString m_dane;
    QString m_rachunki;
    std::vector<kopie::Archiwum> m_archiwa;
};
