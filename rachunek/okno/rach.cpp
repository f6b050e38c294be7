/*
 * Runs the bill's window around m_cykl, which holds the state, while the widgets only show and
 * collect it. A command goes through wykonaj, after which pokaz copies the view from m_cykl into
 * the widgets; formularz gathers the typed texts the other way. Between commands Timer2Timer polls
 * ten times a second: when m_zmiana or the state has changed, it gives the typed amounts to m_cykl
 * and writes back totals, marks and which buttons are available. eventFilter adds the mouse and
 * keyboard behaviour of the inner widgets.
 */
#include "rachunek/okno/rach.h"
#include "rachunek/okno/siatka_rachunku.h"

#include "ui_rach.h"

#include "gui/desktop.h"
#include "gui/grid_delegate.h"
#include "gui/guarded.h"
#include "gui/keyboard.h"
#include "gui/user_dialogs.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/okno/czcionki.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPrinter>
#include <QHeaderView>
#include <QTextCharFormat>

namespace {

const QColor granatowy(0, 0, 128);
const QColor czerwony(255, 0, 0);

// The refresh runs ten times a second: it writes only what has changed, so an
// idle window repaints nothing.
void ustawTekst(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// Writes the box's text without choosing an entry, so a text missing from its list can be shown
// too.
void ustawTekst(QComboBox *box, const QString &text)
{
    if (box->currentText() != text)
        box->setEditText(text);
}


// Reads a built-in resource, so the constructor must have registered the resources first. If it
// cannot be read the text is empty, and chop leaves an empty text alone.
QString tekstPomocy()
{
    QFile file(QStringLiteral(":/pomoc.txt"));
    file.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(file.readAll());
    text.chop(1); // the file's own last line break
    return text;
}

} // namespace

// m_cykl is built from m_uruchomienie and not from the parameter, which has been moved from by
// then. In the body the table's model and the connections come before FormCreate: the captions it
// writes then raise m_zmiana, so the first tick does a full refresh.
Tfaktura_f::Tfaktura_f(UserDialogs &dialogs, Uruchomienie uruchomienie, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tfaktura_f>())
    , m_dialogs(dialogs)
    , m_uruchomienie(std::move(uruchomienie))
    , m_cykl(m_questions, m_uruchomienie.dzien, m_uruchomienie.folder_startowy, m_uruchomienie.uruchom)
{
    // The pictures and the help text live in this static library.
    Q_INIT_RESOURCE(rachunek);
    Q_INIT_RESOURCE(przyciski);
    ui->setupUi(this);
    fixWindowFrame(this, 861, 641);
    // The window opens on a stored bill, not in an edit box: no caret blinks
    // until the user picks a field.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
    przygotujTabele();
    ui->Memo1->setPlainText(tekstPomocy());

    ui->lista->setModel(&m_linie);
    polaczPrzyciski();
    przygotujPodliczenie();
    przygotujKlawiature();
    polaczPola();
    przygotujKalendarz();

    // Fills the widgets and starts m_cykl, so it needs setupUi, the grid's model and the
    // connections in place.
    FormCreate();
    m_font_f = std::make_unique<Tfont_f>(m_dialogs);

    connect(&Timer1, &QTimer::timeout, this, &Tfaktura_f::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &Tfaktura_f::Timer2Timer);
    // Started last; ticks come from the event loop, so none arrives before the constructor has
    // ended.
    Timer1.start(100);
    Timer2.start(100);
}

// Defined here and not in the header because unique_ptr needs the complete Ui::Tfaktura_f to
// delete it.
Tfaktura_f::~Tfaktura_f() = default;

// Every button to its handler; more ways to print on the menu of "Drukuj".
void Tfaktura_f::polaczPrzyciski()
{
    const std::pair<QPushButton *, void (Tfaktura_f::*)()> przyciski[] = {
        {ui->SpeedButton1, &Tfaktura_f::SpeedButton1Click},   {ui->SpeedButton2, &Tfaktura_f::SpeedButton2Click},
        {ui->SpeedButton3, &Tfaktura_f::SpeedButton3Click},   {ui->SpeedButton4, &Tfaktura_f::SpeedButton4Click},
        {ui->SpeedButton5, &Tfaktura_f::SpeedButton5Click},   {ui->SpeedButton6, &Tfaktura_f::SpeedButton6Click},
        {ui->SpeedButton7, &Tfaktura_f::SpeedButton7Click},   {ui->SpeedButton8, &Tfaktura_f::SpeedButton8Click},
        {ui->SpeedButton9, &Tfaktura_f::SpeedButton9Click},   {ui->SpeedButton10, &Tfaktura_f::SpeedButton10Click},
        {ui->SpeedButton11, &Tfaktura_f::SpeedButton11Click}, {ui->SpeedButton12, &Tfaktura_f::SpeedButton12Click},
        {ui->SpeedButton13, &Tfaktura_f::SpeedButton13Click}, {ui->SpeedButton14, &Tfaktura_f::SpeedButton14Click},
        {ui->SpeedButton15, &Tfaktura_f::SpeedButton15Click}, {ui->SpeedButton16, &Tfaktura_f::SpeedButton16Click},
        {ui->SpeedButton17, &Tfaktura_f::SpeedButton17Click}, {ui->SpeedButton18, &Tfaktura_f::SpeedButton18Click},
        {ui->SpeedButton19, &Tfaktura_f::SpeedButton19Click}, {ui->SpeedButton20, &Tfaktura_f::SpeedButton20Click},
        {ui->SpeedButton21, &Tfaktura_f::SpeedButton21Click}, {ui->SpeedButton22, &Tfaktura_f::SpeedButton22Click},
        {ui->SpeedButton23, &Tfaktura_f::SpeedButton23Click}, {ui->SpeedButton24, &Tfaktura_f::SpeedButton24Click},
        {ui->SpeedButton25, &Tfaktura_f::SpeedButton25Click}, {ui->SpeedButton27, &Tfaktura_f::SpeedButton27Click},
        {ui->SpeedButton29, &Tfaktura_f::SpeedButton29Click}, {ui->SpeedButton30, &Tfaktura_f::SpeedButton30Click},
    };
    // The handlers take no argument; the checked state that clicked sends is dropped.
    for (const auto &[przycisk, handler] : przyciski)
        connect(przycisk, &QPushButton::clicked, this, handler);
    // More ways to print, on the menu of "Drukuj" (its right button), also
    // from the keyboard; off with the button.
    const std::pair<const char16_t *, void (Tfaktura_f::*)()> druk[] = {
        {u"Podgląd wydruku…", &Tfaktura_f::podgladWydruku},
        {u"Drukuj duplikat…", &Tfaktura_f::drukujDuplikat},
        {u"Wyślij e-mailem…", &Tfaktura_f::wyslijEmailem},
    };
    // Goes with druk entry by entry: P opens the preview, D prints the duplicate, E sends the
    // e-mail. A new entry has to be added to both lists and to the loop's limit.
    const QKeySequence skroty[] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)};
    for (int i = 0; i < 3; ++i) {
        auto *akcja = new QAction(QString::fromUtf16(druk[i].first), ui->SpeedButton20);
        akcja->setShortcut(skroty[i]);
        akcja->setShortcutContext(Qt::WindowShortcut);
        connect(akcja, &QAction::triggered, this, druk[i].second);
        // The action must be added to the button and not only owned by it: that puts it on the
        // button's context menu and makes its shortcut work.
        ui->SpeedButton20->addAction(akcja);
    }
    ui->SpeedButton20->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The register window, on the menu of "Wczytaj rachunek", also from the keyboard.
    auto *rejestr = new QAction(QStringLiteral("Rejestr rachunków…"), ui->SpeedButton3);
    rejestr->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    rejestr->setShortcutContext(Qt::WindowShortcut);
    connect(rejestr, &QAction::triggered, this, &Tfaktura_f::rejestrRachunkow);
    ui->SpeedButton3->addAction(rejestr);
    ui->SpeedButton3->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// What a change of the fields and the grid sets off: the refresh of the
// totals, a pick from a list.
void Tfaktura_f::polaczPola()
{
    // A double click does the same as SpeedButton13; the index of the clicked cell is not passed
    // on.
    connect(ui->tabela, &QAbstractItemView::doubleClicked, this, &Tfaktura_f::SpeedButton13Click);
    // Lets eventFilter see double clicks on the buyer's lines, for which QLineEdit has no signal.
    for (QLineEdit *odbiorca : {ui->odbiorca1, ui->odbiorca2, ui->odbiorca3, ui->odbiorca4})
        odbiorca->installEventFilter(this);
    connect(ui->MonthCalendar1, &QCalendarWidget::activated, this, &Tfaktura_f::MonthCalendar1DblClick);
    // Only raises a flag for the next tick of Timer2Timer, so a burst of changes, such as pokaz
    // filling the whole grid, costs one refresh. The grid's signal also comes for colours and
    // marks, not for texts alone.
    const auto zmiana = [this] { m_zmiana = true; };
    connect(&m_siatka, &QAbstractItemModel::dataChanged, this, zmiana);
    for (QComboBox *box : {ui->forma_zaplaty, ui->termin_zaplaty, ui->lata})
        connect(box, &QComboBox::currentTextChanged, this, zmiana);
}

void Tfaktura_f::przygotujKalendarz()
{
    // The day names a size smaller than the days, so that "niedz." fits its column.
    QTextCharFormat dni = ui->MonthCalendar1->headerTextFormat();
    QFont czcionkaDni = ui->MonthCalendar1->font();
    czcionkaDni.setPixelSize(10);
    dni.setFont(czcionkaDni);
    ui->MonthCalendar1->setHeaderTextFormat(dni);
    ui->MonthCalendar1->installEventFilter(this);
    // The calendar's inner view holds the focus and gets the keys, so Escape would not reach a
    // filter on the calendar alone.
    for (QAbstractItemView *view : ui->MonthCalendar1->findChildren<QAbstractItemView *>())
        view->installEventFilter(this);
}

void Tfaktura_f::pokazSprzedawce()
{
    const Widok &w = m_cykl.widok();
    ustawTekst(ui->Label55, w.sprzedawca[0]);
    ustawTekst(ui->Label56, w.sprzedawca[1]);
    ustawTekst(ui->Label57, w.sprzedawca[2]);
}

// The window is shown afresh even when the command failed, since m_cykl may have changed part of
// the way. pokaz writes m_cykl's form over the fields, so a command must hand over what the user
// typed or that text is replaced.
bool Tfaktura_f::wykonaj(const std::function<void()> &command)
{
    const bool wykonane = guarded(this, m_dialogs, command);
    pokaz();
    return wykonane;
}

void Tfaktura_f::przygotujTabele()
{
    Siatka *t = ui->tabela;
    t->setModel(&m_siatka);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(17);
    t->verticalHeader()->setMinimumSectionSize(17);
    // One width for each grid column, line numbers first. They add up to 635 pixels; with the
    // scroll bars off, anything wider than the table would be out of sight.
    const int szerokosci[siatka::kolumny] = {22, 310, 76, 38, 51, 64, 74};
    for (int c = 0; c < siatka::kolumny; ++c)
        t->setColumnWidth(c, szerokosci[c]);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setTabKeyNavigation(true);
    // The view does not own its delegate; the table as parent frees it.
    t->setItemDelegate(new GridDelegate(t));
}

QString Tfaktura_f::komorka(int kolumna, int wiersz) const
{
    return m_siatka.komorka(kolumna, wiersz);
}

void Tfaktura_f::ustawKomorke(int kolumna, int wiersz, const QString &tekst)
{
    m_siatka.ustawKomorke(kolumna, wiersz, tekst);
}

// The model and the caption above the table keep the colour separately, so both must match before
// the work is skipped. Called on every pokaz, it thus repaints only on a real change.
void Tfaktura_f::ustawKolorTabeli(const QColor &kolor)
{
    if (m_siatka.kolor() == kolor && ui->Label25->palette().color(QPalette::WindowText) == kolor)
        return;
    m_siatka.ustawKolor(kolor);
    QPalette palette = ui->Label25->palette();
    palette.setColor(QPalette::WindowText, kolor);
    ui->Label25->setPalette(palette);
}

// Puts the widgets in their starting state, then starts m_cykl. Captions and line numbers are
// written only here; pokaz fills just the bill's cells.
void Tfaktura_f::FormCreate()
{
    ui->lata->clear();
    for (int rok = 2009; rok <= 2020; ++rok)
        ui->lata->addItem(QString::number(rok));
    // The first entry added to an empty box becomes the current one, so the choice is taken back
    // to leave the field blank; the two payment boxes below need the same.
    ui->lata->setCurrentIndex(-1);
    ui->lata->setEditText(QString());

    for (QLabel *kwota : {ui->Label29, ui->Label30, ui->Label31, ui->Label32, ui->Label33, ui->Label34, ui->Label35,
                          ui->Label36, ui->Label37, ui->Label38, ui->Label39, ui->Label40})
        kwota->setText(QStringLiteral("0.00 PLN"));
    ui->szukaj->clear();
    for (QLabel *label : {ui->Label19, ui->Label54})
        label->clear();
    ui->Label17->setText(QStringLiteral("0.00 PLN"));

    const char16_t *naglowki[siatka::kolumny] = {u"Lp",    u"Nazwa usługi", u"PKWiU", u"J.m",
                                                 u"Ilość", u"Brutto",       u"Razem"};
    // By grid position, because indeks reaches only the bill's cells and never the frame.
    for (int c = 0; c < siatka::kolumny; ++c)
        m_siatka.ustawTekstSiatki(siatka::naglowki, c, QString::fromUtf16(naglowki[c]));
    // Row 0 holds the captions, so grid row 1 gets "1" and each number equals its row.
    for (int r = 1; r < siatka::wiersze; ++r)
        m_siatka.ustawTekstSiatki(r, siatka::lp, QString::number(r));

    ui->forma_zaplaty->clear();
    ui->forma_zaplaty->addItems(
        {QStringLiteral("Gotówka"), QStringLiteral("Przelew"), QStringLiteral("Karta kredytowa")});
    ui->forma_zaplaty->setCurrentIndex(-1);
    ui->termin_zaplaty->clear();
    ui->termin_zaplaty->addItems({QStringLiteral("7 dni"), QStringLiteral("14 dni"), QStringLiteral("21 dni")});
    ui->termin_zaplaty->setCurrentIndex(-1);
    ui->MonthCalendar1->setSelectedDate(m_uruchomienie.dzien);

    // The fields are filled before start runs, so a failure there meets a window already set up;
    // wykonaj then shows the result.
    pokaz();
    wykonaj([this] { m_cykl.start(); });
}

// Takes the texts exactly as they stand, untrimmed. It mirrors pokaz: a field added to the form
// belongs in both, or what the user types there is lost at the next pokaz.
Formularz Tfaktura_f::formularz() const
{
    Formularz f;
    f.miejscowosc = ui->miejscowosc->text();
    f.data_wystawienia = ui->data_wystawienia->text();
    f.numerator = ui->numerator->text();
    f.rozszerzenie = ui->rozszerzenie->text();
    f.odbiorca1 = ui->odbiorca1->text();
    f.odbiorca2 = ui->odbiorca2->text();
    f.odbiorca3 = ui->odbiorca3->text();
    f.odbiorca4 = ui->odbiorca4->text();
    f.nip_odbiorcy = ui->nip_odbiorcy->text();
    f.podpis = ui->podpis->text();
    f.forma_zaplaty = ui->forma_zaplaty->currentText();
    f.data_uslugi = ui->data_uslugi->text();
    f.termin_zaplaty = ui->termin_zaplaty->currentText();
    // Bill coordinates from 0; komorka shifts them past the captions and the line numbers.
    for (int c = 0; c < TDokument::kolumny; ++c) {
        for (int r = 0; r < TDokument::wiersze; ++r)
            f.tabela[c][r] = komorka(c, r);
    }
    return f;
}

// Copies m_cykl's view into the window, writing only what differs. That keeps the cursor in place
// in unchanged fields and keeps the grid from reporting changes that are none.
void Tfaktura_f::pokaz()
{
    const Widok &w = m_cykl.widok();
    const Formularz &f = w.formularz;
    // The pairs refer to the texts in the view and do not copy them.
    const std::pair<QLineEdit *, const QString &> pola[] = {
        {ui->miejscowosc, f.miejscowosc},   {ui->data_wystawienia, f.data_wystawienia},
        {ui->numerator, f.numerator},       {ui->rozszerzenie, f.rozszerzenie},
        {ui->odbiorca1, f.odbiorca1},       {ui->odbiorca2, f.odbiorca2},
        {ui->odbiorca3, f.odbiorca3},       {ui->odbiorca4, f.odbiorca4},
        {ui->nip_odbiorcy, f.nip_odbiorcy}, {ui->podpis, f.podpis},
        {ui->data_uslugi, f.data_uslugi},
    };
    // A long text is shown from its start, as typed.
    for (const auto &[edit, text] : pola) {
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
    }
    ustawTekst(ui->forma_zaplaty, f.forma_zaplaty);
    ustawTekst(ui->termin_zaplaty, f.termin_zaplaty);
    // Writes the total column as well; setData does not ask flags, so a column closed to the user
    // can still be filled.
    for (int c = 0; c < TDokument::kolumny; ++c) {
        for (int r = 0; r < TDokument::wiersze; ++r)
            ustawKomorke(c, r, f.tabela[c][r]);
    }

    ustawTekst(ui->Label13, w.napis);
    ustawTekst(ui->Label14, w.stopka);
    ustawTekst(ui->Label22, w.status);
    ustawTekst(ui->Label23, w.rodzaj);
    ustawTekst(ui->Label24, w.dotyczy);
    ustawTekst(ui->Label25, w.tytul_tabeli);
    ustawKolorTabeli(w.kolor_tabeli == KolorTabeli::Czerwony ? czerwony : granatowy);
    ui->tabela->setEnabled(w.tabela_wlaczona);
    ui->SpeedButton6->setEnabled(w.nowy_dostepny);
    ui->SpeedButton9->setEnabled(w.korekta_dostepna);
    pokazSprzedawce();
    // An empty hint leaves the button's earlier one in place.
    if (!w.podpowiedz_druku.isEmpty())
        ui->SpeedButton20->setToolTip(withShortcut(w.podpowiedz_druku, klawiszDruku));
    // Gives a screen reader the title that a sighted user reads above the table.
    if (ui->tabela->accessibleDescription() != w.tytul_tabeli)
        ui->tabela->setAccessibleDescription(w.tytul_tabeli);
}

void Tfaktura_f::Timer1Timer()
{
    refreshClock(ui->Label2, m_sekunda_zegara);
}

void Tfaktura_f::Timer2Timer()
{
    // Ten times a second for the program's whole life: when neither the state
    // nor a text the refresh reads has changed since the last tick, the
    // outcome would be the same, so nothing is done.
    const StanOkna &s = m_cykl.stan();
    // The parts of the state that a command can change without touching a watched field; m_zmiana
    // covers the watched ones.
    const KluczOdswiezenia klucz{s.nowy_dokument, s.tryb_korekty,        s.mozna_zapisac,
                                 s.mozna_usunac,  s.dokument.isZwykly(), s.dokument.isKorekta()};
    if (!m_zmiana && klucz == m_klucz)
        return;
    // Cleared before the writes below, not after. If they change a cell, dataChanged raises it
    // again and the next tick runs once more: a typed quantity gives a new total in one tick, the
    // following one finds nothing to write, and the one after that returns early.
    m_zmiana = false;
    m_klucz = klucz;

    // Quantity and price of each row, as typed; the array has three places, so TDokument::wiersze
    // may not exceed three.
    std::array<WierszKwot, 3> wiersze;
    for (int r = 0; r < TDokument::wiersze; ++r)
        wiersze[r] = {komorka(kolumna::ilosc, r), komorka(kolumna::brutto, r)};
    const Odswiezenie o =
        m_cykl.odswiez(ui->forma_zaplaty->currentText(), ui->data_wystawienia->text(), ui->lata->currentText(), wiersze);
    ui->SpeedButton22->setEnabled(o.wstaw_szablon_dostepny);
    ui->SpeedButton22->setVisible(o.szablony_widoczne);
    ui->SpeedButton21->setEnabled(o.zapisz_szablon_dostepny);
    ui->SpeedButton21->setVisible(o.szablony_widoczne);
    ui->SpeedButton20->setEnabled(o.drukuj_dostepny);
    ui->SpeedButton17->setEnabled(o.podliczenie_dostepny);
    ui->SpeedButton19->setEnabled(o.wylicz_dostepny);
    ui->Label26->setVisible(o.uwaga_korekty_widoczna);
    // An empty value means "leave as it is", which differs from hiding the two buttons; the
    // payment term below follows the same rule.
    if (o.przed_i_po_widoczne) {
        ui->SpeedButton15->setVisible(*o.przed_i_po_widoczne);
        ui->SpeedButton16->setVisible(*o.przed_i_po_widoczne);
    }
    ui->SpeedButton2->setEnabled(o.zapisz_dostepny);
    ui->SpeedButton8->setEnabled(o.usun_dostepny);
    if (o.termin_zaplaty)
        ustawTekst(ui->termin_zaplaty, *o.termin_zaplaty);

    for (int r = 0; r < TDokument::wiersze; ++r) {
        // A zero product leaves the cell as it was.
        if (o.sumy.iloczyny[r] != 0.0)
            ustawKomorke(kolumna::razem, r, formatMoney(o.sumy.iloczyny[r], 9));
    }
    // Both cells of each row are set every time, so a mark disappears once the text is a number
    // again. Element 0 is the quantity, element 1 the price.
    for (int r = 0; r < TDokument::wiersze; ++r) {
        m_siatka.oznaczNieLiczbe(kolumna::ilosc, r, o.sumy.nieLiczby[r][0]);
        m_siatka.oznaczNieLiczbe(kolumna::brutto, r, o.sumy.nieLiczby[r][1]);
    }
    ustawTekst(ui->Label17, o.sumy.razem_tekst + u" PLN");
    ustawTekst(ui->Label19, o.sumy.slownie.zlote);
    ustawTekst(ui->Label58, o.sumy.slownie.grosze);
}

// Placed and raised over the other widgets each time; the focus goes to the text so that the keys
// scroll it at once.
void Tfaktura_f::SpeedButton4Click()
{
    ui->Panel4->setGeometry(71, 108, 689, 337);
    ui->Panel4->show();
    ui->Panel4->raise();
    ui->Memo1->setFocus();
}

void Tfaktura_f::SpeedButton14Click()
{
    ui->Panel4->hide();
}

// Showing the calendar disables this button through eventFilter, and hiding it enables the button
// again. The focus goes to the calendar so that arrows and Escape work there.
void Tfaktura_f::SpeedButton7Click()
{
    ui->MonthCalendar1->setGeometry(419, 93, 254, 154);
    ui->MonthCalendar1->show();
    ui->MonthCalendar1->raise();
    ui->MonthCalendar1->setFocus();
}

// Reached by a double click or Enter on a day. The focus is set after hiding, because hiding the
// focused widget makes Qt move the focus by itself.
void Tfaktura_f::MonthCalendar1DblClick()
{
    ui->data_uslugi->setText(tekstDaty(ui->MonthCalendar1->selectedDate()));
    ui->MonthCalendar1->hide();
    // The date is in; the services come next.
    ui->tabela->setFocus();
}

// Serves all the watched widgets. Returning true swallows the event, so the tests that merely
// react to one let it run on to the later tests and to the base class.
bool Tfaktura_f::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->tabela && wyjscieZTabeli(event))
        return true;
    // Every key the list is given may jump within it.
    if (watched == ui->lista && event->type() == QEvent::KeyPress)
        dokonczUkladListy();
    // Only direct children of the window count here: showing, hiding or restacking one changes
    // what it covers. The event is not swallowed, as the calendar's test below needs it too.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent
         || event->type() == QEvent::ZOrderChange)
        && watched->parent() == this)
        ustawZasloniecie();
    // The calendar lies over its own button.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        && watched == ui->MonthCalendar1)
        ui->SpeedButton7->setEnabled(event->type() == QEvent::HideToParent);
    // A double click on a buyer line opens the client list; Escape closes the calendar.
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
        // Swallowed, so the edit box does not also select the word under the mouse.
        SpeedButton5Click();
        return true;
    }
    // The type is tested before the cast, which is valid only for key events. The key may come
    // from the calendar itself or from a view inside it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && (watched == ui->MonthCalendar1 || ui->MonthCalendar1->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
        // Closes without taking a date: data_uslugi keeps its text and gets the focus back.
        ui->MonthCalendar1->hide();
        ui->data_uslugi->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tfaktura_f::SpeedButton1Click()
{
    zakonczPrace();
}

void Tfaktura_f::closeEvent(QCloseEvent *event)
{
    // The window never closes on its own: only the question ends the program.
    event->ignore();
    zakonczPrace();
}

// The one way out, shared by the button and the window frame; what ends the program is the zakoncz
// function given at start-up.
void Tfaktura_f::zakonczPrace()
{
    askToEnd(this, m_dialogs, m_uruchomienie.zakoncz);
}
