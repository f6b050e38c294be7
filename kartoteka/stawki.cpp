/*
 * Edits a default rate, the rates by service code or PKWiU and the taxpayer's particulars, kept in
 * one file. wczytaj() has to come first: it sets m_plik, without which saving stays disabled, and
 * m_wczytane, the state the form was filled from. formularz() turns the widgets back into a
 * StawkiRyczaltu for both the check and the save. A save passes the old state and the form to
 * przeniesZmiany(), then shows the result.
 */
#include "kartoteka/stawki.h"

#include "ui_stawki.h"

#include "data/data_path.h"
#include "data/pliki.h"
#include "gui/guarded.h"

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

QString procent(const QString &stawka)
{
    // For display only: "8.5" is shown as "8,5%", while the choice keeps the value with its dot.
    // The copy is needed because replace() works in place.
    return QString(stawka).replace(u'.', u',') + u'%';
}

// The rates as a choice, the law's value behind each.
QComboBox *wyborStawki(QWidget *parent, bool zBrakiem)
{
    auto *c = new QComboBox(parent);
    if (zBrakiem)
        c->addItem(u"brak"_s, QString());
    for (const QString &s : stawkiRyczaltu::dozwolone())
        c->addItem(procent(s), s);
    return c;
}

} // namespace

Tstawki_f::Tstawki_f(UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tstawki_f>())
    , m_dialogs(dialogs)
{
    ui->setupUi(this);
    ui->domyslna->addItem(u"brak"_s, QString());
    for (const QString &s : stawkiRyczaltu::dozwolone())
        ui->domyslna->addItem(procent(s), s);
    ui->tabela->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->tabela->verticalHeader()->hide();
    connect(ui->dodaj, &QPushButton::clicked, this, &Tstawki_f::dodajClick);
    connect(ui->usun, &QPushButton::clicked, this, &Tstawki_f::usunClick);
    connect(ui->zapisz, &QPushButton::clicked, this, &Tstawki_f::zapiszClick);
    for (QLineEdit *pole : {ui->urzad, ui->imie, ui->nazwisko, ui->dataUrodzenia, ui->nazwa, ui->email})
        connect(pole, &QLineEdit::textChanged, this, &Tstawki_f::sprawdz);
    connect(ui->tabela, &QTableWidget::itemChanged, this, &Tstawki_f::sprawdz);
}

Tstawki_f::~Tstawki_f() = default;

void Tstawki_f::wczytaj(const QString &katalogDanych)
{
    m_plik = dataPath(katalogDanych, pliki::stawki_ryczaltu);
    m_wczytane = stawkiRyczaltu::czytaj(m_plik);
    pokaz(m_wczytane);
}

void Tstawki_f::pokaz(const StawkiRyczaltu &s)
{
    // findData() gives -1 for a rate that is not offered; max() then picks index 0, "brak".
    ui->domyslna->setCurrentIndex(std::max(0, ui->domyslna->findData(s.domyslna)));
    ui->tabela->setRowCount(0);
    for (auto i = s.wgKodu.cbegin(); i != s.wgKodu.cend(); ++i)
        dodajWiersz(false, i.key(), i.value());
    for (auto i = s.wgPkwiu.cbegin(); i != s.wgPkwiu.cend(); ++i)
        dodajWiersz(true, i.key(), i.value());
    const StawkiRyczaltu::Podatnik &p = s.podatnik;
    ui->urzad->setText(p.urzad);
    ui->imie->setText(p.imie);
    ui->nazwisko->setText(p.nazwisko);
    ui->dataUrodzenia->setText(p.dataUrodzenia);
    ui->nazwa->setText(p.nazwa);
    ui->email->setText(p.email);
    // Needed even though setText() triggers the check: fields whose text stays the same send no
    // signal, and m_plik may just have been set.
    sprawdz();
}

void Tstawki_f::dodajWiersz(bool pkwiu, const QString &klucz, const QString &stawka)
{
    const int r = ui->tabela->rowCount();
    ui->tabela->insertRow(r);
    auto *rodzaj = new QComboBox(ui->tabela);
    rodzaj->addItems({u"kod usługi"_s, u"PKWiU"_s});
    rodzaj->setCurrentIndex(pkwiu ? 1 : 0);
    rodzaj->setAccessibleName(u"Rodzaj"_s);
    ui->tabela->setCellWidget(r, 0, rodzaj);
    // setItem() emits itemChanged, so sprawdz() reads the table while column 2 has no box yet;
    // formularz() has to skip such a row.
    ui->tabela->setItem(r, 1, new QTableWidgetItem(klucz));
    QComboBox *s = wyborStawki(ui->tabela, false);
    s->setCurrentIndex(std::max(0, s->findData(stawka)));
    s->setAccessibleName(u"Stawka"_s);
    ui->tabela->setCellWidget(r, 2, s);
}

StawkiRyczaltu Tstawki_f::formularz() const
{
    StawkiRyczaltu s;
    s.domyslna = ui->domyslna->currentData().toString();
    for (int r = 0; r < ui->tabela->rowCount(); ++r) {
        const QTableWidgetItem *klucz = ui->tabela->item(r, 1);
        const auto *rodzaj = qobject_cast<const QComboBox *>(ui->tabela->cellWidget(r, 0));
        const auto *wybor = qobject_cast<const QComboBox *>(ui->tabela->cellWidget(r, 2));
        const QString k = klucz ? klucz->text().simplified() : QString();
        // A row being added has its choices a moment later.
        if (k.isEmpty() || !rodzaj || !wybor)
            continue;
        // Index 1 is PKWiU by the order of the items added in dodajWiersz(); the two have to
        // change together.
        const bool pkwiu = rodzaj->currentIndex() == 1;
        // The kinds have separate maps, so the same text may stand once in each. Within one kind a
        // later row with the same key replaces the earlier.
        const QString stawka = wybor->currentData().toString();
        (pkwiu ? s.wgPkwiu : s.wgKodu).insert(k, stawka);
    }
    // Filled by position, so the order has to follow the members of Podatnik.
    s.podatnik = {ui->urzad->text().trimmed(), ui->imie->text().simplified(),    ui->nazwisko->text().simplified(),
                  ui->dataUrodzenia->text().trimmed(), ui->nazwa->text().simplified(), ui->email->text().trimmed()};
    return s;
}

bool Tstawki_f::sprawdz()
{
    QStringList uwagi;
    const StawkiRyczaltu::Podatnik p = formularz().podatnik;
    static const QRegularExpression urzad(u"^[0-9]{4}$"_s);
    // Empty particulars pass; only what is filled in is checked. "1234" fits here, "123" does not.
    if (!p.urzad.isEmpty() && !urzad.match(p.urzad).hasMatch())
        uwagi << u"Kod urzędu skarbowego to cztery cyfry."_s;
    // The date has to exist as well as have the right form: 1980-02-30 is refused.
    if (!p.dataUrodzenia.isEmpty() && !QDate::fromString(p.dataUrodzenia, Qt::ISODate).isValid())
        uwagi << u"Data urodzenia to RRRR-MM-DD, np. 1980-05-17."_s;
    if (!p.email.isEmpty() && !p.email.contains(u'@'))
        uwagi << u"Adres e-mail ma znak @."_s;
    ui->uwagi->setText(uwagi.join(u' '));
    ui->zapisz->setEnabled(uwagi.isEmpty() && !m_plik.isEmpty());
    return uwagi.isEmpty();
}

void Tstawki_f::dodajClick()
{
    // Proposes the seventh permitted rate. With a shorter list value() gives an empty text, and
    // dodajWiersz() falls back to the first. Until a key is typed, formularz() leaves the row out.
    dodajWiersz(false, QString(), stawkiRyczaltu::dozwolone().value(6));
    ui->tabela->setCurrentCell(ui->tabela->rowCount() - 1, 1);
    ui->tabela->editItem(ui->tabela->item(ui->tabela->rowCount() - 1, 1));
}

void Tstawki_f::usunClick()
{
    // currentRow() is -1 when no cell is current. The file keeps the entry until a save.
    if (const int r = ui->tabela->currentRow(); r >= 0)
        ui->tabela->removeRow(r);
}

// The changes the person made go onto the file as it is now; a change made
// elsewhere meanwhile to another rate stays.
void Tstawki_f::zapiszClick()
{
    if (!sprawdz())
        return;
    guarded(this, m_dialogs, [this] {
        const StawkiRyczaltu nowe = formularz();
        // The callback needs m_wczytane as it was when the form was filled, to tell the person's
        // changes from those made elsewhere. It is replaced only after zmien() returns, so a
        // failed save keeps the base for another try.
        m_wczytane = stawkiRyczaltu::zmien(
            m_plik, [&](StawkiRyczaltu &plik) { stawkiRyczaltu::przeniesZmiany(plik, m_wczytane, nowe); });
        pokaz(m_wczytane);
    });
}
