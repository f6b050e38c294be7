#include "kartoteka/lista.h"

#include "ui_lista.h"

#include "data/atomic_file_writer.h"
#include "data/whole_file.h"
#include "gui/guarded.h"
#include "gui/pole_edycji.h"
#include "gui/user_dialogs.h"
#include "kartoteka/rodzaj_listy.h"
#include "rachunek/core/kwoty.h"
#include "wymiana/csv.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>

namespace {

// How many problems a notice lists before it only counts the rest.
constexpr int pokazywaneProblemy = 15;

QString wypunktuj(const QStringList &linie)
{
    QStringList pokazane = linie.mid(0, pokazywaneProblemy);
    if (linie.size() > pokazywaneProblemy)
        pokazane << QStringLiteral("… i %1 dalszych.").arg(linie.size() - pokazywaneProblemy);
    return pokazane.join(u'\n');
}

} // namespace

Tlista_f::Tlista_f(const RodzajListy &rodzaj, UserDialogs &dialogs, const QString &folder, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::Tlista_f>())
    , m_rodzaj(rodzaj)
    , m_dialogs(dialogs)
    , m_folder(folder)
{
    m_ui->setupUi(this);
    m_model.setHorizontalHeaderLabels(m_rodzaj.podpisy());
    m_filtr.setSourceModel(&m_model);
    m_filtr.setFilterKeyColumn(-1);
    m_filtr.setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filtr.setSortLocaleAware(true);
    m_ui->tabela->setModel(&m_filtr);
    m_ui->tabela->verticalHeader()->hide();
    m_ui->tabela->horizontalHeader()->setStretchLastSection(true);
    const QList<bool> edytowane = m_rodzaj.edytowane();
    for (int c = 1; c < edytowane.size(); ++c)
        m_ui->tabela->setColumnHidden(c, !edytowane[c]);
    m_ui->wpis->setTitle(m_rodzaj.wpis());
    zbudujPola();

    connect(m_ui->plik, &QComboBox::currentIndexChanged, this, [this] { guarded(this, m_dialogs, [this] { wczytaj(); }); });
    connect(m_ui->szukaj, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_filtr.setFilterFixedString(t);
        m_ui->ile->setText(m_rodzaj.ilu(m_filtr.rowCount()));
    });
    connect(m_ui->tabela->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        if (i.isValid())
            wybierz(m_filtr.mapToSource(i).data(Qt::UserRole).toInt());
    });
    connect(m_ui->dodaj, &QPushButton::clicked, this, &Tlista_f::dodajClick);
    connect(m_ui->zapisz, &QPushButton::clicked, this, &Tlista_f::zapiszClick);
    connect(m_ui->usun, &QPushButton::clicked, this, &Tlista_f::usunClick);
    connect(m_ui->wyczysc, &QPushButton::clicked, this, &Tlista_f::wyczyscClick);
    connect(m_ui->nowaLista, &QPushButton::clicked, this, &Tlista_f::nowaListaClick);
    connect(m_ui->importuj, &QPushButton::clicked, this, &Tlista_f::importujClick);
    connect(m_ui->eksportuj, &QPushButton::clicked, this, &Tlista_f::eksportujClick);
}

Tlista_f::~Tlista_f() = default;

// One edit per field a person edits; the price shows what a bill reads in it.
void Tlista_f::zbudujPola()
{
    const QStringList podpisy = m_rodzaj.podpisy();
    const QList<bool> edytowane = m_rodzaj.edytowane();
    for (int i = 0; i < podpisy.size(); ++i) {
        if (!edytowane[i]) {
            m_pola << nullptr;
            continue;
        }
        auto *edit = new QLineEdit(m_ui->wpis);
        edit->setObjectName(QStringLiteral("pole%1").arg(i));
        m_pola << edit;
        connect(edit, &QLineEdit::textChanged, this, &Tlista_f::sprawdzPola);
        if (i != m_rodzaj.poleCeny()) {
            m_ui->pola->addRow(podpisy[i] + u':', edit);
            continue;
        }
        auto *wiersz = new QHBoxLayout;
        m_odczytanaCena = new QLabel(m_ui->wpis);
        m_odczytanaCena->setObjectName(QStringLiteral("odczytanaCena"));
        wiersz->addWidget(edit);
        wiersz->addWidget(m_odczytanaCena);
        m_ui->pola->addRow(podpisy[i] + u':', wiersz);
    }
    sprawdzPola();
}

void Tlista_f::wczytajPliki()
{
    const QString wybrany = m_ui->plik->currentText();
    // The lists the bill window's dialogs offer come first, the default list
    // of the data folder last.
    QStringList nazwy;
    QString domyslna;
    for (const QString &n : QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (n.compare(m_rodzaj.domyslna(), Qt::CaseInsensitive) == 0)
            domyslna = n;
        else if (m_rodzaj.jestListaTegoRodzaju(n))
            nazwy << n;
    }
    if (!domyslna.isEmpty())
        nazwy << domyslna;
    const QSignalBlocker cicho(m_ui->plik);
    m_ui->plik->clear();
    m_ui->plik->addItems(nazwy);
    m_ui->plik->setCurrentIndex(std::max(0, int(nazwy.indexOf(wybrany))));
    wczytaj();
}

QString Tlista_f::plik() const
{
    return m_ui->plik->currentText().isEmpty() ? QString() : QDir(m_folder).filePath(m_ui->plik->currentText());
}

void Tlista_f::wczytaj()
{
    const std::optional<int> pokazany = m_pokazany ? std::optional(m_pokazany->slot) : std::nullopt;
    m_wpisy.clear();
    m_model.removeRows(0, m_model.rowCount());
    const bool jest = !plik().isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_ui->importuj), static_cast<QWidget *>(m_ui->eksportuj),
                       static_cast<QWidget *>(m_ui->wpis)})
        w->setEnabled(jest);
    if (jest)
        m_wpisy = m_rodzaj.wczytaj(plik());
    for (const WpisListy &w : m_wpisy) {
        QList<QStandardItem *> wiersz;
        for (const QString &tekst : w.pola) {
            auto *item = new QStandardItem(tekst);
            item->setData(w.slot, Qt::UserRole);
            wiersz << item;
        }
        m_model.appendRow(wiersz);
    }
    m_ui->tabela->resizeColumnsToContents();
    m_ui->ile->setText(m_rodzaj.ilu(m_filtr.rowCount()));
    pokaz(std::nullopt);
    if (pokazany)
        wybierz(*pokazany);
}

void Tlista_f::wybierz(int slot)
{
    const auto it = std::find_if(m_wpisy.begin(), m_wpisy.end(), [&](const WpisListy &w) { return w.slot == slot; });
    if (it == m_wpisy.end()) {
        pokaz(std::nullopt);
        return;
    }
    pokaz(*it);
    for (int r = 0; r < m_filtr.rowCount(); ++r) {
        const QModelIndex i = m_filtr.index(r, 0);
        if (i.data(Qt::UserRole).toInt() == slot && m_ui->tabela->currentIndex().row() != r) {
            const QSignalBlocker cicho(m_ui->tabela->selectionModel());
            m_ui->tabela->selectRow(r);
        }
    }
}

void Tlista_f::pokaz(const std::optional<WpisListy> &wpis)
{
    m_pokazany = wpis;
    for (int i = 0; i < m_pola.size(); ++i) {
        const QString tekst = wpis ? wpis->pola.value(i) : QString();
        // A price is stored as the suite's modules read it ("12.50") and
        // shown as people write it ("12,50").
        if (m_pola[i])
            m_pola[i]->setText(i == m_rodzaj.poleCeny() ? numberForSpreadsheet(tekst) : tekst);
    }
    if (!wpis)
        m_ui->tabela->clearSelection();
    sprawdzPola();
}

QStringList Tlista_f::wpisane() const
{
    QStringList pola;
    for (int i = 0; i < m_pola.size(); ++i) {
        QString tekst = m_pola[i] ? m_pola[i]->text() : m_pokazany ? m_pokazany->pola.value(i) : QString();
        if (i == m_rodzaj.poleCeny() && m_pola[i])
            tekst = numberForModules(tekst).value_or(tekst);
        pola << tekst;
    }
    return pola;
}

bool Tlista_f::niezapisane() const
{
    const QStringList teraz = wpisane();
    return m_pokazany ? teraz != m_pokazany->pola
                      : std::any_of(m_pola.begin(), m_pola.end(), [](QLineEdit *e) { return e && !e->text().isEmpty(); });
}

// What does not fit is shown while typing, and nothing can be saved then.
void Tlista_f::sprawdzPola()
{
    const QStringList podpisy = m_rodzaj.podpisy();
    const QList<int> pojemnosci = m_rodzaj.pojemnosci();
    QStringList uwagi;
    bool pusteWymagane = true;
    for (int i = 0; i < m_pola.size(); ++i) {
        QLineEdit *edit = m_pola[i];
        if (!edit)
            continue;
        if (pusteWymagane && !edit->text().trimmed().isEmpty())
            pusteWymagane = false;
        QString powod = pokazDopasowanie(edit, pojemnosci[i]);
        if (const QString znak = controlCharacterName(edit->text()); powod.isEmpty() && !znak.isEmpty())
            powod = QStringLiteral("zawiera znak sterujący (%1); pole mieści jeden wiersz tekstu").arg(znak);
        if (powod.isEmpty() && i == m_rodzaj.poleCeny())
            powod = pokazLiczbe(edit, numberForModules(edit->text()).has_value());
        if (!powod.isEmpty())
            uwagi << podpisy[i] + u": " + powod;
    }
    if (m_odczytanaCena) {
        const std::optional<QString> cena = numberForModules(m_pola[m_rodzaj.poleCeny()]->text());
        m_odczytanaCena->setText(!cena || cena->isEmpty()
                                     ? QString()
                                     : QStringLiteral("na rachunku: %1 PLN").arg(formatMoney(readNumber(*cena), 0)));
    }
    m_ui->uwagi->setText(uwagi.join(u'\n'));
    m_ui->uwagi->setVisible(!uwagi.isEmpty());
    const bool moznaZapisac = uwagi.isEmpty() && !pusteWymagane && !plik().isEmpty();
    m_ui->dodaj->setEnabled(moznaZapisac);
    m_ui->zapisz->setEnabled(moznaZapisac && m_pokazany && wpisane() != m_pokazany->pola);
    m_ui->usun->setEnabled(m_pokazany.has_value());
}

// After a refused change the entry is shown as the file now holds it, with
// what the person typed kept in the fields to try again.
void Tlista_f::zmienPlik(const std::function<void()> &zmiana, std::optional<int> pokazPotem)
{
    const QStringList wpisaneTeraz = wpisane();
    const bool udane = guarded(this, m_dialogs, zmiana);
    guarded(this, m_dialogs, [&] {
        if (udane)
            m_pokazany.reset();
        wczytaj();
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
    int slot = -1;
    zmienPlik([&] { slot = m_rodzaj.dodaj(plik(), wpisane()); }, std::nullopt);
    if (slot >= 0)
        wybierz(slot);
}

void Tlista_f::zapiszClick()
{
    if (!m_pokazany || !m_ui->zapisz->isEnabled())
        return;
    const WpisListy pokazany = *m_pokazany;
    zmienPlik([&] { m_rodzaj.zmien(plik(), pokazany, wpisane()); }, pokazany.slot);
}

void Tlista_f::usunClick()
{
    if (!m_pokazany || !m_dialogs.ask(this, QStringLiteral("Usunąć z listy „%1”?").arg(m_pokazany->pola.value(1))))
        return;
    const WpisListy pokazany = *m_pokazany;
    zmienPlik([&] { m_rodzaj.usun(plik(), pokazany); }, std::nullopt);
}

void Tlista_f::wyczyscClick()
{
    pokaz(std::nullopt);
}

void Tlista_f::nowaListaClick()
{
    const QString nowy = m_dialogs.saveFileName(this, {m_rodzaj.filtr(), m_rodzaj.rozszerzenie(), m_folder, QString()});
    if (nowy.isEmpty())
        return;
    if (!m_rodzaj.jestListaTegoRodzaju(QFileInfo(nowy).fileName())) {
        m_dialogs.inform(this, QStringLiteral("Lista musi mieć rozszerzenie .%1.").arg(m_rodzaj.rozszerzenie()));
        return;
    }
    if (!guarded(this, m_dialogs, [&] { m_rodzaj.utworz(nowy); }))
        return;
    if (QFileInfo(nowy).absolutePath() != QFileInfo(m_folder).absoluteFilePath())
        m_dialogs.inform(this, QStringLiteral("Lista została zapisana poza folderem list; "
                                              "moduł rachunków otworzy ją, wskazując ten plik."));
    guarded(this, m_dialogs, [&] {
        wczytajPliki();
        m_ui->plik->setCurrentIndex(m_ui->plik->findText(QFileInfo(nowy).fileName()));
    });
}

// The rows that do not fit are shown before anything is written; the person
// may have long texts cut, and confirms replacing the list.
void Tlista_f::importujClick()
{
    const QString csv = m_dialogs.openFileName(this, {QStringLiteral("Plik CSV (*.csv)"), QStringLiteral("csv"), QDir::homePath(), QString()});
    if (csv.isEmpty())
        return;
    const std::vector<WpisListy> pokazane = m_wpisy;
    const QString lista = plik();
    zmienPlik(
        [&] {
            const QByteArray bajty = readWholeFile(csv);
            RodzajListy::Import import = m_rodzaj.czytajCsv(bajty, csv, false);
            if (!import.problemy.isEmpty()) {
                if (!m_dialogs.ask(this, QStringLiteral("Nie wszystko z pliku mieści się w liście:\n%1\n\n"
                                                        "Przyciąć za długie teksty i pominąć nadmiarowe wiersze?")
                                             .arg(wypunktuj(import.problemy))))
                    return;
                import = m_rodzaj.czytajCsv(bajty, csv, true);
                if (!import.problemy.isEmpty())
                    throw Notice(QStringLiteral("Nic nie zapisano:\n%1").arg(wypunktuj(import.problemy)));
            }
            if (!m_dialogs.ask(this, QStringLiteral("Zastąpić listę %1 (%2) listą z pliku (%3, odczytanego w kodowaniu %4)?")
                                         .arg(QFileInfo(lista).fileName(), m_rodzaj.ilu(qint64(pokazane.size())),
                                              m_rodzaj.ilu(import.wpisy), import.kodowanie)))
                return;
            m_rodzaj.zastap(lista, pokazane, import);
            if (!import.przyciete.isEmpty())
                m_dialogs.inform(this, QStringLiteral("Zapisano; przycięto:\n%1").arg(wypunktuj(import.przyciete)));
        },
        std::nullopt);
}

void Tlista_f::eksportujClick()
{
    const QString csv = m_dialogs.saveFileName(
        this, {QStringLiteral("Plik CSV (*.csv)"), QStringLiteral("csv"), QDir::homePath(),
               QFileInfo(plik()).completeBaseName() + QStringLiteral(".csv")});
    if (csv.isEmpty())
        return;
    guarded(this, m_dialogs, [&] {
        const QByteArray bajty = m_rodzaj.doCsv(plik()).toUtf8();
        writeWholeFile(csv, bajty.constData(), bajty.size());
        m_dialogs.inform(this, QStringLiteral("Zapisano %1 w pliku %2.")
                                   .arg(m_rodzaj.ilu(qint64(m_wpisy.size())), QDir::toNativeSeparators(csv)));
    });
}
