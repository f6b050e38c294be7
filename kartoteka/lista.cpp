/*
 * Shows the lists of one kind in a folder as a searchable table with a form for one entry, and
 * hands each change to m_lista. Texts go from m_lista into m_model and through m_filtr to the
 * table; a chosen row goes back as its slot, from which pokaz() fills the fields. Typing in a
 * field runs sprawdzPola(), which sets the remarks and buttons. Changes to the open list go
 * through zmienPlik(), which reads it again. A row number changes with the search, so entries are
 * known by slot.
 */
#include "kartoteka/lista.h"

#include "ui_lista.h"

#include "gui/guarded.h"
#include "gui/keyboard.h"
#include "gui/pole_edycji.h"
#include "kartoteka/core/rodzaj_listy.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>

// m_questions is built before m_lista because the header declares it first, and m_lista is given
// it. The order of those two members has to stay. Nothing is read here: the owner calls
// wczytajPliki() when the folder is ready.
Tlista_f::Tlista_f(const RodzajListy &rodzaj, UserDialogs &dialogs, const QString &folder, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::Tlista_f>())
    , m_dialogs(dialogs)
    , m_questions(dialogs, this)
    , m_lista(rodzaj, m_questions, folder)
{
    m_ui->setupUi(this);
    m_model.setHorizontalHeaderLabels(m_lista.rodzaj().podpisy());
    m_filtr.setSourceModel(&m_model);
    // With -1 the search looks in all columns of the model, including those the table hides below.
    m_filtr.setFilterKeyColumn(-1);
    m_filtr.setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filtr.setSortLocaleAware(true);
    m_ui->tabela->setModel(&m_filtr);
    m_ui->tabela->verticalHeader()->hide();
    // Every column as wide as its texts; the name takes what is left and
    // shows the rest of a long one as a tip.
    m_ui->tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all columns, which would otherwise set this one back to the width
    // of its contents.
    m_ui->tabela->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    const QList<bool> edytowane = m_lista.rodzaj().edytowane();
    // Starts at 1, so column 0 stays visible whether or not a person edits it.
    for (int c = 1; c < edytowane.size(); ++c)
        m_ui->tabela->setColumnHidden(c, !edytowane[c]);
    m_ui->wpis->setTitle(m_lista.rodzaj().wpis());
    m_ui->szukaj->setPlaceholderText(m_lista.rodzaj().szukanie());
    zbudujPola();

    connect(m_ui->plik, &QComboBox::currentIndexChanged, this,
            [this] { guarded(this, m_dialogs, [this] { wczytaj(); }); });
    // The count follows the search: with 40 entries of which 3 match, it is ile(3).
    connect(m_ui->szukaj, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_filtr.setFilterFixedString(t);
        m_ui->ile->setText(m_lista.rodzaj().ile(m_filtr.rowCount()));
    });
    // The index is invalid when no row is current, as after the table is emptied for a new
    // reading; the choice kept in m_lista must not change then.
    connect(m_ui->tabela->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
        if (i.isValid())
            wybierz(m_filtr.mapToSource(i).data(Qt::UserRole).toInt());
    });
    connect(m_ui->dodaj, &QPushButton::clicked, this, &Tlista_f::dodajClick);
    connect(m_ui->zapisz, &QPushButton::clicked, this, &Tlista_f::zapiszClick);
    connect(m_ui->usun, &QPushButton::clicked, this, &Tlista_f::usunClick);
    connect(m_ui->wyczysc, &QPushButton::clicked, this, &Tlista_f::wyczyscClick);
    connect(m_ui->nowaLista, &QPushButton::clicked, this, &Tlista_f::nowaListaClick);
    connect(m_ui->importuj, &QPushButton::clicked, this, &Tlista_f::importujClick);
    connect(m_ui->dopisz, &QPushButton::clicked, this, &Tlista_f::dopiszClick);
    connect(m_ui->eksportuj, &QPushButton::clicked, this, &Tlista_f::eksportujClick);
    ustawKlawisze();
}

Tlista_f::~Tlista_f() = default;

// Ins adds, Ctrl+S saves, Del removes; Ctrl+F goes to the search. Enter on
// the list goes to the chosen entry's first field, Esc from a field back to
// the list.
void Tlista_f::ustawKlawisze()
{
    bindShortcut(m_ui->dodaj, QKeySequence(Qt::Key_Insert));
    bindShortcut(m_ui->zapisz, QKeySequence::Save);
    bindShortcut(m_ui->usun, QKeySequence(Qt::Key_Delete));
    bindShortcut(m_ui->szukaj, QKeySequence::Find, [this] {
        m_ui->szukaj->setFocus(Qt::ShortcutFocusReason);
        m_ui->szukaj->selectAll();
    });
    // Fields that are not edited are null in m_pola, so the focus goes to the first one that has
    // an edit.
    connect(m_ui->tabela, &QAbstractItemView::activated, this, [this] {
        for (QLineEdit *edit : std::as_const(m_pola)) {
            if (edit) {
                edit->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
    auto *doListy = new QShortcut(QKeySequence(Qt::Key_Escape), m_ui->wpis);
    // Limits Esc to the time when the focus is inside the entry's box.
    doListy->setContext(Qt::WidgetWithChildrenShortcut);
    connect(doListy, &QShortcut::activated, this, [this] { m_ui->tabela->setFocus(Qt::OtherFocusReason); });
}


// One edit per field a person edits; the price shows what a bill reads in it.
void Tlista_f::zbudujPola()
{
    const QStringList podpisy = m_lista.rodzaj().podpisy();
    const QList<bool> edytowane = m_lista.rodzaj().edytowane();
    QWidget *poprzednie = m_ui->tabela;
    for (int i = 0; i < podpisy.size(); ++i) {
        if (!edytowane[i]) {
            // The null keeps m_pola in step with the record: index i means the same field here, in
            // podpisy(), in wpisane() and in the reasons from sprawdz().
            m_pola << nullptr;
            continue;
        }
        auto *edit = new QLineEdit(m_ui->wpis);
        edit->setObjectName(QStringLiteral("pole%1").arg(i));
        // Tab goes from the list through the fields to the buttons below them.
        QWidget::setTabOrder(poprzednie, edit);
        poprzednie = edit;
        m_pola << edit;
        connect(edit, &QLineEdit::textChanged, this, &Tlista_f::sprawdzPola);
        // Only the price field gets the extra label. If no edited field has the index poleCeny(),
        // m_odczytanaCena stays null, which sprawdzPola() allows for.
        if (i != m_lista.rodzaj().poleCeny()) {
            m_ui->pola->addRow(podpisy[i] + u':', edit);
            continue;
        }
        auto *wiersz = new QHBoxLayout;
        m_odczytanaCena = new QLabel(m_ui->wpis);
        m_odczytanaCena->setObjectName(QStringLiteral("odczytanaCena"));
        wiersz->addWidget(edit);
        wiersz->addWidget(m_odczytanaCena);
        m_ui->pola->addRow(podpisy[i] + u':', wiersz);
        // The label names the edit, not the row, to a screen reader.
        qobject_cast<QLabel *>(m_ui->pola->labelForField(wiersz))->setBuddy(edit);
    }
    sprawdzPola();
}

void Tlista_f::wczytajPliki()
{
    const QString wybrany = m_ui->plik->currentText();
    const QStringList nazwy = m_lista.pliki();
    // clear(), addItems() and setCurrentIndex() would each emit currentIndexChanged and read a
    // list in passing. With the signals blocked, the one reading is the call at the end.
    const QSignalBlocker cicho(m_ui->plik);
    m_ui->plik->clear();
    m_ui->plik->addItems(nazwy);
    // indexOf() gives -1 for a list that is gone, which max() turns into 0, the first name. With
    // no names the box stays without a choice, and wczytaj() sees an empty text.
    m_ui->plik->setCurrentIndex(std::max(0, int(nazwy.indexOf(wybrany))));
    wczytaj();
}

void Tlista_f::wczytaj()
{
    // Emptied before the reading, so that a failed one does not leave the rows of another list in
    // view.
    m_model.removeRows(0, m_model.rowCount());
    const bool jest = !m_ui->plik->currentText().isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_ui->importuj), static_cast<QWidget *>(m_ui->dopisz),
                       static_cast<QWidget *>(m_ui->eksportuj), static_cast<QWidget *>(m_ui->wpis)})
        w->setEnabled(jest);
    m_lista.wczytaj(m_ui->plik->currentText());
    for (const WpisListy &w : m_lista.wpisy()) {
        QList<QStandardItem *> wiersz;
        for (const QString &tekst : m_lista.naLiscie(w)) {
            auto *item = new QStandardItem(tekst);
            // Each cell carries the slot, so an index from any column leads back to the entry.
            item->setData(w.slot, Qt::UserRole);
            item->setToolTip(tekst);
            // The item is not yet in the row, so size() is its own column: with a price field of
            // 3, three items are there already and the fourth is aligned right.
            if (wiersz.size() == m_lista.rodzaj().poleCeny())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wiersz << item;
        }
        m_model.appendRow(wiersz);
    }
    m_ui->ile->setText(m_lista.rodzaj().ile(m_filtr.rowCount()));
    pokaz();
}

void Tlista_f::wybierz(int slot)
{
    m_lista.wybierz(slot);
    pokaz();
}

void Tlista_f::pokaz()
{
    const QStringList pola = m_lista.doEdycji();
    for (int i = 0; i < m_pola.size(); ++i) {
        // value() gives an empty text past the end, so a short or empty list from doEdycji()
        // clears the remaining fields.
        if (m_pola[i])
            m_pola[i]->setText(pola.value(i));
    }
    const std::optional<int> slot = m_lista.pokazany() ? std::optional(m_lista.pokazany()->slot) : std::nullopt;
    if (!slot)
        m_ui->tabela->clearSelection();
    for (int r = 0; slot && r < m_filtr.rowCount(); ++r) {
        const QModelIndex i = m_filtr.index(r, 0);
        if (i.data(Qt::UserRole).toInt() == *slot && m_ui->tabela->currentIndex().row() != r) {
            // selectRow() also makes the row current, and that signal would call wybierz() and
            // enter pokaz() again. After a click the row is current already and the condition
            // above skips this.
            const QSignalBlocker cicho(m_ui->tabela->selectionModel());
            m_ui->tabela->selectRow(r);
        }
    }
    // The signals from setText() checked a half-filled form, or did not come where the texts were
    // equal; this checks the finished one.
    sprawdzPola();
}

QStringList Tlista_f::wpisane() const
{
    QStringList pola;
    for (QLineEdit *edit : m_pola)
        pola << (edit ? edit->text() : QString());
    return pola;
}

void Tlista_f::sprawdzPola()
{
    // The rules are m_lista's; here its verdict is only shown. The enabled state of the buttons
    // matters beyond their look, as dodajClick() and zapiszClick() test it.
    const ListaKartoteki::Sprawdzenie s = m_lista.sprawdz(wpisane());
    for (int i = 0; i < m_pola.size(); ++i) {
        if (m_pola[i])
            oznaczPole(m_pola[i], s.powody.value(i));
    }
    if (m_odczytanaCena)
        m_odczytanaCena->setText(s.cenaNaRachunku);
    m_ui->uwagi->setText(s.uwagi.join(u'\n'));
    m_ui->uwagi->setVisible(!s.uwagi.isEmpty());
    m_ui->dodaj->setEnabled(s.moznaDodac);
    m_ui->zapisz->setEnabled(s.moznaZapisac);
    m_ui->usun->setEnabled(s.moznaUsunac);
}

// After a refused change the entry is shown as the file now holds it, with
// what the person typed kept in the fields to try again.
void Tlista_f::zmienPlik(const std::function<bool()> &zmiana, std::optional<int> pokazPotem)
{
    // Taken first, because wczytaj() ends in pokaz(), which overwrites the fields.
    const QStringList wpisaneTeraz = wpisane();
    // Stays true when the change fails before giving an answer, so false means only that the
    // person said No; then neither the table nor the fields are touched.
    bool zmieniona = true;
    const bool udane = guarded(this, m_dialogs, [&] { zmieniona = zmiana(); });
    if (!zmieniona)
        return;
    guarded(this, m_dialogs, [&] {
        // With no entry chosen, the reading leaves the form empty after a change that succeeded.
        if (udane)
            m_lista.wybierz(std::nullopt);
        wczytaj();
        // Only after the reading, since pokaz() looks for the slot among the rows just built.
        if (udane && pokazPotem)
            wybierz(*pokazPotem);
        if (udane)
            return;
        for (int i = 0; i < m_pola.size(); ++i) {
            if (m_pola[i])
                m_pola[i]->setText(wpisaneTeraz.value(i));
        }
    });
}

void Tlista_f::dodajClick()
{
    if (!m_ui->dodaj->isEnabled())
        return;
    // Stays -1 when the change is refused, so nothing is chosen below. The new slot is known only
    // once the change has run, too late to be given as pokazPotem.
    int slot = -1;
    zmienPlik(
        [&] {
        slot = m_lista.dodaj(wpisane());
        return true;
        },
        std::nullopt);
    if (slot >= 0)
        wybierz(slot);
}

void Tlista_f::zapiszClick()
{
    // The test of pokazany() also protects the slot read below, which is copied before zmienPlik()
    // drops the choice.
    if (!m_lista.pokazany() || !m_ui->zapisz->isEnabled())
        return;
    zmienPlik(
        [&] {
        m_lista.zapisz(wpisane());
        return true;
        },
        m_lista.pokazany()->slot);
}

void Tlista_f::usunClick()
{
    if (m_lista.pokazany())
        zmienPlik([&] { return m_lista.usun(); }, std::nullopt);
}

void Tlista_f::wyczyscClick()
{
    m_lista.wybierz(std::nullopt);
    pokaz();
}

void Tlista_f::nowaListaClick()
{
    const QString nowy = m_dialogs.saveFileName(
        this, {m_lista.rodzaj().filtr(), m_lista.rodzaj().rozszerzenie(), m_lista.folder(), QString()});
    bool zrobiona = false;
    // Ends on a cancelled dialog, an error or a false from nowaLista(); the order keeps an empty
    // name from reaching it.
    if (nowy.isEmpty() || !guarded(this, m_dialogs, [&] { zrobiona = m_lista.nowaLista(nowy); }) || !zrobiona)
        return;
    guarded(this, m_dialogs, [&] {
        wczytajPliki();
        // wczytajPliki() kept the former choice; this moves to the new list, and the signal reads
        // it. If the new list is the only one, it is chosen and read already.
        m_ui->plik->setCurrentIndex(m_ui->plik->findText(QFileInfo(nowy).fileName()));
    });
}

QString Tlista_f::wybierzCsv()
{
    return m_dialogs.openFileName(this,
                                  {QStringLiteral("Plik CSV (*.csv)"), QStringLiteral("csv"), QDir::homePath(), QString()});
}

void Tlista_f::importujClick()
{
    if (const QString csv = wybierzCsv(); !csv.isEmpty())
        zmienPlik([&] { return m_lista.importuj(csv); }, std::nullopt);
}

void Tlista_f::dopiszClick()
{
    if (const QString csv = wybierzCsv(); !csv.isEmpty())
        zmienPlik([&] { return m_lista.dopisz(csv); }, std::nullopt);
}

void Tlista_f::eksportujClick()
{
    // The proposed name drops only the last suffix: "klienci.dat" gives "klienci.csv". The list
    // itself does not change, so zmienPlik() is not needed.
    const QString csv =
        m_dialogs.saveFileName(this,
                               {QStringLiteral("Plik CSV (*.csv)"), QStringLiteral("csv"), QDir::homePath(),
                                QFileInfo(m_lista.plik()).completeBaseName() + QStringLiteral(".csv")});
    if (!csv.isEmpty())
        guarded(this, m_dialogs, [&] { m_lista.eksportuj(csv); });
}
