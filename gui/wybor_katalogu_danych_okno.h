#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
struct WyborKataloguDanych;

namespace Ui {
class Twybor_katalogu_danych_f;
}

// The question of the first start from the desktop menu: a new data folder
// (with the place, the signature and the seller's data) or an existing one.
class Twybor_katalogu_danych_f : public QDialog
{
    Q_OBJECT

public:
    explicit Twybor_katalogu_danych_f(const WyborKataloguDanych &wybor, QWidget *parent = nullptr);
    ~Twybor_katalogu_danych_f() override;

    void odczytaj(WyborKataloguDanych &wybor) const;

private:
    void wybierz(bool nowy);
    void odswiez();
    // The field of the seller's data named as the record names it.
    QLineEdit *poleSprzedawcy(const char *nazwa) const;

    std::unique_ptr<Ui::Twybor_katalogu_danych_f> ui;
};
