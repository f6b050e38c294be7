/*
 * Keeps the state behind editing one list: the file's name, its entries in memory and a copy of
 * the entry shown. Typed texts are not kept but passed in by the caller; doZapisu brings them to
 * the stored form, on which both the saving and the test for changes rest. Reading and writing go
 * through the RodzajListy given at construction, and questions through UserQuestions. The methods
 * that change the file leave the entries in memory untouched, so wczytaj has to follow them. Both
 * references must outlive this object.
 */
#include "kartoteka/core/lista_kartoteki.h"

#include "data/atomic_file_writer.h"
#include "data/pole_tekstowe.h"
#include "data/whole_file.h"
#include "kartoteka/core/rodzaj_listy.h"
#include "rachunek/core/kwoty.h"
#include "wymiana/csv.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

ListaKartoteki::ListaKartoteki(const RodzajListy &rodzaj, UserQuestions &questions, QString folder)
    : m_rodzaj(rodzaj)
    , m_questions(questions)
    , m_folder(std::move(folder))
{}

QStringList ListaKartoteki::pliki() const
{
    QStringList nazwy;
    QString domyslna;
    for (const QString &n : QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Tested before the general check, which accepts the default name as well and would leave
        // it among the other lists. The name is kept as spelled on the disk.
        if (n.compare(m_rodzaj.domyslna(), Qt::CaseInsensitive) == 0)
            domyslna = n;
        else if (m_rodzaj.jestListaTegoRodzaju(n))
            nazwy << n;
    }
    if (!domyslna.isEmpty())
        nazwy << domyslna;
    return nazwy;
}

QString ListaKartoteki::plik() const
{
    return m_nazwa.isEmpty() ? QString() : QDir(m_folder).filePath(m_nazwa);
}

void ListaKartoteki::wczytaj(const QString &nazwa)
{
    // The slot is noted before the state is cleared, and the entry is looked up again in the fresh
    // list. Clearing comes before reading, so if reading throws, no entries of the former list
    // stand under the new name.
    const std::optional<int> pokazany = m_pokazany ? std::optional(m_pokazany->slot) : std::nullopt;
    m_nazwa = nazwa;
    m_wpisy.clear();
    m_pokazany.reset();
    if (!m_nazwa.isEmpty())
        m_wpisy = m_rodzaj.wczytaj(plik());
    wybierz(pokazany);
}

void ListaKartoteki::wybierz(std::optional<int> slot)
{
    const auto it = std::find_if(m_wpisy.begin(), m_wpisy.end(), [&](const WpisListy &w) { return w.slot == slot; });
    // A copy, not a pointer into m_wpisy, so it stays valid when the list is cleared. Without a
    // slot nothing matches and no entry is shown.
    m_pokazany = it == m_wpisy.end() ? std::nullopt : std::optional(*it);
}

QStringList ListaKartoteki::naLiscie(const WpisListy &wpis) const
{
    QStringList pola;
    for (qsizetype i = 0; i < m_rodzaj.podpisy().size(); ++i) {
        const QString tekst = wpis.pola.value(i);
        // A price is stored as the suite's modules read it ("12.50") and
        // shown as people write it ("12,50").
        pola << (i == m_rodzaj.poleCeny() ? numberForSpreadsheet(tekst) : tekst);
    }
    return pola;
}

QStringList ListaKartoteki::doEdycji() const
{
    // An empty entry still gives one empty text per caption, as value() returns an empty text for
    // a missing field.
    return naLiscie(m_pokazany.value_or(WpisListy{}));
}

QStringList ListaKartoteki::doZapisu(const QStringList &wpisane) const
{
    const QList<bool> edytowane = m_rodzaj.edytowane();
    QStringList pola;
    for (qsizetype i = 0; i < edytowane.size(); ++i) {
        if (!edytowane[i])
            pola << (m_pokazany ? m_pokazany->pola.value(i) : QString());
        else if (i == m_rodzaj.poleCeny())
            pola << numberForModules(wpisane.value(i)).value_or(wpisane.value(i));
        else
            pola << wpisane.value(i);
    }
    return pola;
}

bool ListaKartoteki::niezapisane(const QStringList &wpisane) const
{
    // Compared in stored form: "12,50" typed over a stored "12.50" is no change. Without an entry,
    // any text in an editable field counts as unsaved.
    if (m_pokazany)
        return doZapisu(wpisane) != m_pokazany->pola;
    const QList<bool> edytowane = m_rodzaj.edytowane();
    for (qsizetype i = 0; i < edytowane.size(); ++i) {
        if (edytowane[i] && !wpisane.value(i).isEmpty())
            return true;
    }
    return false;
}

// What does not fit is said while typing, and nothing can be saved then.
ListaKartoteki::Sprawdzenie ListaKartoteki::sprawdz(const QStringList &wpisane) const
{
    const QStringList podpisy = m_rodzaj.podpisy();
    const QList<int> pojemnosci = m_rodzaj.pojemnosci();
    const QList<bool> edytowane = m_rodzaj.edytowane();
    Sprawdzenie s;
    bool wszystkiePuste = true;
    for (qsizetype i = 0; i < podpisy.size(); ++i) {
        const QString tekst = wpisane.value(i);
        QString powod;
        if (edytowane[i]) {
            if (!tekst.trimmed().isEmpty())
                wszystkiePuste = false;
            // One reason per field, the first that applies: the capacity, then a control
            // character, then a price that is no number.
            powod = powodNiedopasowania(tekst, pojemnosci[i]);
            if (const QString znak = controlCharacterName(tekst); powod.isEmpty() && !znak.isEmpty())
                powod = QStringLiteral("zawiera znak sterujący (%1); pole mieści jeden wiersz tekstu").arg(znak);
            if (powod.isEmpty() && i == m_rodzaj.poleCeny() && !numberForModules(tekst))
                powod = QStringLiteral("To nie jest liczba.");
        }
        // Added for each field, even when empty, so that the index in powody is the field's index;
        // uwagi holds just the fields with a reason.
        s.powody << powod;
        if (!powod.isEmpty())
            s.uwagi << podpisy[i] + u": " + powod;
    }
    if (m_rodzaj.poleCeny() >= 0) {
        const std::optional<QString> cena = numberForModules(wpisane.value(m_rodzaj.poleCeny()));
        if (cena && !cena->isEmpty())
            s.cenaNaRachunku = QStringLiteral("na rachunku: %1 PLN").arg(formatMoney(readNumber(*cena), 0));
    }
    // Adding needs a list, no remarks and something other than spaces in an editable field. Saving
    // needs all that and a real change too: with "12.50" stored and "12,50" typed as the sole
    // difference, adding is possible and saving is not. Deleting depends on the entry shown alone,
    // whatever is typed.
    s.moznaDodac = s.uwagi.isEmpty() && !wszystkiePuste && !plik().isEmpty();
    s.moznaZapisac = s.moznaDodac && m_pokazany && doZapisu(wpisane) != m_pokazany->pola;
    s.moznaUsunac = m_pokazany.has_value();
    return s;
}

int ListaKartoteki::dodaj(const QStringList &wpisane)
{
    return m_rodzaj.dodaj(plik(), doZapisu(wpisane));
}

void ListaKartoteki::zapisz(const QStringList &wpisane)
{
    // An entry must be shown, as moznaZapisac ensures. It is handed over as it was read, together
    // with the new fields.
    m_rodzaj.zmien(plik(), *m_pokazany, doZapisu(wpisane));
}

bool ListaKartoteki::usun()
{
    // Also needs an entry shown (moznaUsunac); its second field names it in the question.
    if (!m_questions.ask(QStringLiteral("Usunąć z listy „%1”?").arg(m_pokazany->pola.value(1))))
        return false;
    m_rodzaj.usun(plik(), *m_pokazany);
    return true;
}

bool ListaKartoteki::nowaLista(const QString &nowy)
{
    // The name is checked before anything is created, because pliki would not offer a file with
    // another extension.
    if (!m_rodzaj.jestListaTegoRodzaju(QFileInfo(nowy).fileName())) {
        m_questions.inform(QStringLiteral("Lista musi mieć rozszerzenie .%1.").arg(m_rodzaj.rozszerzenie()));
        return false;
    }
    m_rodzaj.utworz(nowy);
    // A list outside the folder is still created and counts as success; the person is told because
    // pliki looks in the folder alone.
    if (QFileInfo(nowy).absolutePath() != QFileInfo(m_folder).absoluteFilePath())
        m_questions.inform(QStringLiteral("Lista została zapisana poza folderem list; "
                                          "moduł rachunków otworzy ją, wskazując ten plik."));
    return true;
}

bool ListaKartoteki::importuj(const QString &plikCsv)
{
    return m_rodzaj.importuj(plik(), m_wpisy, readWholeFile(plikCsv), plikCsv, m_questions);
}

bool ListaKartoteki::dopisz(const QString &plikCsv)
{
    return m_rodzaj.dopisz(plik(), m_wpisy, readWholeFile(plikCsv), plikCsv, m_questions);
}

void ListaKartoteki::eksportuj(const QString &plikCsv)
{
    // Built from the list file read anew, so texts typed but not saved are not exported.
    const QByteArray bajty = m_rodzaj.doCsv(plik()).toUtf8();
    writeWholeFile(plikCsv, bajty.constData(), bajty.size());
    m_questions.inform(QStringLiteral("Zapisano %1 w pliku %2.")
                           .arg(m_rodzaj.ilu(qint64(m_wpisy.size())), QDir::toNativeSeparators(plikCsv)));
}
