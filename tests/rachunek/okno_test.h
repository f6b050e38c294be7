/*
 * Opens the real bill window over a test data folder and lets tests drive it through its widgets.
 * A test calls start() first, since the other helpers look inside the window it creates. Widgets
 * are found by object name, and grid cells are read and written through the grid's model, so an
 * edit takes the same path as one made in the view. Scripted dialogs are handed to the window, and
 * the programs it starts and its requests to end are recorded in the fixture.
 */
#pragma once

#include "data/dokument.h"
#include "data/one_record_file.h"
#include "rachunek/okno/rach.h"
#include "rachunek/okno/siatka_rachunku.h"
#include "tests/rachunek/katalog_danych_test.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include "gui/siatka.h"

#include <QBrush>

#include <cstring>
#include <memory>

class RachTest : public KatalogDanychTest
{
protected:
    Tfaktura_f &start()
    {
        // The program name is noted before the launch, so it is recorded even when the start
        // fails. The program is really started, detached from the test.
        const auto uruchom = [this](const QString &program, const QStringList &argumenty, const QString &folder) {
            uruchomione << program;
            return QProcess::startDetached(program, argumenty, folder);
        };
        okno = std::make_unique<Tfaktura_f>(
            dialogs, Tfaktura_f::Uruchomienie{dzien, root(), [this] { ++zakonczenia; }, uruchom, kartoteka});
        // Called directly, so a test need not run the event loop until the timer fires.
        okno->Timer2Timer();
        return *okno;
    }

    template<typename W = QWidget>
    W *w(const char *name) const
    {
        W *widget = okno->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Tries an edit field, then a combo box, then a label; a name that fits none of them is
    // reported by w().
    QString text(const char *name) const
    {
        if (auto *edit = okno->findChild<QLineEdit *>(QString::fromLatin1(name)))
            return edit->text();
        if (auto *box = okno->findChild<QComboBox *>(QString::fromLatin1(name)))
            return box->currentText();
        return w<QLabel>(name)->text();
    }
    // A cell of the window's grid, read and written as the grid's view does.
    class Komorka
    {
    public:
        Komorka(QAbstractItemModel *model, const QModelIndex &index)
            : m_model(model)
            , m_index(index)
        {}
        QString text() const { return m_index.data().toString(); }
        void setText(const QString &t) const { m_model->setData(m_index, t); }
        QBrush foreground() const { return m_index.data(Qt::ForegroundRole).value<QBrush>(); }
        QBrush background() const { return m_index.data(Qt::BackgroundRole).value<QBrush>(); }
        QString toolTip() const { return m_index.data(Qt::ToolTipRole).toString(); }
        QVariant data(int role) const { return m_index.data(role); }
        // Lets cell(...) be used with an arrow like a pointer to a cell, although it returns a
        // temporary value.
        const Komorka *operator->() const { return this; }

    private:
        QAbstractItemModel *m_model;
        QModelIndex m_index;
    };
    // The grid's cell of the bill's column `kolumna` (kolumna::nazwa …) in
    // the line numbered `lp` (1 to 3), as the window shows it.
    Komorka cell(int kolumna, int lp) const
    {
        QAbstractItemModel *model = w<Siatka>("tabela")->model();
        // The line number is used as the model's row without subtracting one, so the first line of
        // the bill is row 1.
        return {model, model->index(lp, siatka::kolumnaSiatki(kolumna))};
    }
    void setCell(int kolumna, int lp, const QString &t) const { cell(kolumna, lp)->setText(t); }
    // A service typed into the line `lp`: its name, quantity and price.
    void typeLine(int lp, const QString &nazwa, const QString &ilosc, const QString &cena) const
    {
        setCell(kolumna::nazwa, lp, nazwa);
        setCell(kolumna::ilosc, lp, ilosc);
        setCell(kolumna::brutto, lp, cena);
    }
    // The line number shown beside the line `lp`.
    QString lpCell(int lp) const { return w<Siatka>("tabela")->model()->index(lp, siatka::lp).data().toString(); }

    void select(int line) const
    {
        auto *lista = w<QListView>("lista");
        lista->setCurrentIndex(lista->model()->index(line, 0));
    }
    // isVisibleTo asks whether the widget would show if the window did, so the window itself need
    // not be on screen.
    bool shown(const char *name) const { return w(name)->isVisibleTo(okno.get()); }
    bool enabled(const char *name) const { return w(name)->isEnabled(); }

    ScriptedDialogs dialogs;
    std::unique_ptr<Tfaktura_f> okno;
    int zakonczenia = 0;
    QString kartoteka; // the Kartoteka the window may open; none by default
    QStringList uruchomione; // programs the window started
};
