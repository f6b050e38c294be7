#pragma once

#include "data/stawki_ryczaltu.h"
#include "gui/user_dialogs.h"

#include <QWidget>

#include <memory>

namespace Ui {
class Tstawki_f;
}

// The Kartoteka's page of the lump-sum rates and the taxpayer's data the
// income record needs.
class Tstawki_f : public QWidget
{
    Q_OBJECT

public:
    Tstawki_f(UserDialogs &dialogs, QWidget *parent = nullptr);
    ~Tstawki_f() override;

    // Shows the file of the data folder `katalogDanych`.
    void wczytaj(const QString &katalogDanych);
    // What the page shows, as the file would hold it; a row without its key
    // is left out.
    StawkiRyczaltu formularz() const;

    // Handlers, named after their components.
    void dodajClick();
    void usunClick();
    void zapiszClick();

private:
    void pokaz(const StawkiRyczaltu &s);
    void dodajWiersz(bool pkwiu, const QString &klucz, const QString &stawka);
    // What is wrong with the page, said under it; saving waits till it is right.
    bool sprawdz();

    std::unique_ptr<Ui::Tstawki_f> ui;
    UserDialogs &m_dialogs;
    QString m_plik;
    StawkiRyczaltu m_wczytane; // as last read or saved
};
