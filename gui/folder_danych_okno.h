#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
struct WyborFolderuDanych;

namespace Ui {
class Tfolder_danych_f;
}

// The question of the first start from the desktop menu: a new data folder
// (with the place, the signature and the seller's data) or an existing one.
class Tfolder_danych_f : public QDialog
{
    Q_OBJECT

public:
    explicit Tfolder_danych_f(const WyborFolderuDanych &wybor, QWidget *parent = nullptr);
    ~Tfolder_danych_f() override;

    void odczytaj(WyborFolderuDanych &wybor) const;

private:
    void wybierz(bool nowy);
    void odswiez();
    // The field of the seller's data named as the record names it.
    QLineEdit *poleSprzedawcy(const char *nazwa) const;

    std::unique_ptr<Ui::Tfolder_danych_f> ui;
};
