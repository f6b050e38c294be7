// The bill window from the keyboard and through a screen reader: a key for
// every command (a button's key acts only while the button is shown and
// enabled, so the window's state rules the keys too), fields in the order a
// bill is read, and a name for every control.

#include "rachunek/okno/rach.h"
#include "rachunek/okno/siatka_rachunku.h"

#include "ui_rach.h"

#include "gui/keyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

struct Klawisz
{
    QPushButton *przycisk;
    QKeySequence klawisz;
};

} // namespace

void Tfaktura_f::przygotujKlawiature()
{
    nazwijKontrolki();
    ustawSkroty();
    ustawKolejnosc();
}

// Every command's key; a hint names the key, and a button without a hint of
// its own is hinted by its name.
void Tfaktura_f::ustawSkroty()
{
    const Klawisz klawisze[] = {
        {ui->SpeedButton6, Qt::CTRL | Qt::Key_N},
        {ui->SpeedButton2, Qt::CTRL | Qt::Key_S},
        {ui->SpeedButton3, Qt::CTRL | Qt::Key_O},
        {ui->SpeedButton20, klawiszDruku},
        {ui->SpeedButton9, Qt::CTRL | Qt::Key_K},
        {ui->SpeedButton8, Qt::CTRL | Qt::Key_Delete},
        {ui->SpeedButton17, Qt::CTRL | Qt::Key_M},
        {ui->SpeedButton25, Qt::CTRL | Qt::Key_E},
        {ui->SpeedButton21, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
        {ui->SpeedButton22, Qt::CTRL | Qt::SHIFT | Qt::Key_W},
        {ui->SpeedButton23, Qt::CTRL | Qt::SHIFT | Qt::Key_Delete},
        {ui->SpeedButton4, Qt::Key_F1},
        {ui->SpeedButton1, Qt::CTRL | Qt::Key_Q},
        {ui->SpeedButton5, Qt::CTRL | Qt::Key_B},
        {ui->SpeedButton13, Qt::CTRL | Qt::Key_U},
        {ui->SpeedButton7, Qt::CTRL | Qt::Key_D},
        {ui->SpeedButton15, Qt::CTRL | Qt::Key_1},
        {ui->SpeedButton16, Qt::CTRL | Qt::Key_2},
        // Each panel's way back; only the panel shown takes the key.
        {ui->SpeedButton10, Qt::Key_Escape},
        {ui->SpeedButton14, Qt::Key_Escape},
        {ui->SpeedButton18, Qt::Key_Escape},
        {ui->SpeedButton29, Qt::Key_Escape},
        {ui->SpeedButton19, Qt::CTRL | Qt::Key_Return},
        {ui->SpeedButton30, Qt::CTRL | Qt::Key_Return},
        {ui->SpeedButton24, Qt::CTRL | Qt::Key_L},
        {ui->SpeedButton27, Qt::CTRL | Qt::Key_F},
    };
    for (QPushButton *przycisk : findChildren<QPushButton *>()) {
        przycisk->setFocusPolicy(Qt::TabFocus);
        if (przycisk->isFlat())
            showFocusOfFlatButton(przycisk);
    }
    for (const Klawisz &k : klawisze) {
        if (k.przycisk->toolTip().isEmpty())
            k.przycisk->setToolTip(k.przycisk->accessibleName());
        bindShortcut(k.przycisk, k.klawisz);
    }
    windowKeysFirst(this);
}

// Names as the labels beside the fields give them; buttons without a word
// of their own say what they do.
void Tfaktura_f::nazwijKontrolki()
{
    const std::pair<QWidget *, const char16_t *> nazwy[] = {
        {ui->miejscowosc, u"Miejscowość"},
        {ui->data_wystawienia, u"Data wystawienia"},
        {ui->numerator, u"Rachunek nr"},
        {ui->rozszerzenie, u"Rozszerzenie numeru"},
        {ui->odbiorca1, u"Odbiorca, wiersz 1"},
        {ui->odbiorca2, u"Odbiorca, wiersz 2"},
        {ui->odbiorca3, u"Odbiorca, wiersz 3"},
        {ui->odbiorca4, u"Odbiorca, wiersz 4"},
        {ui->nip_odbiorcy, u"Nip"},
        {ui->forma_zaplaty, u"Forma zapłaty"},
        {ui->termin_zaplaty, u"Termin płatności"},
        {ui->data_uslugi, u"Data usługi"},
        {ui->podpis, u"Podpis wystawcy"},
        {ui->tabela, u"Tabelka rachunku"},
        {ui->SpeedButton5, u"Baza klientów"},
        {ui->SpeedButton7, u"Kalendarz daty usługi"},
        {ui->MonthCalendar1, u"Kalendarz daty usługi"},
        {ui->lista, u"Lista"},
        {ui->szukaj, u"Szukana fraza"},
        {ui->SpeedButton12, u"Szukaj"},
        {ui->Memo1, u"Pomoc"},
        {ui->lata, u"Wybierz rok"},
        {ui->klienci, u"Wybierz klienta"},
        {ui->SpeedButton24, u"Pobierz listę klientów"},
        {ui->folder, u"Folder Ewidencji sprzedaży"},
        {ui->SpeedButton27, u"Wybierz folder Ewidencji sprzedaży"},
        {ui->kwota_brutto, u"Kwota brutto do zaksięgowania"},
        {ui->GroupBox1, u"Rodzaj odbiorcy dokumentu"},
    };
    for (const auto &[widget, nazwa] : nazwy)
        widget->setAccessibleName(QString::fromUtf16(nazwa));
    // The drop-downs one can type in are read by their labels, their typing
    // line as well, not by the value they hold.
    const std::pair<QLabel *, QComboBox *> podpisane[] = {{ui->Label8, ui->forma_zaplaty},
                                                          {ui->Label11, ui->termin_zaplaty}};
    for (const auto &[etykieta, lista] : podpisane) {
        etykieta->setBuddy(lista);
        if (QLineEdit *wiersz = lista->lineEdit())
            wiersz->setAccessibleName(lista->accessibleName());
    }
    ui->Label9->setBuddy(ui->data_uslugi);
    // The calendar's own days and year.
    const std::pair<const char *, const char16_t *> kalendarz[] = {{"qt_calendar_calendarview", u"Dni miesiąca"},
                                                                   {"qt_calendar_yearedit", u"Rok"}};
    for (const auto &[czesc, nazwa] : kalendarz) {
        if (auto *widget = ui->MonthCalendar1->findChild<QWidget *>(QLatin1String(czesc)))
            widget->setAccessibleName(QString::fromUtf16(nazwa));
    }
    // The amounts say themselves; what they are is their description.
    ui->Label17->setAccessibleDescription(QStringLiteral("Razem do zapłaty"));
    ui->Label19->setAccessibleDescription(QStringLiteral("Słownie"));
    ui->Label58->setAccessibleDescription(QStringLiteral("Słownie, grosze"));
    setAccessibleName(QStringLiteral("Rachunek"));
    // The bars of the monthly summary by their months.
    QProgressBar *const slupki[] = {ui->ProgressBar1, ui->ProgressBar2,  ui->ProgressBar3,  ui->ProgressBar4,
                                    ui->ProgressBar5, ui->ProgressBar6,  ui->ProgressBar7,  ui->ProgressBar8,
                                    ui->ProgressBar9, ui->ProgressBar10, ui->ProgressBar11, ui->ProgressBar12};
    const char16_t *const miesiace[] = {u"Styczeń", u"Luty",     u"Marzec",   u"Kwiecień",    u"Maj",      u"Czerwiec",
                                        u"Lipiec",  u"Sierpień", u"Wrzesień", u"Październik", u"Listopad", u"Grudzień"};
    for (int m = 0; m < 12; ++m)
        slupki[m]->setAccessibleName(QString::fromUtf16(miesiace[m]));
}

void Tfaktura_f::ustawKolejnosc()
{
    // The bill as it is read: place, date, number, buyer, NIP, then the
    // payment column from the top (payment, service date, term), the table,
    // the signature.
    QWidget *const kolejnosc[] = {
        ui->miejscowosc,   ui->data_wystawienia, ui->numerator,      ui->rozszerzenie, ui->odbiorca1,
        ui->odbiorca2,     ui->odbiorca3,        ui->odbiorca4,      ui->nip_odbiorcy, ui->forma_zaplaty,
        ui->data_uslugi,   ui->termin_zaplaty,   ui->tabela,         ui->podpis};
    for (size_t i = 1; i < std::size(kolejnosc); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    // Enter takes the line, as a double click does; in the phrase, Enter searches.
    connect(ui->lista, &QListView::activated, this, &Tfaktura_f::listaDblClick);
    connect(ui->szukaj, &QLineEdit::returnPressed, this, &Tfaktura_f::SpeedButton12Click);
    ui->tabela->installEventFilter(this);
    ui->lista->installEventFilter(this);
    for (QWidget *panel : {ui->Panel3, ui->Panel4, ui->Panel5, ui->Panel6})
        panel->installEventFilter(this);
    ustawZasloniecie();
}

void Tfaktura_f::ustawZasloniecie()
{
    QWidget *const panele[] = {ui->Panel3, ui->Panel4, ui->Panel5, ui->Panel6};
    // The window's children in their stacking order, the top one last.
    QWidget *wierzch = nullptr;
    for (QObject *dziecko : children()) {
        if (auto *panel = qobject_cast<QWidget *>(dziecko);
            panel && std::ranges::find(panele, panel) != std::end(panele) && panel->isVisibleTo(this))
            wierzch = panel;
    }
    for (QWidget *panel : panele)
        panel->setEnabled(panel == wierzch || !panel->isVisibleTo(this));
    // Back from the panels, the keyboard is where it was in the bill.
    if (wierzch && ui->Panel2->isEnabled()) {
        QWidget *fokus = QApplication::focusWidget();
        m_fokusRachunku = fokus && ui->Panel2->isAncestorOf(fokus) ? fokus : nullptr;
    }
    ui->Panel2->setEnabled(wierzch == nullptr);
    if (!wierzch && m_fokusRachunku && m_fokusRachunku->isEnabled()) {
        m_fokusRachunku->setFocus();
        return;
    }
    // Never left on a control gone from sight or switched off (where the
    // window found nothing else to give it to): a key would act there.
    QWidget *fokus = QApplication::focusWidget();
    if (fokus && isAncestorOf(fokus) && (!fokus->isVisible() || !fokus->isEnabled())) {
        QWidget *obszar = wierzch ? wierzch : ui->Panel2;
        for (QWidget *w = obszar->nextInFocusChain(); w != obszar; w = w->nextInFocusChain()) {
            if (obszar->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        setFocus(Qt::OtherFocusReason);
    }
}

bool Tfaktura_f::wyjscieZTabeli(QEvent *event)
{
    // Coming to the table, the keyboard starts in its first cell to type
    // in, not on the captions or the line numbers.
    if (event->type() == QEvent::FocusIn) {
        Siatka *t = ui->tabela;
        if (t->currentRow() == siatka::naglowki || t->currentColumn() == siatka::lp)
            t->setCurrentCell(siatka::wierszSiatki(0), siatka::kolumnaSiatki(kolumna::nazwa));
        return false;
    }
    // Tab moves between the table's cells, as in a spreadsheet; Ctrl+Tab
    // (with Shift, back) goes on to the next field.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool wstecz = key->key() == Qt::Key_Backtab || key->modifiers() & Qt::ShiftModifier;
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier))
        return false;
    return focusNextPrevChild(!wstecz);
}
