#pragma once

#include "data/czcionka.h"
#include "data/parametry.h"

#include <QWidget>

#include <memory>

class Tlista_f;
class Tstawki_f;
class UserDialogs;

namespace Ui {
class Tkartoteka_f;
}

// What the suite's other modules would keep for the bill module, for an
// office that has none of them: the seller data, the client and service
// lists and the print font. Every save goes onto the file as it is then,
// under its lock, and changes only what the person changed.
class Tkartoteka_f : public QWidget
{
    Q_OBJECT

public:
    Tkartoteka_f(UserDialogs &dialogs, const QString &startFolder, QWidget *parent = nullptr);
    ~Tkartoteka_f() override;

    void zapiszSprzedawceClick();
    void zmienCzcionkeClick();

    Ui::Tkartoteka_f *ui() const { return m_ui.get(); }
    Tlista_f *klienci() const { return m_klienci; }
    Tlista_f *uslugi() const { return m_uslugi; }
    Tstawki_f *stawki() const { return m_stawki; }
    QString katalogDanych() const { return m_katalog; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void uruchom();
    void wczytajSprzedawce();
    // Shows what does not fit; false then.
    bool sprawdzSprzedawce();
    QStringList zmienionePolaSprzedawcy() const;
    void pokazCzcionke();
    bool niezapisane() const;

    std::unique_ptr<Ui::Tkartoteka_f> m_ui;
    UserDialogs &m_dialogs;
    QString m_start;
    QString m_katalog; // the data root
    TFirma m_firma{}; // as last read or saved
    Tlista_f *m_klienci = nullptr;
    Tlista_f *m_uslugi = nullptr;
    Tstawki_f *m_stawki = nullptr;
};
