/*
 * Offers the month before a given date, asks for a target file and has the command-line tool write
 * the income record there. The constructor fills the form; zapiszClick turns its state into a file
 * name and the tool's arguments. Both rely on the month list's index being the month number, with
 * 0 for the whole year.
 */
#include "ustawnik/ewidencja_przychodow.h"
#include "ustawnik/narzedzie.h"

#include "ui_ewidencja_przychodow.h"

#include "gui/user_dialogs.h"

#include <QDir>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

EwidencjaPrzychodow::EwidencjaPrzychodow(UserDialogs &dialogs, const QString &katalogDanych, const QString &rachunki,
                                         const QDate &dzisiaj, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::EwidencjaPrzychodow>())
    , m_dialogs(dialogs)
    , m_dane(katalogDanych)
    , m_rachunki(rachunki)
{
    ui->setupUi(this);
    // The month just ended, as the record is sent for it.
    const QDate poprzedni = dzisiaj.addMonths(-1);
    ui->rok->setValue(poprzedni.year());
    // With a date in January 2025 this picks index 12, December, of 2024.
    ui->miesiac->setCurrentIndex(poprzedni.month());
    m_zapisz = ui->przyciski->addButton(u"&Zapisz…"_s, QDialogButtonBox::ActionRole);
    m_zapisz->setEnabled(!m_rachunki.isEmpty());
    connect(m_zapisz, &QPushButton::clicked, this, &EwidencjaPrzychodow::zapiszClick);
    connect(ui->jpk, &QRadioButton::toggled, ui->korekta, &QWidget::setEnabled);
}

EwidencjaPrzychodow::~EwidencjaPrzychodow() = default;

void EwidencjaPrzychodow::zapiszClick()
{
    const bool jpk = ui->jpk->isChecked();
    const int miesiac = ui->miesiac->currentIndex();
    // Year 2025 with index 3 gives "2025-03"; with index 0 it gives just "2025".
    const QString okres =
        QString::number(ui->rok->value()) + (miesiac > 0 ? u'-' + QString::number(miesiac).rightJustified(2, u'0') : QString());
    FileDialogOptions okno;
    okno.filter = jpk ? u"Plik JPK (*.xml)"_s : u"Plik CSV (*.csv)"_s;
    okno.defaultSuffix = jpk ? u"xml"_s : u"csv"_s;
    okno.folder = QDir::homePath();
    okno.fileName = (jpk ? u"JPK_EWP_"_s : u"ewidencja_przychodow_"_s) + okres + u'.' + okno.defaultSuffix;
    const QString plik = m_dialogs.saveFileName(this, okno);
    // An empty name means the person cancelled.
    if (plik.isEmpty())
        return;
    QStringList argumenty = {u"--katalog"_s, m_dane, u"ewidencja"_s, u"--rok"_s, QString::number(ui->rok->value())};
    if (miesiac > 0)
        argumenty << u"--miesiac"_s << QString::number(miesiac);
    argumenty << (jpk ? u"--jpk"_s : u"--csv"_s) << plik;
    // The box is only disabled when CSV is chosen and may still be ticked, so the format is
    // checked again here.
    if (jpk && ui->korekta->isChecked())
        argumenty << u"--korekta"_s;
    uruchomRachunki(m_dialogs, this, m_rachunki, argumenty);
}
