/*
 * Edits the seller's record, hosts the client, service and rate pages, and shows and changes the
 * print font. The constructor connects the seller page and then runs one guarded start, which
 * settles the data root, creates the hosted pages and fills them. Seller data goes from the file
 * to m_firma and on to the edits; a save puts the fields that differ from m_firma onto the file's
 * current record and reads it again. The font file is found from the start folder, the other files
 * from the data root.
 */
#include "kartoteka/kartoteka.h"

#include "ui_kartoteka.h"

#include "data/data_path.h"
#include "data/historia_firmy.h"
#include "data/katalog_danych.h"
#include "data/listy.h"
#include "data/nowy_katalog_danych.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/pola.h"
#include "data/prawa_zapisu.h"
#include "gui/czcionka_wydruku.h"
#include "gui/guarded.h"
#include "gui/keyboard.h"
#include "gui/pole_edycji.h"
#include "gui/user_dialogs.h"
#include "kartoteka/core/rodzaj_listy.h"
#include "kartoteka/lista.h"
#include "kartoteka/stawki.h"

#include <QCloseEvent>
#include <QDir>

namespace {

// The seller's edit of a field of the record: named as the field.
QLineEdit *pole(Ui::Tkartoteka_f *ui, const char *nazwa)
{
    // The callers use the result without testing it, so each field that pola() names needs a
    // QLineEdit with that same object name on the seller's page; a renamed field means a renamed
    // widget.
    return ui->stronaSprzedawcy->findChild<QLineEdit *>(QString::fromLatin1(nazwa));
}

} // namespace

Tkartoteka_f::Tkartoteka_f(UserDialogs &dialogs, const QString &startFolder, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::Tkartoteka_f>())
    , m_dialogs(dialogs)
    , m_start(startFolder)
{
    // The window's icon lives in this static library.
    Q_INIT_RESOURCE(kartoteka);
    m_ui->setupUi(this);
    connect(m_ui->zapiszSprzedawce, &QPushButton::clicked, this, &Tkartoteka_f::zapiszSprzedawceClick);
    connect(m_ui->zmienCzcionke, &QPushButton::clicked, this, &Tkartoteka_f::zmienCzcionkeClick);
    bindShortcut(m_ui->zapiszSprzedawce, QKeySequence::Save);
    pola(m_firma, [&](const char *nazwa, const auto &) {
        connect(pole(m_ui.get(), nazwa), &QLineEdit::textChanged, this, &Tkartoteka_f::sprawdzSprzedawce);
    });
    // A start that stops early can leave m_katalog empty and the list pointers null;
    // sprawdzSprzedawce() and niezapisane() test for that.
    guarded(this, m_dialogs, [this] { uruchom(); });
}

Tkartoteka_f::~Tkartoteka_f() = default;

// As the bill module starts: the data root, the lists it would create, then
// what each page shows.
void Tkartoteka_f::uruchom()
{
    m_katalog = UstalKatalogDanych(m_start);
    m_ui->folder->setText(QStringLiteral("Folder danych: %1").arg(QDir::toNativeSeparators(m_katalog)));
    const QString folderList = dataPath(m_katalog, QStringLiteral("\\") + pliki::folder_list);
    m_klienci = new Tlista_f(rodzajKlientow(), m_dialogs, folderList, m_ui->stronaKlientow);
    m_klienci->setObjectName(QStringLiteral("klienci"));
    m_ui->ukladKlientow->addWidget(m_klienci);
    m_uslugi = new Tlista_f(rodzajUslug(), m_dialogs, folderList, m_ui->stronaUslug);
    m_uslugi->setObjectName(QStringLiteral("uslugi"));
    m_ui->ukladUslug->addWidget(m_uslugi);
    m_stawki = new Tstawki_f(m_dialogs, m_ui->stronaStawek);
    m_stawki->setObjectName(QStringLiteral("stawki"));
    m_ui->ukladStawek->addWidget(m_stawki);

    // Before wczytajPliki(), which takes the names of the lists once: a list created after it
    // would not be offered until the next reading.
    UtworzListeKlientow(dataPath(m_katalog, pliki::klienci));
    UtworzListeUslug(dataPath(m_katalog, pliki::uslugi));
    wczytajSprzedawce();
    m_klienci->wczytajPliki();
    m_uslugi->wczytajPliki();
    m_stawki->wczytaj(m_katalog);
    pokazCzcionke();
    if (tylkoDoOdczytu(m_katalog))
        m_dialogs.inform(this, tekstTylkoDoOdczytu(m_katalog));
}

void Tkartoteka_f::wczytajSprzedawce()
{
    m_firma = readOrEmpty<TFirma>(dataPath(m_katalog, pliki::firma));
    pola(m_firma, [&](const char *nazwa, const auto &p) { pole(m_ui.get(), nazwa)->setText(p.text()); });
    // setText() emits textChanged only for a text that differs. An empty record put into empty
    // edits gives no signal, and without this call the remarks and the save button would not be
    // set.
    sprawdzSprzedawce();
}

QStringList Tkartoteka_f::zmienionePolaSprzedawcy() const
{
    // Texts are compared with m_firma, not keystrokes counted: "Zakład" changed to "Zakła" and
    // back is no change.
    QStringList zmienione;
    pola(m_firma, [&](const char *nazwa, const auto &p) {
        if (pole(m_ui.get(), nazwa)->text() != p.text())
            zmienione << QString::fromLatin1(nazwa);
    });
    return zmienione;
}

bool Tkartoteka_f::sprawdzSprzedawce()
{
    QStringList uwagi;
    pola(m_firma, [&](const char *nazwa, const auto &p) {
        // An empty reason means that the text fits. Otherwise the remark begins with the text of
        // the label named etykieta_ plus the field's name, so that label has to exist too.
        const QString powod = pokazDopasowanie(pole(m_ui.get(), nazwa), p.capacity);
        if (!powod.isEmpty())
            uwagi << m_ui->stronaSprzedawcy->findChild<QLabel *>(u"etykieta_" + QString::fromLatin1(nazwa))->text()
                    + u' ' + powod;
    });
    m_ui->uwagiSprzedawcy->setText(uwagi.join(u'\n'));
    m_ui->uwagiSprzedawcy->setVisible(!uwagi.isEmpty());
    m_ui->zapiszSprzedawce->setEnabled(uwagi.isEmpty() && !m_katalog.isEmpty());
    return uwagi.isEmpty();
}

// The fields the person changed go onto the file as it is now; a change of
// another field saved elsewhere meanwhile stays.
void Tkartoteka_f::zapiszSprzedawceClick()
{
    // The slot is public and can be called without the button, so its enabled state is not relied
    // on.
    if (!sprawdzSprzedawce())
        return;
    guarded(this, m_dialogs, [this] {
        // The changed fields are found against m_firma before the file is touched. Comparing the
        // edits with f inside the callback would go wrong: a field read as A, saved elsewhere as B
        // and still showing A here would seem changed, and A would be written back.
        const QStringList zmienione = zmienionePolaSprzedawcy();
        const QString plikFirmy = dataPath(m_katalog, pliki::firma);
        const TFirma zapisana = changeRecordFile<TFirma>(plikFirmy, [&](TFirma &f) {
            pola(f, [&](const char *nazwa, auto &p) {
                if (zmienione.contains(QString::fromLatin1(nazwa)))
                    p.setText(pole(m_ui.get(), nazwa)->text());
            });
        });
        // Gets the record that changeRecordFile() returned, since m_firma still holds the state of
        // the last reading.
        historiaFirmy::zmieniona(plikFirmy, zapisana, QDate::currentDate());
        // Makes the saved record the new base; otherwise the fields just saved would still count
        // as changed and closing would ask about them.
        wczytajSprzedawce();
    });
}

void Tkartoteka_f::pokazCzcionke()
{
    const TCzcionka c = readOrEmpty<TCzcionka>(dataPath(m_start, pliki::czcionka));
    QFont font = m_ui->probka->font();
    QColor kolor;
    czcionkaDoDialogu(c, font, kolor);
    // A font counts as chosen only with a name that is not blank and a size above zero. Size 10 is
    // then described as 10 pt, with a title of 17 pt and smallest texts of 8 pt.
    const bool jest = !c.czcionka.text().trimmed().isEmpty() && c.rozmiar > 0;
    m_ui->opisCzcionki->setText(
        jest ? QStringLiteral("Rachunki są drukowane czcionką %1, %2 pt (tytuł %3 pt, najmniejsze teksty %4 pt).")
                   .arg(c.czcionka.text())
                   .arg(qint32(c.rozmiar))
                   .arg(qint32(c.rozmiar) + 7)
                   .arg(qint32(c.rozmiar) - 2)
             : QStringLiteral(
                 "Nie wybrano czcionki wydruku: teksty rachunku będą nieczytelne. Wybierz ją przyciskiem poniżej."));
    m_ui->probka->setStyleSheet(QStringLiteral("background: white; color: %1;").arg(kolor.name()));
    m_ui->probka->setFont(font);
    m_ui->probka->setText(
        QStringLiteral("Rachunek nr 12/2026\nZakład Usługowy „Zażółć gęślą jaźń”\nDo zapłaty : 1234.56 PLN"));
}

void Tkartoteka_f::zmienCzcionkeClick()
{
    guarded(this, m_dialogs, [this] {
        // Without a file the dialog proposes the font of a new data folder.
        QFont font = m_ui->probka->font();
        QColor kolor;
        czcionkaDoDialogu(czcionkaNowegoFolderu(), font, kolor);
        TCzcionka przeczytany{};
        // The sample is drawn from the file read again, not from the local font; on false the page
        // stays as it was.
        if (zmienCzcionke(m_dialogs, this, dataPath(m_start, pliki::czcionka), font, kolor, przeczytany))
            pokazCzcionke();
    });
}

bool Tkartoteka_f::niezapisane() const
{
    // The list pages are null until uruchom() has made them, hence the test before each call.
    return !zmienionePolaSprzedawcy().isEmpty() || (m_klienci && m_klienci->niezapisane())
        || (m_uslugi && m_uslugi->niezapisane());
}

void Tkartoteka_f::closeEvent(QCloseEvent *event)
{
    if (niezapisane() && !m_dialogs.ask(this, QStringLiteral("Są niezapisane zmiany. Zamknąć bez ich zapisania?"))) {
        event->ignore();
        return;
    }
    event->accept();
}
