#pragma once

#include "data/edycja_listy.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class RodzajListy;
class UserDialogs;

namespace Ui {
class Tlista_f;
}

// One kind of list: the lists of that kind in the lists folder, the entries
// of the one chosen with a search, and the entry being edited. Every change
// goes to the file at once, under the list's lock, and the list is read again
// after it.
class Tlista_f : public QWidget
{
    Q_OBJECT

public:
    Tlista_f(const RodzajListy &rodzaj, UserDialogs &dialogs, const QString &folder, QWidget *parent = nullptr);
    ~Tlista_f() override;

    // The lists of the folder, keeping the one chosen while it is there.
    void wczytajPliki();
    void wczytaj();
    QString plik() const;
    const std::vector<WpisListy> &wpisy() const { return m_wpisy; }
    // Typed into the entry's fields and not yet saved.
    bool niezapisane() const;

    void wybierz(int slot);
    void dodajClick();
    void zapiszClick();
    void usunClick();
    void wyczyscClick();
    void nowaListaClick();
    void importujClick();
    void eksportujClick();

    Ui::Tlista_f *ui() const { return m_ui.get(); }

private:
    void zbudujPola();
    void pokaz(const std::optional<WpisListy> &wpis);
    void sprawdzPola();
    QStringList wpisane() const;
    // Runs a change of the file; the list is read again whatever came of it.
    void zmienPlik(const std::function<void()> &zmiana, std::optional<int> pokazPotem);

    std::unique_ptr<Ui::Tlista_f> m_ui;
    const RodzajListy &m_rodzaj;
    UserDialogs &m_dialogs;
    QString m_folder;
    std::vector<WpisListy> m_wpisy;
    std::optional<WpisListy> m_pokazany;
    QStandardItemModel m_model;
    QSortFilterProxyModel m_filtr;
    QList<QLineEdit *> m_pola; // in field order; null for fields not edited here
    QLabel *m_odczytanaCena = nullptr;
};
