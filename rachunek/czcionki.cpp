#include "czcionki.h"

#include "ui_czcionki.h"

Tfont_f::Tfont_f(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tfont_f>())
{
    ui->setupUi(this);
}

Tfont_f::~Tfont_f() = default;
