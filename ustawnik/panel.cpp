/*
 * The control panel window: it edits two record files, the bill parameters and the information
 * fields, and opens the windows for backups and the income record. FormCreate finds the data
 * folder, reads both files and fills the edits. Saving merges only the typed fields into the
 * current file, then shows the result, which starts the next round of editing. One inner panel is
 * open at a time, and the main buttons are disabled meanwhile.
 */
#include "ustawnik/panel.h"

#include "ui_panel.h"

#include "ustawnik/ewidencja_przychodow.h"
#include "ustawnik/kopie_zapasowe.h"
#include "ustawnik/narzedzie.h"

#include "data/data_path.h"
#include "data/katalog_danych.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/pola.h"
#include "data/prawa_zapisu.h"
#include "gui/desktop.h"
#include "gui/guarded.h"
#include "gui/keyboard.h"
#include "gui/user_dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace {

// The panel's edit of a record field: it carries the field's name.
QLineEdit *edycja(const QWidget &panel, const char *nazwa)
{
    // findChild gives null when no edit has this object name, and the callers use the result
    // unchecked. A field added to a record's pola therefore needs a QLineEdit of the same name in
    // the form.
    return panel.findChild<QLineEdit *>(QLatin1StringView(nazwa));
}

template<typename R>
void pokazRekord(const QWidget &panel, const R &rekord)
{
    // setText also clears the edit's modified flag, so from here on isModified means typed in
    // since the record was shown. zapiszZmienione depends on this.
    pola(rekord, [&](const char *nazwa, const auto &pole) { edycja(panel, nazwa)->setText(pole.text()); });
}

// A field the user typed in since the panel showed the file goes onto the
// file as it is now under its lock (cut to 255 characters as typed, then to
// the field), whatever the file held; the others keep what the file holds,
// which may be newer than what the panel showed (a running number advanced
// by the bills saved since).
template<typename R>
void zapiszZmienione(const QWidget &panel, R &rekord)
{
    pola(rekord, [&](const char *nazwa, auto &pole) {
        const QLineEdit *e = edycja(panel, nazwa);
        if (e->isModified())
            pole.setText(e->text().left(255));
    });
}

} // namespace

Tpanel_f::Tpanel_f(UserDialogs &dialogs, const QString &folderStartowy, std::function<void()> zakoncz, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tpanel_f>())
    , m_dialogs(dialogs)
    , m_zakoncz(std::move(zakoncz))
{
    // Resources linked in from a static library have to be registered by hand, and before setupUi,
    // which may load pictures from them.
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
        {ui->SpeedButton13, &Tpanel_f::SpeedButton13Click}, {ui->kopieZapasowe, &Tpanel_f::pokazKopieZapasowe},
        {ui->ewidencjaPrzychodow, &Tpanel_f::pokazEwidencjePrzychodow},
    };
    for (const auto &[przycisk, handler] : przyciski)
        connect(przycisk, &QPushButton::clicked, this, handler);
    // Only one panel is shown at a time, and only its keys work.
    const std::pair<QPushButton *, QKeySequence> skroty[] = {
        {ui->SpeedButton2, QKeySequence(Qt::CTRL | Qt::Key_R)}, {ui->SpeedButton4, QKeySequence(Qt::CTRL | Qt::Key_B)},
        {ui->SpeedButton1, QKeySequence(Qt::CTRL | Qt::Key_Q)}, {ui->SpeedButton13, QKeySequence::Save},
        {ui->SpeedButton12, QKeySequence(Qt::Key_Escape)},      {ui->SpeedButton7, QKeySequence::Save},
        {ui->SpeedButton5, QKeySequence(Qt::Key_Escape)},
    };
    for (const auto &[przycisk, klawisze] : skroty) {
        bindShortcut(przycisk, klawisze);
        showFocusOfFlatButton(przycisk);
    }
    showFocusOfFlatButton(ui->kopieZapasowe);
    showFocusOfFlatButton(ui->ewidencjaPrzychodow);

    // Needs the edits made by setupUi, as it clears and fills them.
    FormCreate(folderStartowy);

    connect(&Timer1, &QTimer::timeout, this, &Tpanel_f::Timer1Timer);
    Timer1.start(100);
}

Tpanel_f::~Tpanel_f() = default;

void Tpanel_f::pokazKopieZapasowe()
{
    // The tool is looked up at each opening, so one installed while the panel runs is found. The
    // window is modal and lives only as long as this call.
    KopieZapasowe okno(m_dialogs, m_katalog_danych, programRachunki(), this);
    okno.exec();
}

void Tpanel_f::pokazEwidencjePrzychodow()
{
    EwidencjaPrzychodow okno(m_dialogs, m_katalog_danych, programRachunki(), QDate::currentDate(), this);
    okno.exec();
}

void Tpanel_f::FormCreate(const QString &folderStartowy)
{
    // Set before the guarded part, so the other windows still get a folder if finding the data
    // folder fails.
    m_katalog_danych = folderStartowy;
    // If reading fails below, the edits stay empty instead of showing texts from the form.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->clear();
    guarded(this, m_dialogs, [&] {
        m_katalog_danych = UstalKatalogDanych(folderStartowy);
        // Both paths are set before the first read, so a file that cannot be read does not leave
        // the other's path empty.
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
    pokazRekord(*this, p);
}

void Tpanel_f::pokazPola(const TInfoPola &i)
{
    pokazRekord(*this, i);
}

void Tpanel_f::otworzPanel(QWidget *panel, QWidget *pierwszePole)
{
    // Both inner panels take the same place in the window.
    panel->setGeometry(22, 18, 657, 601);
    panel->show();
    panel->raise();
    // Disabling the buttons also stops their shortcuts, so Ctrl+B cannot open the second panel
    // over the first.
    for (QWidget *przycisk : {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton4, ui->kopieZapasowe, ui->ewidencjaPrzychodow})
        przycisk->setEnabled(false);
    pierwszePole->setFocus();
}

void Tpanel_f::zamknijPanel(QWidget *panel, QWidget *przyciskPanelu)
{
    // The order matters: a disabled button cannot take the focus, and przyciskPanelu is one of
    // these. Hiding comes before setFocus because hiding the focused edit would move the focus
    // again.
    for (QWidget *przycisk : {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton4, ui->kopieZapasowe, ui->ewidencjaPrzychodow})
        przycisk->setEnabled(true);
    panel->hide();
    przyciskPanelu->setFocus();
}

void Tpanel_f::SpeedButton2Click()
{
    otworzPanel(ui->Panel5, ui->miejscowosc);
}

// Closes without saving. The edits keep the typed text and its modified marks, since opening the
// panel does not read the file again.
void Tpanel_f::SpeedButton12Click()
{
    zamknijPanel(ui->Panel5, ui->SpeedButton2);
}

void Tpanel_f::SpeedButton4Click()
{
    otworzPanel(ui->Panel3, ui->info1);
}

void Tpanel_f::SpeedButton5Click()
{
    zamknijPanel(ui->Panel3, ui->SpeedButton4);
}

void Tpanel_f::SpeedButton13Click()
{
    guarded(this, m_dialogs, [this] {
        // If a number stood at 12 when shown and is 15 in the file by now, changing only the town
        // keeps the 15, and the line below shows it. When the change throws, that line is skipped,
        // so the typed text stays marked as modified for another try.
        const TRachunekParam p = changeRecordFile<TRachunekParam>(
            m_plik_rachunku, [&](TRachunekParam &p) { zapiszZmienione(*this, p); });
        pokazParametry(p);
    });
}

// Works as SpeedButton13Click does, on the information file.
void Tpanel_f::SpeedButton7Click()
{
    guarded(this, m_dialogs, [this] {
        const TInfoPola i =
            changeRecordFile<TInfoPola>(m_plik_info, [&](TInfoPola &i) { zapiszZmienione(*this, i); });
        pokazPola(i);
    });
}

// Runs ten times a second; m_sekunda_zegara is kept between the calls for refreshClock.
void Tpanel_f::Timer1Timer()
{
    refreshClock(ui->Label2, m_sekunda_zegara);
}

// Asks the same question as closing the window does, with the same m_zakoncz to end the program.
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
