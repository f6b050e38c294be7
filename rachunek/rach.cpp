/*
 * Runs the bill window: it shows a stored bill, takes edits and keeps sums and buttons up to date.
 * The constructor builds the grid, wires the signals and has FormCreate fill the window and read
 * the data files before the timers start. The bill lives in m_stan.dokument; PodstawDoFormatki
 * copies it to the widgets and PodstawDoPliku copies the widgets back. Timer2Timer derives the
 * sums and the state of the buttons from the widgets and m_stan, but only when a signal has set
 * m_zmiana or a state flag differs from the last tick.
 */
#include "rachunek/rach.h"

#include "ui_rach.h"

#include "rachunek/czcionki.h"
#include "data/data_path.h"
#include "data/data_root.h"
#include "gui/desktop.h"
#include "gui/guarded.h"
#include "data/leading_integer.h"
#include "data/listy.h"
#include "data/one_record_file.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/sumy.h"
#include "gui/user_dialogs.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QTableWidget>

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

void ustawTekst(QComboBox *box, const QString &text)
{
    // Setting the text of an edit box also moves its caret to the end, so an unneeded write would
    // disturb typing.
    if (box->currentText() != text)
        box->setEditText(text);
}

// Seller lines on screen: up to 40 characters whole, a longer one cut to 30.
QString wierszSprzedawcy(const QString &text)
{
    return text.size() <= 40 ? text : text.left(30);
}

QString tekstDaty(const QDate &date)
{
    // Pads to two digits, so 5 March 2015 gives 2015-03-05.
    return QString::number(date.year()).rightJustified(2, u'0') + u'-' + QString::number(date.month()).rightJustified(2, u'0')
        + u'-' + QString::number(date.day()).rightJustified(2, u'0');
}

// Works only once the resource is registered, which the constructor does first. The text must end
// in a line break, or chop would take its last letter.
QString tekstPomocy()
{
    QFile file(QStringLiteral(":/pomoc.txt"));
    file.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(file.readAll());
    text.chop(1); // the file's own last line break
    return text;
}

} // namespace

Tfaktura_f::Tfaktura_f(UserDialogs &dialogs, Uruchomienie uruchomienie, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tfaktura_f>())
    , m_dialogs(dialogs)
    , m_uruchomienie(std::move(uruchomienie))
{
    // The pictures and the help text live in this static library.
    Q_INIT_RESOURCE(rachunek);
    ui->setupUi(this);
    fixWindowFrame(this, 861, 641);
    // The window opens on a stored bill, not in an edit box: no caret blinks
    // until the user picks a field.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
    // Before FormCreate, which writes into cells that must exist by then.
    przygotujTabele();
    ui->Memo1->setPlainText(tekstPomocy());

    ui->lista->setModel(&m_linie);
    // One table ties each button to its handler; a new button needs an entry here, or its click
    // does nothing.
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
    for (const auto &[przycisk, handler] : przyciski)
        connect(przycisk, &QPushButton::clicked, this, handler);
    connect(ui->lista, &QListView::doubleClicked, this, &Tfaktura_f::listaDblClick);
    connect(ui->tabela, &QTableWidget::cellDoubleClicked, this, &Tfaktura_f::SpeedButton13Click);
    for (QLineEdit *odbiorca : {ui->odbiorca1, ui->odbiorca2, ui->odbiorca3, ui->odbiorca4})
        odbiorca->installEventFilter(this);
    connect(ui->MonthCalendar1, &QCalendarWidget::activated, this, &Tfaktura_f::MonthCalendar1DblClick);
    // Marks a change in a text that Timer2Timer reads. A further widget read there needs this
    // connection too, or edits in it would wait for some other change.
    const auto zmiana = [this] { m_zmiana = true; };
    connect(ui->tabela, &QTableWidget::itemChanged, this, zmiana);
    for (QComboBox *box : {ui->forma_zaplaty, ui->termin_zaplaty, ui->lata})
        connect(box, &QComboBox::currentTextChanged, this, zmiana);
    // The keys go to the calendar's inner views, so the filter must sit on them as well for Escape
    // to reach eventFilter.
    ui->MonthCalendar1->installEventFilter(this);
    for (QAbstractItemView *view : ui->MonthCalendar1->findChildren<QAbstractItemView *>())
        view->installEventFilter(this);

    // The timers start after this, so no tick meets a half-filled window, even while a message is
    // open.
    FormCreate();
    m_font_f = std::make_unique<Tfont_f>(m_dialogs);

    connect(&Timer1, &QTimer::timeout, this, &Tfaktura_f::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &Tfaktura_f::Timer2Timer);
    Timer1.start(100);
    Timer2.start(100);
}

// Defined here, where ui_rach.h makes Ui::Tfaktura_f complete: the unique_ptr needs that to delete
// it.
Tfaktura_f::~Tfaktura_f() = default;

QString Tfaktura_f::plik(const QString &tekst) const
{
    return dataPath(m_stan.katalog_danych, tekst);
}

void Tfaktura_f::przygotujTabele()
{
    QTableWidget *t = ui->tabela;
    // Row 0 holds the captions and column 0 the line numbers, which leaves 6 by 3 cells for the
    // bill.
    t->setColumnCount(7);
    t->setRowCount(4);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(17);
    t->verticalHeader()->setMinimumSectionSize(17);
    // The widths add up to 635 pixels. With the scroll bars off, a wider column could push the
    // last ones out of sight.
    const int szerokosci[7] = {22, 310, 76, 38, 51, 64, 74};
    for (int c = 0; c < 7; ++c)
        t->setColumnWidth(c, szerokosci[c]);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setTabKeyNavigation(true);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 7; ++c) {
            // Each cell gets an item, since item() returns null for a cell without one and
            // komorka, ustawKomorke and ustawKolorTabeli use it unchecked. The table takes
            // ownership.
            auto *item = new QTableWidgetItem;
            if (r == 0 || c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(QColor(245, 245, 245));
            }
            t->setItem(r, c, item);
        }
    }
}

// Takes the column first, while QTableWidget takes the row first. Both count grid cells, so (1, 1)
// is the first cell of the bill.
QString Tfaktura_f::komorka(int kolumna, int wiersz) const
{
    return ui->tabela->item(wiersz, kolumna)->text();
}

void Tfaktura_f::ustawKomorke(int kolumna, int wiersz, const QString &tekst)
{
    // A real change fires itemChanged and so sets m_zmiana; writing only differences lets the
    // refresh come to rest.
    QTableWidgetItem *item = ui->tabela->item(wiersz, kolumna);
    if (item->text() != tekst)
        item->setText(tekst);
}

void Tfaktura_f::ustawKolorTabeli(const QColor &kolor)
{
    for (int r = 1; r < 4; ++r) {
        for (int c = 1; c < 7; ++c)
            ui->tabela->item(r, c)->setForeground(kolor);
    }
    QPalette palette = ui->Label25->palette();
    palette.setColor(QPalette::WindowText, kolor);
    ui->Label25->setPalette(palette);
}

// First come texts that need no file, then the file work inside guarded. If a step there throws,
// the later ones are skipped and the window keeps its starting texts.
void Tfaktura_f::FormCreate()
{
    m_stan.katalog_danych = m_uruchomienie.folder_startowy;
    ui->Label22->setText(QStringLiteral("Wczytany ostatnio wystawiony dokument"));
    m_stan.mozna_usunac = true;
    m_stan.mozna_zapisac = true;
    m_stan.nowy_dokument = false;
    ui->SpeedButton9->setEnabled(false);
    ui->tabela->setEnabled(true);

    ui->lata->clear();
    for (int rok = 2009; rok <= 2020; ++rok)
        ui->lata->addItem(QString::number(rok));
    // The first item added to an empty box becomes current, so the choice is undone. The empty
    // text keeps SpeedButton19 disabled until a year is given.
    ui->lata->setCurrentIndex(-1);
    ui->lata->setEditText(QString());

    for (QLabel *kwota : {ui->Label29, ui->Label30, ui->Label31, ui->Label32, ui->Label33, ui->Label34, ui->Label35,
                          ui->Label36, ui->Label37, ui->Label38, ui->Label39, ui->Label40})
        kwota->setText(QStringLiteral("0.00 PLN"));

    for (QLineEdit *edit : {ui->miejscowosc, ui->data_wystawienia, ui->data_uslugi, ui->odbiorca1, ui->odbiorca2,
                            ui->odbiorca3, ui->odbiorca4, ui->nip_odbiorcy, ui->podpis, ui->szukaj})
        edit->clear();
    for (QLabel *label : {ui->Label13, ui->Label14, ui->Label19, ui->Label23, ui->Label24, ui->Label54})
        label->clear();
    ui->Label17->setText(QStringLiteral("0.00 PLN"));

    const char16_t *naglowki[7] = {u"Lp", u"Nazwa usługi", u"PKWiU", u"J.m", u"Ilość", u"Brutto", u"Razem"};
    for (int c = 0; c < 7; ++c)
        ustawKomorke(c, 0, QString::fromUtf16(naglowki[c]));
    for (int r = 1; r < 4; ++r)
        ustawKomorke(0, r, QString::number(r));

    ui->forma_zaplaty->clear();
    ui->forma_zaplaty->addItems({QStringLiteral("Gotówka"), QStringLiteral("Przelew"), QStringLiteral("Karta kredytowa")});
    ui->forma_zaplaty->setCurrentIndex(-1);
    ui->termin_zaplaty->clear();
    ui->termin_zaplaty->addItems({QStringLiteral("7 dni"), QStringLiteral("14 dni"), QStringLiteral("21 dni")});
    ui->termin_zaplaty->setCurrentIndex(-1);

    m_stan.dzisiaj = tekstDaty(m_uruchomienie.dzien);
    ui->data_wystawienia->setText(m_stan.dzisiaj);
    ui->MonthCalendar1->setSelectedDate(m_uruchomienie.dzien);

    guarded(this, m_dialogs, [this] {
        // Must come first, because each plik call below builds its path on this folder.
        m_stan.katalog_danych = UstalKatalogDanych(m_uruchomienie.folder_startowy);

        if (!fileExists(plik(QStringLiteral("\\Uslugi\\uslugi.dat"))))
            UtworzListeUslug(plik(QStringLiteral("\\Uslugi\\uslugi.dat")));
        if (!fileExists(plik(QStringLiteral("\\Uslugi\\klienci.dat"))))
            UtworzListeKlientow(plik(QStringLiteral("\\Uslugi\\klienci.dat")));

        // The parameters go in before the last bill, whose own miejscowosc, numerator,
        // rozszerzenie and podpis then overwrite them in the form.
        czytajParametry();
        ui->SpeedButton20->setToolTip(QStringLiteral(" Wydruk rachunku razy ") + m_stan.parametry.kopie.text());

        readCreatingIfMissing(plik(plikFirmy), m_stan.firma);
        ui->Label55->setText(wierszSprzedawcy(m_stan.firma.sprzedawca1.text()));
        ui->Label56->setText(wierszSprzedawcy(m_stan.firma.sprzedawca2.text()));
        ui->Label57->setText(wierszSprzedawcy(m_stan.firma.sprzedawca3.text()));

        TInfoPola pola{};
        readCreatingIfMissing(plik(plikInfo), pola);

        // The register has to exist with a first record before CzytajOstatniDokument asks for the
        // last one.
        UtworzJesliBrak(plik(rejestr::sciezka), startOfPadRecord(m_uruchomienie.dzien));
        CzytajOstatniDokument();
    });
}

void Tfaktura_f::czytajParametry()
{
    readCreatingIfMissing(plik(plikRachunku), m_stan.parametry);
    const TRachunekParam &p = m_stan.parametry;
    ui->miejscowosc->setText(p.miejscowosc.text());
    ui->numerator->setText(p.numerator.text());
    ui->rozszerzenie->setText(p.rozszerzenie.text());
    ui->Label13->setText(p.napis.text());
    ui->podpis->setText(p.podpis.text());
    m_stan.liczba_kopii = leadingInteger(p.kopie.text());
    ui->Label14->setText(p.stopka.text());
}

// Fills the record in memory only; nothing is written to disk here.
void Tfaktura_f::PodstawDoPliku()
{
    TDokument &d = m_stan.dokument;
    d.miejscowosc.setText(ui->miejscowosc->text());
    d.data_wystawienia.setText(ui->data_wystawienia->text());
    d.numerator.setText(ui->numerator->text());
    d.rozszerzenie.setText(ui->rozszerzenie->text());
    d.odbiorca1.setText(ui->odbiorca1->text());
    d.odbiorca2.setText(ui->odbiorca2->text());
    d.odbiorca3.setText(ui->odbiorca3->text());
    d.odbiorca4.setText(ui->odbiorca4->text());
    d.nip_odbiorcy.setText(ui->nip_odbiorcy->text());
    d.podpis.setText(ui->podpis->text());
    d.forma_zaplaty.setText(ui->forma_zaplaty->currentText());
    d.data_uslugi.setText(ui->data_uslugi->text());
    d.termin_zaplaty.setText(ui->termin_zaplaty->currentText());
    d.dotyczy.setText(ui->Label24->text());
    d.rodzaj.setText(m_stan.tryb_korekty ? QStringLiteral("K") : QStringLiteral("F"));
    // A correction is written to tabela_k, so the lines in tabela stay as they were.
    TDokument::Tabela &tabela = m_stan.tryb_korekty ? d.tabela_k : d.tabela;
    // Grid cells of the bill count from 1, the record's from 0: the cell in column 4, row 2 goes
    // to tabela[3][1].
    for (int c = 1; c <= TDokument::kolumny; ++c) {
        for (int r = 1; r <= TDokument::wiersze; ++r)
            tabela[c - 1][r - 1].setText(komorka(c, r));
    }
}

void Tfaktura_f::PodstawDoFormatki()
{
    const TDokument &d = m_stan.dokument;
    ui->miejscowosc->setText(d.miejscowosc.text());
    ui->data_wystawienia->setText(d.data_wystawienia.text());
    ui->numerator->setText(d.numerator.text());
    ui->rozszerzenie->setText(d.rozszerzenie.text());
    ui->odbiorca1->setText(d.odbiorca1.text());
    ui->odbiorca2->setText(d.odbiorca2.text());
    ui->odbiorca3->setText(d.odbiorca3.text());
    ui->odbiorca4->setText(d.odbiorca4.text());
    ui->nip_odbiorcy->setText(d.nip_odbiorcy.text());
    ui->podpis->setText(d.podpis.text());
    // The stored text need not be among the box's items, so it is set as text, not by index.
    ui->forma_zaplaty->setEditText(d.forma_zaplaty.text());
    ui->data_uslugi->setText(d.data_uslugi.text());
    ui->termin_zaplaty->setEditText(d.termin_zaplaty.text());

    // A record of neither kind keeps the mode, the table and Label24 as they were.
    if (d.isKorekta())
        m_stan.tryb_korekty = true;
    else if (d.isZwykly())
        m_stan.tryb_korekty = false;

    if (d.isZwykly() || d.isKorekta()) {
        // Cleared for an ordinary bill, because PodstawDoPliku reads this label back into dotyczy.
        ui->Label24->setText(d.isKorekta() ? d.dotyczy.text() : QString());
        pokazTabele(d.isKorekta() ? d.tabela_k : d.tabela);
        m_widok_po_korekcie = true;
    }
    pokazRodzaj();
}

void Tfaktura_f::pokazTabele(const TDokument::Tabela &tabela)
{
    for (int c = 1; c <= TDokument::kolumny; ++c) {
        for (int r = 1; r <= TDokument::wiersze; ++r)
            ustawKomorke(c, r, tabela[c - 1][r - 1].text());
    }
}

// Goes by the record's kind, not by tryb_korekty, and leaves colours and caption alone for a
// record of neither kind.
void Tfaktura_f::pokazRodzaj()
{
    const TDokument &d = m_stan.dokument;
    if (d.isZwykly()) {
        ustawKolorTabeli(granatowy);
        ui->Label25->setText(QStringLiteral("Tabelka rachunku"));
        ui->tabela->setEnabled(true);
    } else if (d.isKorekta()) {
        ustawKolorTabeli(czerwony);
        ui->Label25->setText(QStringLiteral("Tabelka korekty"));
        ui->tabela->setEnabled(true);
    }
}

void Tfaktura_f::CzytajOstatniDokument()
{
    pokazZapisany(rejestr::czytajOstatni(plik(rejestr::sciezka)));
}

// m_stan.dokument is set first, since the calls below read the bill from it.
void Tfaktura_f::pokazZapisany(const rejestr::Wpis &wpis)
{
    m_stan.dokument = wpis.dokument;
    // A second copy of the bill as stored, which PodstawDoPliku does not touch.
    m_pokazany = wpis.dokument;
    m_stan.pozycja_dokumentu = wpis.pozycja;
    PodstawDoFormatki();
    const TDokument &d = m_stan.dokument;
    // An ordinary bill enables SpeedButton9 and a correction disables it. Timer2Timer does not
    // handle this button, so it is set here.
    if (d.isZwykly())
        ui->SpeedButton9->setEnabled(true);
    else if (d.isKorekta())
        ui->SpeedButton9->setEnabled(false);
    ui->Label23->setText(d.isKorekta() ? QStringLiteral("korygujący") : QString());
    m_stan.nowy_dokument = false;
    m_porzucony = false;
    pokazStatus();
    pokazRodzaj();
}

void Tfaktura_f::pokazStatus()
{
    const TDokument &d = m_stan.dokument;
    if (d.isZwykly())
        ui->Label22->setText(QStringLiteral("Edycja wczytanego rachunku"));
    else if (d.isKorekta())
        ui->Label22->setText(QStringLiteral("Edycja wczytanego rachunku korygującego"));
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
    const StanOkna &s = m_stan;
    // Holds the state flags the refresh depends on. A flag used below but left out here would
    // change without showing until something else changed.
    const KluczOdswiezenia klucz{s.nowy_dokument, s.tryb_korekty, s.mozna_zapisac, s.mozna_usunac,
                                 s.dokument.isZwykly(), s.dokument.isKorekta()};
    if (!m_zmiana && klucz == m_klucz)
        return;
    // Cleared before the writes below: one that changes a cell or the payment term sets it again,
    // and the next tick runs once more, finds the texts equal and comes to rest.
    m_zmiana = false;
    m_klucz = klucz;

    // SpeedButton22 works on a new bill, while SpeedButton21, 20 and 17 wait until nowy_dokument
    // is false.
    ui->SpeedButton22->setEnabled(s.nowy_dokument);
    ui->SpeedButton22->setVisible(!s.tryb_korekty);
    ui->SpeedButton21->setEnabled(!s.nowy_dokument);
    ui->SpeedButton21->setVisible(!s.tryb_korekty);
    ui->SpeedButton20->setEnabled(!s.nowy_dokument);
    ui->SpeedButton17->setEnabled(!s.nowy_dokument);
    ui->SpeedButton19->setEnabled(!ui->lata->currentText().isEmpty());
    ui->Label26->setVisible(s.tryb_korekty);
    if (s.dokument.isKorekta() || s.dokument.isZwykly()) {
        ui->SpeedButton15->setVisible(s.dokument.isKorekta());
        ui->SpeedButton16->setVisible(s.dokument.isKorekta());
    }
    ui->SpeedButton2->setEnabled(s.mozna_zapisac);
    ui->SpeedButton8->setEnabled(s.mozna_usunac);
    // For cash the term is m_stan.dzisiaj, so another text typed there is replaced at the next
    // pass.
    if (ui->forma_zaplaty->currentText() == u"Gotówka")
        ustawTekst(ui->termin_zaplaty, s.dzisiaj);

    std::array<WierszKwot, 3> wiersze;
    // Columns 4 and 5 are "Ilość" and "Brutto"; row 1 of the grid goes to index 0.
    for (int r = 1; r <= 3; ++r)
        wiersze[r - 1] = {komorka(4, r), komorka(5, r)};
    const Sumy sumy = policzSumy(wiersze);
    for (int r = 1; r <= 3; ++r) {
        // A zero product leaves the cell as it was.
        if (sumy.iloczyny[r - 1] != 0.0)
            ustawKomorke(6, r, formatMoney(sumy.iloczyny[r - 1], 9));
    }
    m_stan.razem_tekst = sumy.razem_tekst;
    ustawTekst(ui->Label17, sumy.razem_tekst + u" PLN");
    ustawTekst(ui->Label19, sumy.slownie.zlote);
    ustawTekst(ui->Label58, sumy.slownie.grosze);
}

void Tfaktura_f::SpeedButton4Click()
{
    ui->Panel4->setGeometry(71, 108, 689, 337);
    ui->Panel4->show();
    ui->Panel4->raise();
}

void Tfaktura_f::SpeedButton14Click()
{
    ui->Panel4->hide();
}

void Tfaktura_f::SpeedButton7Click()
{
    ui->MonthCalendar1->setGeometry(419, 93, 254, 154);
    ui->MonthCalendar1->show();
    ui->MonthCalendar1->raise();
}

void Tfaktura_f::MonthCalendar1DblClick()
{
    ui->data_uslugi->setText(tekstDaty(ui->MonthCalendar1->selectedDate()));
    ui->MonthCalendar1->hide();
}

// The filter sits on the buyer lines and on the calendar with its views, so the QLineEdit cast is
// enough to tell a buyer line. Returning true swallows the event: the double click selects no word
// in the line and Escape goes no further.
bool Tfaktura_f::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on a buyer line opens the client list; Escape closes the calendar.
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
        SpeedButton5Click();
        return true;
    }
    // The type is tested first, as the cast to QKeyEvent holds only for key events.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && (watched == ui->MonthCalendar1 || ui->MonthCalendar1->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
        ui->MonthCalendar1->hide();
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

// The button and the window's own close box meet here, so both ask the same question. zakoncz is
// handed in by whoever builds the window, which does not end the program itself.
void Tfaktura_f::zakonczPrace()
{
    askToEnd(this, m_dialogs, m_uruchomienie.zakoncz);
}
