#include "ustawnik/panel.h"

#include "ui_panel.h"

#include "data/data_path.h"
#include "data/data_root.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/prawa_zapisu.h"
#include "gui/desktop.h"
#include "gui/guarded.h"
#include "gui/user_dialogs.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Cut to 255 characters as typed, then to the field when stored.
template<int N>
void zEdycji(ShortString<N> &pole, const QLineEdit *edit)
{
    pole.setText(edit->text().left(255));
}

// A field the user changed since the panel read it goes onto the file as it
// is now; the others keep what the file holds, which may be newer than what
// the panel showed (a running number advanced by the bills saved since).
template<int N>
void zmienione(ShortString<N> &pole, const ShortString<N> &wczytane, const QLineEdit *edit)
{
    if (edit->text() != wczytane.text())
        zEdycji(pole, edit);
}

} // namespace

Tpanel_f::Tpanel_f(UserDialogs &dialogs, const QString &folderStartowy, std::function<void()> zakoncz, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tpanel_f>())
    , m_dialogs(dialogs)
    , m_zakoncz(std::move(zakoncz))
{
    Q_INIT_RESOURCE(ustawnik);
    Q_INIT_RESOURCE(przyciski);
    ui->setupUi(this);
    fixWindowFrame(this, 861, 641);
    // The help texts stand centred in their panels.
    for (QPlainTextEdit *memo : {ui->Memo1, ui->Memo3, ui->Memo4}) {
        QTextOption option = memo->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        memo->document()->setDefaultTextOption(option);
    }

    const std::pair<QPushButton *, void (Tpanel_f::*)()> przyciski[] = {
        {ui->SpeedButton1, &Tpanel_f::SpeedButton1Click},   {ui->SpeedButton2, &Tpanel_f::SpeedButton2Click},
        {ui->SpeedButton4, &Tpanel_f::SpeedButton4Click},   {ui->SpeedButton5, &Tpanel_f::SpeedButton5Click},
        {ui->SpeedButton7, &Tpanel_f::SpeedButton7Click},   {ui->SpeedButton12, &Tpanel_f::SpeedButton12Click},
        {ui->SpeedButton13, &Tpanel_f::SpeedButton13Click},
    };
    for (const auto &[przycisk, handler] : przyciski)
        connect(przycisk, &QPushButton::clicked, this, handler);

    FormCreate(folderStartowy);

    connect(&Timer1, &QTimer::timeout, this, &Tpanel_f::Timer1Timer);
    Timer1.start(100);
}

Tpanel_f::~Tpanel_f() = default;

void Tpanel_f::FormCreate(const QString &folderStartowy)
{
    m_katalog_danych = folderStartowy;
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->clear();
    guarded(this, m_dialogs, [&] {
        m_katalog_danych = UstalKatalogDanych(folderStartowy);
        m_plik_rachunku = dataPath(m_katalog_danych, pliki::rachunek);
        m_plik_info = dataPath(m_katalog_danych, pliki::info);

        TRachunekParam p{};
        readCreatingIfMissing(m_plik_rachunku, p);
        pokazParametry(p);
        TInfoPola i{};
        readCreatingIfMissing(m_plik_info, i);
        pokazPola(i);
        if (tylkoDoOdczytu(m_katalog_danych))
            m_dialogs.inform(this, tekstTylkoDoOdczytu(m_katalog_danych));
    });
}

void Tpanel_f::pokazParametry(const TRachunekParam &p)
{
    m_rachunek = p;
    ui->miejscowosc->setText(p.miejscowosc.text());
    ui->numerator->setText(p.numerator.text());
    ui->rozszerzenie->setText(p.rozszerzenie.text());
    ui->numerator_k->setText(p.numerator_k.text());
    ui->rozszerzenie_k->setText(p.rozszerzenie_k.text());
    ui->napis->setText(p.napis.text());
    ui->podpis->setText(p.podpis.text());
    ui->kopie->setText(p.kopie.text());
    ui->stopka->setText(p.stopka.text());
}

void Tpanel_f::pokazPola(const TInfoPola &i)
{
    m_info = i;
    ui->info1->setText(i.info1.text());
    ui->info2->setText(i.info2.text());
    ui->info3->setText(i.info3.text());
    ui->info4->setText(i.info4.text());
    ui->info5->setText(i.info5.text());
    ui->info6->setText(i.info6.text());
}

void Tpanel_f::otworzPanel(QWidget *panel)
{
    panel->setGeometry(22, 18, 657, 601);
    panel->show();
    panel->raise();
    for (QWidget *przycisk : {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton4})
        przycisk->setEnabled(false);
}

void Tpanel_f::zamknijPanel(QWidget *panel)
{
    for (QWidget *przycisk : {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton4})
        przycisk->setEnabled(true);
    panel->hide();
}

void Tpanel_f::SpeedButton2Click()
{
    otworzPanel(ui->Panel5);
}

void Tpanel_f::SpeedButton12Click()
{
    zamknijPanel(ui->Panel5);
}

void Tpanel_f::SpeedButton4Click()
{
    otworzPanel(ui->Panel3);
}

void Tpanel_f::SpeedButton5Click()
{
    zamknijPanel(ui->Panel3);
}

void Tpanel_f::SpeedButton13Click()
{
    guarded(this, m_dialogs, [this] {
        const TRachunekParam &w = m_rachunek;
        const TRachunekParam p = changeRecordFile<TRachunekParam>(m_plik_rachunku, [&](TRachunekParam &p) {
            zmienione(p.miejscowosc, w.miejscowosc, ui->miejscowosc);
            zmienione(p.numerator, w.numerator, ui->numerator);
            zmienione(p.rozszerzenie, w.rozszerzenie, ui->rozszerzenie);
            zmienione(p.numerator_k, w.numerator_k, ui->numerator_k);
            zmienione(p.rozszerzenie_k, w.rozszerzenie_k, ui->rozszerzenie_k);
            zmienione(p.napis, w.napis, ui->napis);
            zmienione(p.podpis, w.podpis, ui->podpis);
            zmienione(p.kopie, w.kopie, ui->kopie);
            zmienione(p.stopka, w.stopka, ui->stopka);
        });
        pokazParametry(p);
    });
}

void Tpanel_f::SpeedButton7Click()
{
    guarded(this, m_dialogs, [this] {
        const TInfoPola &w = m_info;
        const TInfoPola i = changeRecordFile<TInfoPola>(m_plik_info, [&](TInfoPola &i) {
            zmienione(i.info1, w.info1, ui->info1);
            zmienione(i.info2, w.info2, ui->info2);
            zmienione(i.info3, w.info3, ui->info3);
            zmienione(i.info4, w.info4, ui->info4);
            zmienione(i.info5, w.info5, ui->info5);
            zmienione(i.info6, w.info6, ui->info6);
        });
        pokazPola(i);
    });
}

void Tpanel_f::Timer1Timer()
{
    refreshClock(ui->Label2, m_sekunda_zegara);
}

void Tpanel_f::SpeedButton1Click()
{
    askToEnd(this, m_dialogs, m_zakoncz);
}

void Tpanel_f::closeEvent(QCloseEvent *event)
{
    // The window never closes on its own: only the question ends the program.
    event->ignore();
    askToEnd(this, m_dialogs, m_zakoncz);
}
