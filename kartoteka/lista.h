#pragma once

#include "gui/user_dialogs.h"
#include "kartoteka/core/lista_kartoteki.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class RodzajListy;

namespace Ui {
class Tlista_f;
}

// One kind of list on its page of the Kartoteka: the window of a
// ListaKartoteki, which holds the lists, the entries and every change; the
// list is read again after any change.
class Tlista_f : public QWidget
{
    Q_OBJECT

public:
    Tlista_f(const RodzajListy &rodzaj, UserDialogs &dialogs, const QString &folder, QWidget *parent = nullptr);
    ~Tlista_f() override;

    // The lists of the folder, keeping the one chosen while it is there.
    void wczytajPliki();
    void wczytaj();
    const ListaKartoteki &lista() const { return m_lista; }
    // Typed into the entry's fields and not yet saved.
    bool niezapisane() const { return m_lista.niezapisane(wpisane()); }

    void wybierz(int slot);
    void dodajClick();
    void zapiszClick();
    void usunClick();
    void wyczyscClick();
    void nowaListaClick();
    void importujClick();
    void dopiszClick();
    void eksportujClick();

    Ui::Tlista_f *ui() const { return m_ui.get(); }

private:
    QString wybierzCsv();
    void zbudujPola();
    void ustawKlawisze();
    // Shows the entry the list has chosen.
    void pokaz();
    void sprawdzPola();
    QStringList wpisane() const;
    // Runs a change of the file; the list is read again whatever came of it,
    // unless the person said No (`zmiana` returned false).
    void zmienPlik(const std::function<bool()> &zmiana, std::optional<int> pokazPotem);

    std::unique_ptr<Ui::Tlista_f> m_ui;
    UserDialogs &m_dialogs;
    DialogQuestions m_questions;
    ListaKartoteki m_lista;
    QStandardItemModel m_model;
    QSortFilterProxyModel m_filtr;
    QList<QLineEdit *> m_pola; // in field order; null for fields not edited here
    QLabel *m_odczytanaCena = nullptr;
};
