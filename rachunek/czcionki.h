#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class Tfont_f;
}

// The font window: never shown, it keeps the print font.
class Tfont_f : public QWidget
{
    Q_OBJECT

public:
    explicit Tfont_f(QWidget *parent = nullptr);
    ~Tfont_f() override;

private:
    std::unique_ptr<Ui::Tfont_f> ui;
};
