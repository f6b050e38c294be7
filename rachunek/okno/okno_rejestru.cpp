// "Rejestr rachunków": every stored bill at once, its payment and how late
// it is; a scan in the background chooses, orders and sums what the filters
// show, while the table stays usable.

#include "rachunek/okno/okno_rejestru.h"

#include "ui_okno_rejestru.h"

#include "data/czcionka.h"
#include "data/data_path.h"
#include "data/historia_firmy.h"
#include "data/katalog_danych.h"
#include "data/liczebnik.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "druk/druk_qt.h"
#include "gui/guarded.h"
#include "rachunek/core/poczta.h"
#include "rachunek/core/wezwanie.h"
#include "rachunek/core/wydruk.h"
#include "rachunek/core/wystawienie.h"
#include "rachunek/core/zaplata.h"

#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPrinter>
#include <QShortcut>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Amounts are whole grosze and become złote only for display: 12345 gives "123,45 zł".
QString zl(qint64 grosze)
{
    static const QLocale polski(QLocale::Polish, QLocale::Poland);
    return polski.toString(double(grosze) / 100, 'f', 2) + u" zł"_s;
}

} // namespace

// The order matters: the model is set before polacz, which connects to the selection model that
// setModel creates, and the dates are filled in before their signals are connected, so they start
// no scan. wczytaj comes last, as it needs both the connections and the filter's widgets ready.
OknoRejestru::OknoRejestru(UserDialogs &dialogs, Uruchomienie uruchomienie, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OknoRejestru>())
    , m_dialogs(dialogs)
    , m_uruchomienie(std::move(uruchomienie))
{
    ui->setupUi(this);
    ui->tabela->setModel(&m_model);
    QHeaderView *naglowek = ui->tabela->horizontalHeader();
    naglowek->setSectionsClickable(true);
    naglowek->setSortIndicatorShown(false);
    naglowek->setSectionResizeMode(QHeaderView::Interactive);
    naglowek->setStretchLastSection(false);
    // One width for each column, in the order of KolumnaRejestru; the loop below reads
    // liczbaKolumnRejestru of them, so a new column needs a width here too.
    const int szerokosci[] = {110, 80, 130, 320, 100, 100, 100, 125};
    for (int k = 0; k < liczbaKolumnRejestru; ++k)
        ui->tabela->setColumnWidth(k, szerokosci[k]);
    // After the general Interactive mode, which would otherwise undo it: the buyer's column takes
    // up the width left over.
    naglowek->setSectionResizeMode(int(KolumnaRejestru::Nabywca), QHeaderView::Stretch);
    ui->tabela->verticalHeader()->hide();
    ui->tabela->verticalHeader()->setDefaultSectionSize(ui->tabela->fontMetrics().height() + 6);
    ui->tabela->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const QDate dzis = m_uruchomienie.dzien;
    ui->od->setDate(QDate(dzis.year(), dzis.month(), 1));
    ui->doDnia->setDate(dzis);
    ui->otworz->setEnabled(bool(m_uruchomienie.otworzRachunek));
    m_pisanie.setSingleShot(true);
    m_pisanie.setInterval(300);
    polacz();
    wczytaj();
}

OknoRejestru::~OknoRejestru()
{
    // The thread has no parent and must have ended before its QThread is deleted, so the window
    // waits for it here.
    zatrzymajPrzeglad();
}

void OknoRejestru::polacz()
{
    connect(ui->odswiez, &QPushButton::clicked, this, &OknoRejestru::odswiezClick);
    connect(ui->otworz, &QPushButton::clicked, this, &OknoRejestru::otworzClick);
    connect(ui->zaplata, &QPushButton::clicked, this, &OknoRejestru::zaplataClick);
    connect(ui->duplikat, &QPushButton::clicked, this, &OknoRejestru::duplikatClick);
    connect(ui->podobny, &QPushButton::clicked, this, &OknoRejestru::podobnyClick);
    connect(ui->zamknij, &QPushButton::clicked, this, &QWidget::close);
    auto *menu = new QMenu(ui->wezwanie);
    menu->addAction(u"&Drukuj wezwanie…"_s, this, &OknoRejestru::drukujWezwanie);
    menu->addAction(u"Wyślij wezwanie &e-mailem"_s, this, &OknoRejestru::wyslijWezwanie);
    ui->wezwanie->setMenu(menu);
    connect(ui->tabela, &QAbstractItemView::activated, this, [this] {
        if (ui->otworz->isEnabled())
            otworzClick();
    });
    connect(ui->tabela->horizontalHeader(), &QHeaderView::sectionClicked, this, &OknoRejestru::sortuj);
    // Keeps the row as it was read at the moment of choice; wybrany later compares the stored bill
    // with this copy.
    connect(ui->tabela->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        m_wybrany = i.isValid() ? m_model.wiersz(i.row()) : std::nullopt;
        ustawDostepnosc();
    });
    connect(ui->okres, &QCheckBox::toggled, this, [this](bool wlaczony) {
        ui->od->setEnabled(wlaczony);
        ui->doDnia->setEnabled(wlaczony);
        przegladaj();
    });
    // A date changed while the period is switched off alters nothing in the filter, so no scan is
    // started for it.
    const auto okresZmieniony = [this] {
        if (ui->okres->isChecked())
            przegladaj();
    };
    connect(ui->od, &QDateEdit::dateChanged, this, okresZmieniony);
    connect(ui->doDnia, &QDateEdit::dateChanged, this, okresZmieniony);
    // Each keystroke starts the 300 ms timer again, so a name typed without longer pauses costs
    // one scan and not one for each letter.
    connect(ui->klient, &QLineEdit::textChanged, &m_pisanie, qOverload<>(&QTimer::start));
    connect(&m_pisanie, &QTimer::timeout, this, &OknoRejestru::przegladaj);
    connect(ui->rodzaj, &QComboBox::currentIndexChanged, this, &OknoRejestru::przegladaj);
    connect(ui->niezaplacone, &QCheckBox::toggled, this, &OknoRejestru::przegladaj);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &OknoRejestru::odswiezClick);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

QString OknoRejestru::plik(const QString &tekst) const
{
    return dataPath(m_katalog, tekst);
}

// Runs a command under guarded; the result tells the caller whether it went through, and wczytaj
// goes no further when it did not.
bool OknoRejestru::wykonaj(const std::function<void()> &polecenie)
{
    return guarded(this, m_dialogs, polecenie);
}

void OknoRejestru::odswiezClick()
{
    wczytaj();
}

void OknoRejestru::wczytaj()
{
    // The bill's position is noted before the model is opened anew, because row numbers may mean
    // other bills afterwards; 0 stands for no bill chosen.
    const QModelIndex biezacy = ui->tabela->currentIndex();
    const qint64 byl = biezacy.isValid() ? m_model.pozycja(biezacy.row()) : 0;
    const bool wczytano = wykonaj([&] {
        m_katalog = OdczytajKatalogDanych(m_uruchomienie.folder_startowy);
        const QString rejestr = plik(pliki::rejestr);
        qint64 wpisy = 0;
        bool odStartu = false;
        // A missing register counts as one with no records; every other read error goes on to
        // guarded.
        try {
            wpisy = rejestr::liczbaWpisow(rejestr);
            odStartu = wpisy > 0 && isStartOfPad(rejestr::czytaj(rejestr, 1));
        } catch (const IoError &e) {
            // No bill stored yet in this data folder.
            if (e.code() != IoError::FileNotFound)
                throw;
        }
        // All reading is done before the old scan is stopped, so a read that throws leaves that
        // scan and the rows shown as they were. The payments are a shared constant object: a scan
        // holds its own reference, and a later reload puts a new object in m_zaplaty without
        // touching the one in use.
        auto zaplaty = std::make_shared<const ZaplatyRachunkow>(zaplaty::czytaj(rejestr));
        zatrzymajPrzeglad();
        m_zaplaty = zaplaty;
        // Filtered or sorted rows stay until the scan has chosen afresh.
        m_model.otworz(rejestr, wpisy, odStartu, m_zaplaty, m_uruchomienie.dzien,
                       !filtr().wszystkie() || m_porzadek.kolumna.has_value());
    });
    if (!wczytano)
        return;
    // At first the newest bill, as the register's last page shows it.
    wybierz(byl > 0 ? byl : m_model.pozycja(m_model.rowCount() - 1));
    // The model now shows the register as just read; the scan brings the filter, the order and the
    // sums.
    przegladaj();
}

// Reads the widgets, so it has to run in the window's thread; przegladaj calls it before the scan
// starts and hands over the copy. With the period switched off both dates stay as FiltrRachunkow
// sets them.
FiltrRachunkow OknoRejestru::filtr() const
{
    FiltrRachunkow f;
    if (ui->okres->isChecked()) {
        f.od = ui->od->date();
        f.doDnia = ui->doDnia->date();
    }
    f.klient = ui->klient->text().trimmed();
    const QString rodzaje[] = {QString(), u"F"_s, u"K"_s};
    // Entry 0 sets no kind, 1 gives "F" and 2 gives "K"; the clamp turns -1, a box with nothing
    // chosen, into 0.
    f.rodzaj = rodzaje[std::clamp(ui->rodzaj->currentIndex(), 0, 2)];
    f.niezaplacone = ui->niezaplacone->isChecked();
    return f;
}

// Clicks on one column go ascending, descending, ascending; a click on another column starts
// ascending again.
void OknoRejestru::sortuj(int kolumna)
{
    const auto k = KolumnaRejestru(kolumna);
    // A second click on the same column turns the order round.
    m_porzadek.malejaco = m_porzadek.kolumna == k && !m_porzadek.malejaco;
    // Set only after the direction, which is worked out by comparing with the column sorted by
    // until now.
    m_porzadek.kolumna = k;
    QHeaderView *naglowek = ui->tabela->horizontalHeader();
    naglowek->setSortIndicatorShown(true);
    naglowek->setSortIndicator(kolumna, m_porzadek.malejaco ? Qt::DescendingOrder : Qt::AscendingOrder);
    przegladaj();
}

// Starts a scan with the present filter and order, or, with one under way, asks it to stop and
// leaves the new start to przegladGotowy. So at most one scan runs, and several changes during it
// lead to a single new scan with the latest filter.
void OknoRejestru::przegladaj()
{
    // A pending typing pause is dropped, since the buyer's text is read now and would only be
    // scanned for twice.
    m_pisanie.stop();
    // Null until a first wczytaj has succeeded; there is nothing to scan before that.
    if (m_zaplaty == nullptr)
        return;
    if (m_watek) {
        // The scan under way is of the old filter: stopped, then begun anew.
        *m_przerwij = true;
        // Read by przegladGotowy, which then throws away the stopped scan's answer and calls this
        // method again.
        m_znowu = true;
        return;
    }
    m_znowu = false;
    // Each scan gets its own stop flag and its own place for the answer, both shared with the
    // thread.
    m_przerwij = std::make_shared<std::atomic<bool>>(false);
    m_wynik = std::make_shared<Wynik>();
    // The thread works on captured copies and shared objects and never touches the window or its
    // widgets. The filter is read here, in the window's thread, before the new one starts.
    m_watek = QThread::create([rejestr = plik(pliki::rejestr), filtr = filtr(), porzadek = m_porzadek,
                               zaplaty = m_zaplaty, dzien = m_uruchomienie.dzien, przerwij = m_przerwij,
                               wynik = m_wynik] {
        // No exception may leave the thread's function. An interrupted scan leaves both przeglad
        // and blad empty; any other failure is carried over in blad and thrown again in the
        // window's thread.
        try {
            wynik->przeglad = ::przegladaj(rejestr, filtr, porzadek, *zaplaty, dzien, *przerwij);
        } catch (const PrzegladPrzerwany &) {
        } catch (...) {
            wynik->blad = std::current_exception();
        }
    });
    // The signal comes from the scan's thread while the window lives in another, so przegladGotowy
    // is queued and runs in the window's event loop.
    connect(m_watek, &QThread::finished, this, &OknoRejestru::przegladGotowy);
    m_watek->start();
    // Called once m_watek is set, so the summary says that the sums are being worked out.
    pokazPodsumowanie();
}

// Stops the scan and blocks until its thread has ended; how long that takes depends on how soon
// the scan looks at the flag. A new scan asked for meanwhile is forgotten, so a caller that wants
// one has to call przegladaj itself, as wczytaj does.
void OknoRejestru::zatrzymajPrzeglad()
{
    if (!m_watek)
        return;
    *m_przerwij = true;
    zakonczWatek();
    m_znowu = false;
}

// The wait comes first, as deleting a QThread that still runs aborts the program. The null pointer
// is what liczy and the summary take as "no scan".
void OknoRejestru::zakonczWatek()
{
    m_watek->wait();
    delete m_watek;
    m_watek = nullptr;
}

void OknoRejestru::przegladGotowy()
{
    // A finished signal already queued when zatrzymajPrzeglad removed the thread can still arrive
    // here.
    if (!m_watek)
        return;
    // Once the thread has ended nothing writes to m_wynik any more, so it can be read below
    // without a lock.
    zakonczWatek();
    if (m_znowu) {
        przegladaj();
        return;
    }
    const std::shared_ptr<Wynik> wynik = std::move(m_wynik);
    if (wynik->blad) {
        // Thrown again inside wykonaj, so that a failed scan is handled like a failed command.
        wykonaj([&] { std::rethrow_exception(wynik->blad); });
    } else if (wynik->przeglad) {
        // The chosen bill is noted by position before the new rows come in, then sought among
        // them; its row may have moved or gone.
        const QModelIndex biezacy = ui->tabela->currentIndex();
        const qint64 byl = biezacy.isValid() ? m_model.pozycja(biezacy.row()) : 0;
        m_model.ustaw(std::move(*wynik->przeglad));
        wybierz(byl);
    }
    pokazPodsumowanie();
    // Sent after a failed scan too, with the rows left as they were, but not when a stopped scan
    // is begun anew.
    Q_EMIT przeliczono();
}

// Chooses the row showing a position and scrolls to it. A position of 0, or one the filter has
// left out, falls back to the first row; an empty table gets no choice.
void OknoRejestru::wybierz(qint64 pozycja)
{
    int wiersz = pozycja > 0 ? m_model.wierszPozycji(pozycja) : -1;
    if (wiersz < 0 && m_model.rowCount() > 0)
        wiersz = 0;
    if (wiersz >= 0) {
        const QModelIndex i = m_model.index(wiersz, 0);
        ui->tabela->setCurrentIndex(i);
        ui->tabela->scrollTo(i, QAbstractItemView::PositionAtCenter);
    }
    // Needed besides the currentChanged handler, which is not called when the table is empty or
    // the current row stays the same.
    ustawDostepnosc();
}

// Opening needs a chosen row and also a caller that supplied otworzRachunek; the other commands
// need only the row.
void OknoRejestru::ustawDostepnosc()
{
    const bool jest = ui->tabela->currentIndex().isValid();
    ui->otworz->setEnabled(jest && bool(m_uruchomienie.otworzRachunek));
    for (QPushButton *b : {ui->zaplata, ui->wezwanie, ui->duplikat, ui->podobny})
        b->setEnabled(jest);
}

void OknoRejestru::pokazPodsumowanie()
{
    const qint64 n = m_model.rowCount();
    QString tekst = u"Pokazano "_s + liczebnik(n, u"rachunek"_s, u"rachunki"_s, u"rachunków"_s);
    // While a scan runs the sums of the previous one are held back, as they may belong to another
    // filter; before any scan only the count is shown.
    if (m_watek) {
        tekst += u" · liczę sumy…"_s;
    } else if (const PrzegladRejestru *p = m_model.przeglad()) {
        tekst += u" · brutto "_s + zl(p->brutto) + u" · zapłacono " + zl(p->zaplacono) + u" · pozostało do zapłaty "
            + zl(p->pozostalo);
    }
    ui->podsumowanie->setText(tekst);
}

// Each command on a bill goes through here. It reads the record again at the row's position and
// checks number, issue date and buyer against the copy kept in m_wybrany. Say bill 8 is chosen and
// bill 5 is deleted elsewhere: position 8 now holds the former ninth bill, the number differs, and
// the command is refused before it acts on the wrong bill. Nothing chosen gives nullopt.
std::optional<OknoRejestru::Wybrany> OknoRejestru::wybrany()
{
    const QModelIndex i = ui->tabela->currentIndex();
    if (!i.isValid())
        return std::nullopt;
    const std::optional<WierszRejestru> &pokazany = m_wybrany;
    Wybrany w;
    w.pozycja = m_model.pozycja(i.row());
    w.dokument = rejestr::czytaj(plik(pliki::rejestr), w.pozycja);
    // A delete on another workstation moves the bills after it up a place.
    if (!pokazany || pokazany->pozycja != w.pozycja || numerDokumentu(w.dokument).trimmed() != pokazany->numer
        || w.dokument.data_wystawienia.text().trimmed() != pokazany->wystawiony
        || w.dokument.odbiorca1.text().trimmed() != pokazany->nabywca) {
        // Queued, because the reload replaces the rows and should not run inside the command that
        // is just being broken off.
        QMetaObject::invokeMethod(this, &OknoRejestru::wczytaj, Qt::QueuedConnection);
        throw Notice(u"Rejestr zmieniono na innym stanowisku: lista zostanie odświeżona. Wybierz rachunek ponownie."_s);
    }
    return w;
}

void OknoRejestru::otworzClick()
{
    wykonaj([this] {
        if (const std::optional<Wybrany> w = wybrany())
            m_uruchomienie.otworzRachunek(w->pozycja, w->dokument);
    });
}

void OknoRejestru::zaplataClick()
{
    bool zapisano = false;
    wykonaj([&] {
        const std::optional<Wybrany> w = wybrany();
        if (!w)
            return;
        const QString rejestr = plik(pliki::rejestr);
        // What is due comes from the register and the payments as they are now, not from the row
        // shown, which may be older.
        const StanRachunku r = doZaplaty(rejestr, w->pozycja, w->dokument, true);
        // An overpaid bill has a negative remainder; it is shown as 0.
        const QString opis = u"Rachunek nr "_s + r.klucz.opis() + u", " + r.nabywca + u".\nDo zapłaty " + zl(r.naleznosc)
            + u", zapłacono " + zl(r.zaplacono) + u", pozostało " + zl(std::max<qint64>(0, r.pozostalo())) + u'.';
        QDate data = m_uruchomienie.dzien;
        // Proposes the whole remainder, 12345 grosze as "123,45"; a bill paid in full or overpaid
        // gets an empty field.
        QString kwota = r.pozostalo() > 0 ? QLocale(QLocale::Polish).toString(double(r.pozostalo()) / 100, 'f', 2)
                                          : QString();
        if (!m_dialogs.enterPayment(this, opis, data, kwota))
            return;
        const ZapisanaZaplata z = zaplac(rejestr, w->pozycja, w->dokument, data, kwotaZaplaty(kwota));
        // Set as soon as the payment is stored, so the list is read again even if the message
        // after it fails.
        zapisano = true;
        m_dialogs.inform(this, z.opis());
    });
    // Outside the command, as wczytaj is a guarded command of its own. The new payment is in the
    // file but not in m_zaplaty, so rows and sums need a fresh read.
    if (zapisano)
        wczytaj();
}

void OknoRejestru::drukujWezwanie()
{
    wezwanie(false);
}

void OknoRejestru::wyslijWezwanie()
{
    wezwanie(true);
}

// Prints the demand or sends it. The chosen bill only names the buyer; daneWezwania gathers the
// contents from the register for that name, so a bill without a buyer is refused.
void OknoRejestru::wezwanie(bool wyslij)
{
    wykonaj([&] {
        const std::optional<Wybrany> w = wybrany();
        if (!w)
            return;
        const QString nabywca = w->dokument.odbiorca1.text().trimmed();
        if (nabywca.isEmpty())
            throw Notice(u"Rachunek nie ma nabywcy, do którego można wysłać wezwanie."_s);
        // Handed to daneWezwania and read afterwards by adresNabywcy for the message's address, so
        // the two calls must keep this order.
        TDokument ostatni{};
        const DaneWezwania dane = daneWezwania(
            plik(pliki::rejestr), plik(pliki::firma), plik(pliki::rachunek),
            readOrDefault<TCzcionka>(dataPath(m_uruchomienie.folder_startowy, pliki::czcionka)), nabywca, true,
            m_uruchomienie.dzien, ostatni);
        // One drawing for both the PDF and the printer, so they cannot differ. The :: is needed
        // because a method of this class has the same name.
        const auto rysuj = [&](PrintSurface &surface) { ::drukujWezwanie(surface, dane); };
        if (wyslij) {
            const QString cel = plikWezwaniaDoWyslania(nabywca, dane.naDzien);
            // The PDF has to be written before the message is opened, as the message is given its
            // path.
            zapiszPdf(u"Wezwanie do zapłaty – "_s + nabywca, rysuj, cel);
            if (const QString blad = otworzWiadomosc(cel, u"Wezwanie do zapłaty"_s, adresNabywcy(ostatni));
                !blad.isEmpty())
                throw Notice(blad);
            return;
        }
        // Created at the first print and kept for later ones; demands and duplicates share it.
        if (!m_drukarka)
            m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
        proponujPlik(*m_drukarka, plikWezwaniaDoWyslania(nabywca, dane.naDzien));
        if (!m_dialogs.choosePrinter(this, *m_drukarka))
            return;
        PrinterSurface surface(*m_drukarka);
        rysuj(surface);
    });
}

void OknoRejestru::duplikatClick()
{
    wykonaj([this] {
        const std::optional<Wybrany> w = wybrany();
        if (!w)
            return;
        const TDokument &d = w->dokument;
        // The seller's data is asked for by the bill's issue date, not taken simply as it stands
        // today. The font comes from the start-up folder, while the register and the parameters
        // come from the data folder.
        DaneWydruku dane =
            daneZapisanego(d, readOrEmpty<TRachunekParam>(plik(pliki::rachunek)),
                           historiaFirmy::doWydruku(plik(pliki::firma), d.data_wystawienia.text(), m_uruchomienie.dzien));
        // The day of the duplicate, which also marks the printout as one.
        dane.duplikat = m_uruchomienie.dzien.toString(Qt::ISODate);
        ustawCzcionkeWydruku(dane, readOrDefault<TCzcionka>(dataPath(m_uruchomienie.folder_startowy, pliki::czcionka)));
        if (!m_drukarka)
            m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
        proponujPlik(*m_drukarka,
                     plikWydrukuRachunku(d.numerator.text(), d.rozszerzenie.text(), d.isKorekta(), true));
        if (!m_dialogs.choosePrinter(this, *m_drukarka))
            return;
        PrinterSurface surface(*m_drukarka);
        drukujRachunek(surface, dane, 1);
    });
}

void OknoRejestru::podobnyClick()
{
    // Stays 0 until the bill has been issued, so nothing chosen, a refusal and a failure all end
    // at the check below.
    qint64 nowy = 0;
    TDokument wystawiony{};
    wykonaj([&] {
        const std::optional<Wybrany> w = wybrany();
        if (!w)
            return;
        const QDate dzien = m_uruchomienie.dzien;
        // Copies the chosen bill into a new form; the question comes before anything is written.
        Formularz f = formularzPodobnego(w->pozycja, w->dokument, dzien);
        if (!m_dialogs.ask(this, u"Wystawić nowy rachunek jak nr "_s + numerDokumentu(w->dokument).trimmed() + u" dla "
                                     + f.odbiorca1.trimmed() + u", z datą " + dzien.toString(Qt::ISODate) + u'?'))
            return;
        const TRachunekParam parametry = readOrEmpty<TRachunekParam>(plik(pliki::rachunek));
        uzupelnijNaglowek(f, naglowekNowegoRachunku(parametry, tekstDaty(dzien)));
        const Wystawiony wynik =
            Wystawianie(m_katalog, dzien).wystaw(nowyRachunek(f, tekstDaty(dzien)), Numer::Nastepny, false);
        if (!wynik.uwaga.isEmpty())
            m_dialogs.inform(this, wynik.uwaga);
        nowy = wynik.pozycja;
        wystawiony = wynik.dokument;
    });
    if (nowy == 0)
        return;
    // The list is read again first, since the new position does not exist in the old one. If the
    // filter leaves the new bill out, wybierz takes the first row.
    wczytaj();
    wybierz(nowy);
    const QString pytanie = u"Wystawiono rachunek nr "_s + numerDokumentu(wystawiony).trimmed()
        + (m_uruchomienie.otworzRachunek ? u". Pokazać go w oknie rachunku, by go wydrukować?"_s : u"."_s);
    if (!m_uruchomienie.otworzRachunek) {
        m_dialogs.inform(this, pytanie);
        return;
    }
    // A separate command: the bill is already stored by now, and a failure to open it does not
    // undo that.
    if (m_dialogs.ask(this, pytanie))
        wykonaj([&] { m_uruchomienie.otworzRachunek(nowy, wystawiony); });
}
