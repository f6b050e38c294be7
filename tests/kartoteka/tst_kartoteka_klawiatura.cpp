/*
 * Sends key presses to the Kartoteka window and checks what they do: the accessible names of its
 * controls, the shortcuts, the moves of the focus and the Tab order. The fixture lays a data
 * folder, writes a list of two clients into it and opens the window on it; start() can be called
 * again within a test to return to that state. Where a key should store something, the files are
 * read back from disk instead of trusting what the window shows. One dialogs object is shared by
 * window and test: answers are put in before a key is pressed, messages are read from it
 * afterwards.
 */
#include "data/nowy_katalog_danych.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "gui/keyboard.h"
#include "kartoteka/kartoteka.h"
#include "kartoteka/lista.h"
#include "tests/gui/keyboard_test.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"

#include "ui_kartoteka.h"
#include "ui_lista.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The Kartoteka shown and active on a data folder with two clients.
class KartotekaKeys : public TempFolderTest
{
protected:
    // The folder has to be laid first, because start() writes klienci.kli inside it and opens the
    // window on it.
    void SetUp() override
    {
        zalozKatalogDanych(root(), {}, QDate(2026, 12, 15));
        start();
    }
    // The window on the two clients again.
    void start()
    {
        // The old window goes before its list is rewritten, so two windows never stand on the same
        // folder and dialogs.
        k.reset();
        auto lista = nowaListaKlientow();
        lista->odbiorca1[0].setText(u"Jan Kowalski"_s);
        lista->odbiorca1[1].setText(u"Ewa Nowak"_s);
        writeRecordFile(path(u"Uslugi/klienci.kli"_s), *lista);
        k = std::make_unique<Tkartoteka_f>(dialogs, root());
        // Qt gives the focus and runs window shortcuts only in an active window, so without this
        // the keys sent later would do nothing.
        ASSERT_TRUE(activate(k.get()));
    }
    // The page of the tab `tab` shown, the focus on its first control.
    void showPage(int tab)
    {
        k->ui()->zakladki->setCurrentIndex(tab);
        // The focus is put on the tab bar itself, so no field of the page holds it when a key
        // comes. The expected Tab orders count from here: the page's first control comes first and
        // the tab bar closes the circle.
        k->ui()->zakladki->tabBar()->setFocus();
    }
    // Searches all descendants of `w`. Both lists have a pole1, so pass the list that is meant and
    // not the whole window. Null when nothing bears the name.
    static QLineEdit *field(QWidget *w, const char *name)
    {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u""_s; }
    QStringList clientsOnDisk() const
    {
        // Reads the file anew, past the window, so the result is what was really saved. Index 1 of
        // `pola` is the client's name, index 0 the code.
        QStringList names;
        for (const WpisListy &w : wpisyListy<Klienci>(*CzytajListeKlientow(path(u"Uslugi/klienci.kli"_s))))
            names << w.pola[1];
        return names;
    }

    // Declared before the window that is handed it, so it is destroyed after it.
    ScriptedDialogs dialogs;
    std::unique_ptr<Tkartoteka_f> k;
};

} // namespace

TEST_F(KartotekaKeys, EveryControlIsNamedAsItsLabelOrCaption)
{
    EXPECT_EQ(unnamedControls(k.get()), QStringList());
    const std::pair<QWidget *, const char16_t *> names[] = {
        {field(k->ui()->stronaSprzedawcy, "sprzedawca1"), u"Nazwa firmy:"},
        {field(k->ui()->stronaSprzedawcy, "nip_sprzedawcy"), u"NIP:"},
        {field(k->ui()->stronaSprzedawcy, "konto"), u"Numer konta:"},
        {k->ui()->zapiszSprzedawce, u"Zapisz dane sprzedawcy"},
        {k->klienci()->ui()->szukaj, u"Szukaj:"},
        {k->klienci()->ui()->tabela, u"Pozycje listy"},
        {field(k->klienci(), "pole1"), u"Nabywca:"},
        {field(k->klienci(), "pole5"), u"NIP:"},
        {field(k->uslugi(), "pole1"), u"Nazwa usługi:"},
        {field(k->uslugi(), "pole5"), u"Cena brutto:"},
        {k->uslugi()->ui()->usun, u"Usuń"},
        {k->ui()->zmienCzcionke, u"Zmień czcionkę…"},
    };
    for (const auto &[widget, expected] : names) {
        // field() gives null for a name that is not there, so this must come before the widget is
        // asked for its accessible name.
        ASSERT_TRUE(widget) << QString::fromUtf16(expected).toStdString();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), QString::fromUtf16(expected))
            << widget->objectName().toStdString();
    }
    EXPECT_EQ(k->klienci()->ui()->dodaj->toolTip(), u"Dopisanie wpisanej pozycji do listy (Ins)"_s);
    EXPECT_EQ(k->klienci()->ui()->usun->toolTip(), u"Usunięcie wybranej pozycji z listy (Del)"_s);
    EXPECT_EQ(k->ui()->zapiszSprzedawce->toolTip(), u"Zapisanie zmienionych danych sprzedawcy (Ctrl+S)"_s);
    // A list to choose from is named by what it shows; its label is told as
    // the label of it.
    const auto labels = QAccessible::queryAccessibleInterface(k->klienci()->ui()->plik)->relations(QAccessible::Label);
    // Exactly one label is required before labels[0] is read.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), u"Lista:"_s);
}

// Each key with its button available and not: it acts only on the page shown,
// and only when its button could be pressed.
TEST_F(KartotekaKeys, ListKeysActOnlyWhenTheirButtonCould)
{
    struct Case
    {
        const char *what;
        int page;
        // Prepares the clients' list whichever page is shown. For a key pressed on another page
        // there is thus something to add or save, only out of sight.
        std::function<void(Tlista_f *)> prepare;
        QKeySequence keys;
        QStringList afterwards;
    };
    const QStringList before{u"Jan Kowalski"_s, u"Ewa Nowak"_s};
    // The inner function runs after this one has returned, so it copies what it needs; `name`
    // points to a string literal and stays valid.
    const auto type = [](const char *name, const QString &text) {
        return [=](Tlista_f *l) { field(l, name)->setText(text); };
    };
    const auto chooseAndType = [](int row, const QString &text) {
        // The row comes first: choosing an entry fills the fields from it and would overwrite a
        // name typed earlier.
        return [=](Tlista_f *l) {
            l->ui()->tabela->selectRow(row);
            field(l, "pole1")->setText(text);
        };
    };
    const QKeySequence ins(Qt::Key_Insert), del(Qt::Key_Delete), save(u"Ctrl+S"_s);
    const Case cases[] = {
        {"Ins adds what was typed", 1, type("pole1", u"Adam Mały"_s), ins, before + QStringList{u"Adam Mały"_s}},
        {"Ins with nothing typed", 1, [](Tlista_f *) {}, ins, before},
        {"Ins on another page", 2, type("pole1", u"Adam Mały"_s), ins, before},
        {"Ctrl+S saves the chosen entry",
         1,
         chooseAndType(1, u"Ewa Nowakowska"_s),
         save,
         {u"Jan Kowalski"_s, u"Ewa Nowakowska"_s}},
        {"Ctrl+S with none chosen", 1, type("pole1", u"Adam Mały"_s), save, before},
        {"Ctrl+S on another page", 0, chooseAndType(1, u"Ewa Nowakowska"_s), save, before},
        {"Del removes the chosen entry", 1, [](Tlista_f *l) { l->ui()->tabela->selectRow(0); }, del, {u"Ewa Nowak"_s}},
        {"Del with none chosen", 1, [](Tlista_f *) {}, del, before},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh file and window, so what one case adds or removes does not reach
        // the next.
        start();
        showPage(c.page);
        c.prepare(k->klienci());
        // A yes is ready in every case, so a list left unchanged was not spared by a refusal.
        dialogs.answers = {true};
        QTest::keySequence(k.get(), c.keys);
        EXPECT_EQ(clientsOnDisk(), c.afterwards) << c.what;
        // Only a Del that removes something may ask. With the first row chosen, `keys` is del and
        // `afterwards` differs from `before`, so a message is expected; Ins, Ctrl+S and a Del with
        // nothing chosen must stay silent.
        EXPECT_EQ(dialogs.said.isEmpty(), c.keys != del || c.afterwards == before)
            << c.what << ": " << dialogs.said.join(u" | ").toStdString();
        // The dialogs outlive the window of a case, so the messages are emptied by hand.
        dialogs.said.clear();
    }
}

TEST_F(KartotekaKeys, SellerSavedWithCtrlSOnlyWhenItCanBe)
{
    showPage(0);
    QLineEdit *nip = field(k->ui()->stronaSprzedawcy, "nip_sprzedawcy");
    nip->setText(QString(51, u'1'));
    QTest::keySequence(k.get(), QKeySequence(u"Ctrl+S"_s));
    TFirma f{};
    readRecordFile(path(u"Admini/firma.dat"_s), f);
    EXPECT_TRUE(f.nip_sprzedawcy.isEmpty()) << "does not fit: the button and its keys are off";
    // The same field in the same window: once the text fits, the key works again.
    nip->setText(u"676-101-22-33"_s);
    QTest::keySequence(k.get(), QKeySequence(u"Ctrl+S"_s));
    readRecordFile(path(u"Admini/firma.dat"_s), f);
    EXPECT_EQ(f.nip_sprzedawcy.text(), u"676-101-22-33"_s);
}

// Arrows choose, Enter goes to the entry's fields, Esc back to the list;
// Ctrl+F searches on the page shown; Ctrl+Tab goes to the next page.
TEST_F(KartotekaKeys, ListWorkedWithArrowsEnterAndEsc)
{
    showPage(1);
    Tlista_f *l = k->klienci();
    l->ui()->tabela->setFocus();
    QTest::keyClick(l->ui()->tabela, Qt::Key_Down);
    // No row is chosen at first, so the first Down goes to Jan Kowalski and the second to Ewa
    // Nowak.
    QTest::keyClick(l->ui()->tabela, Qt::Key_Down);
    EXPECT_EQ(field(l, "pole1")->text(), u"Ewa Nowak"_s);
    QTest::keyClick(l->ui()->tabela, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), field(l, "pole1"));
    QTest::keyClick(field(l, "pole1"), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), l->ui()->tabela);
    EXPECT_EQ(field(l, "pole1")->text(), u"Ewa Nowak"_s) << "Esc keeps the entry";

    QTest::keySequence(k.get(), QKeySequence::Find);
    EXPECT_EQ(QApplication::focusWidget(), l->ui()->szukaj);
    QTest::keyClicks(l->ui()->szukaj, u"kow"_s);
    // "kow" is found in Kowalski whatever the case of the letters, and not in Nowak, so one of the
    // two clients remains.
    EXPECT_EQ(l->ui()->ile->text(), u"1 klient"_s);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(k->ui()->zakladki->currentIndex(), 2);
    // Both list pages have a search box; the one on the page now shown must answer.
    QTest::keySequence(k.get(), QKeySequence::Find);
    EXPECT_EQ(QApplication::focusWidget(), k->uslugi()->ui()->szukaj);
}

TEST_F(KartotekaKeys, TabFollowsEachPageAsItIsRead)
{
    showPage(0);
    EXPECT_EQ(tabOrder(8),
              (QStringList{u"sprzedawca1"_s, u"sprzedawca2"_s, u"sprzedawca3"_s, u"nip_sprzedawcy"_s, u"bank"_s,
                           u"konto"_s, u"zapiszSprzedawce"_s, u"qt_tabwidget_tabbar"_s}));
    showPage(1);
    // Tab passes over a disabled button. A chosen row makes `usun` available, which is why it
    // stands in the expected order.
    k->klienci()->ui()->tabela->selectRow(0);
    EXPECT_EQ(tabOrder(16),
              (QStringList{u"plik"_s, u"nowaLista"_s, u"dopisz"_s, u"importuj"_s, u"eksportuj"_s, u"szukaj"_s, u"tabela"_s,
                           u"pole1"_s, u"pole2"_s, u"pole3"_s, u"pole4"_s, u"pole5"_s, u"dodaj"_s, u"usun"_s,
                           u"wyczysc"_s, u"qt_tabwidget_tabbar"_s}));
    // Backwards from the tab bar, where the sixteen steps above ended.
    EXPECT_EQ(tabOrder(2, true), (QStringList{u"wyczysc"_s, u"usun"_s}));
    showPage(3);
    EXPECT_EQ(tabOrder(12), (QStringList{u"domyslna"_s, u"tabela"_s, u"dodaj"_s, u"usun"_s, u"urzad"_s, u"imie"_s,
                                         u"nazwisko"_s, u"dataUrodzenia"_s, u"nazwa"_s, u"email"_s, u"zapisz"_s,
                                         u"qt_tabwidget_tabbar"_s}));
    showPage(4);
    EXPECT_EQ(tabOrder(2), (QStringList{u"zmienCzcionke"_s, u"qt_tabwidget_tabbar"_s}));
}
