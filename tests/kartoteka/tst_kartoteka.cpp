/*
 * Drives the kartoteka window as a person would, by filling its fields and calling its click
 * slots, then checks what the window shows against what the files hold. The tests start from the
 * data folder made in SetUp and read the files back through the data layer, not through the
 * window's own copy. Questions, file choices and the font choice are answered by scripted dialogs,
 * which also record what was said. Another workstation is played either by a second window on the
 * same folder or by a direct write to the file between opening a window and saving from it.
 */
#include "data/nowy_katalog_danych.h"
#include "data/edycja_listy.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "kartoteka/kartoteka.h"
#include "kartoteka/lista.h"
#include "kartoteka/stawki.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"

#include "ui_kartoteka.h"
#include "ui_lista.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A data folder as "zaloz" makes it, with a list of two clients.
class KartotekaTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // The folder comes first, because the client list below is written into it.
        zalozKatalogDanych(root(), {}, QDate(2026, 12, 15));
        auto lista = nowaListaKlientow();
        lista->odbiorca1[0].setText(u"Jan Kowalski"_s);
        lista->odbiorca2[0].setText(u"ul. Polna 1"_s);
        lista->odbiorca1[1].setText(u"Ewa Nowak"_s);
        writeRecordFile(path(u"Uslugi/klienci.kli"_s), *lista);
    }

    // Each call opens a separate window on the same folder, so two of them meet only in the files
    // and in the shared dialogs. The windows are locals of the test bodies and are gone before the
    // fixture's dialogs.
    std::unique_ptr<Tkartoteka_f> stanowisko() { return std::make_unique<Tkartoteka_f>(dialogs, root()); }
    static QLineEdit *pole(QWidget *w, const char *name)
    {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // Gives the names as the window holds them in memory, which may lag behind the file;
    // klienciNaDysku reads the file anew at each call. Entry 1 of `pola` is the name.
    static QStringList nazwy(const Tlista_f *l)
    {
        QStringList n;
        for (const WpisListy &w : l->lista().wpisy())
            n << w.pola[1];
        return n;
    }
    std::vector<WpisListy> klienciNaDysku() const
    {
        return wpisyListy<Klienci>(*CzytajListeKlientow(path(u"Uslugi/klienci.kli"_s)));
    }

    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(KartotekaTest, SellerDataSavedFieldByFieldOntoTheFileAsItIsNow)
{
    auto k = stanowisko();
    EXPECT_TRUE(QFile::exists(u":/obrazy/kartoteka.svg"_s)) << "the window's icon";
    EXPECT_EQ(k->katalogDanych(), root());
    pole(k.get(), "sprzedawca1")->setText(u"Zakład Fryzjerski „Lok”"_s);
    pole(k.get(), "konto")->setText(u"12 3456"_s);
    // Another workstation sets the bank meanwhile.
    changeRecordFile<TFirma>(path(u"Admini/firma.dat"_s), [](TFirma &f) { f.bank.setText(u"Bank Spółdzielczy"_s); });
    // The form still holds the bank as it was read at opening. Writing the whole form back would
    // undo the other workstation's change, so only the fields typed here may reach the file.
    k->zapiszSprzedawceClick();
    TFirma f{};
    readRecordFile(path(u"Admini/firma.dat"_s), f);
    EXPECT_EQ(f.sprzedawca1.text(), u"Zakład Fryzjerski „Lok”"_s);
    EXPECT_EQ(f.konto.text(), u"12 3456"_s);
    EXPECT_EQ(f.bank.text(), u"Bank Spółdzielczy"_s) << "a field not changed here stays";
    EXPECT_EQ(pole(k.get(), "bank")->text(), u"Bank Spółdzielczy"_s) << "the form shows the file after saving";
    EXPECT_TRUE(dialogs.said.isEmpty()) << dialogs.said.join(u" | ").toStdString();

    // A text that does not fit is shown while typing, and cannot be saved.
    const QByteArray przed = fileBytes(path(u"Admini/firma.dat"_s));
    // One character more than the 50 that fit.
    pole(k.get(), "nip_sprzedawcy")->setText(QString(51, u'1'));
    EXPECT_FALSE(k->ui()->zapiszSprzedawce->isEnabled());
    EXPECT_FALSE(pole(k.get(), "nip_sprzedawcy")->styleSheet().isEmpty());
    EXPECT_EQ(k->ui()->uwagiSprzedawcy->text(), u"NIP: Tekst się nie mieści: ma 51 znaków, a mieści 50."_s);
    // Calling the slot goes round the disabled button, so the slot itself has to refuse. The
    // comparison of bytes at the end shows that it wrote nothing.
    k->zapiszSprzedawceClick();
    pole(k.get(), "nip_sprzedawcy")->setText(u"676-101-22-33"_s);
    EXPECT_TRUE(k->ui()->zapiszSprzedawce->isEnabled());
    EXPECT_TRUE(k->ui()->uwagiSprzedawcy->text().isEmpty());
    EXPECT_EQ(fileBytes(path(u"Admini/firma.dat"_s)), przed);
}

// Two people adding clients at the same time both keep their client; a
// change of a client changed elsewhere is refused, the list read again and
// what was typed kept.
TEST_F(KartotekaTest, TwoWorkstationsOnOneList)
{
    // Both windows are opened before either adds a client, so each starts from the same list of
    // two.
    auto a = stanowisko();
    auto b = stanowisko();
    Tlista_f *la = a->klienci();
    Tlista_f *lb = b->klienci();
    pole(la, "pole1")->setText(u"Adam Mały"_s);
    la->dodajClick();
    pole(lb, "pole1")->setText(u"Beata Duża"_s);
    pole(lb, "pole5")->setText(u"123-456-32-18"_s);
    // This window has not yet seen Adam Mały. Its add must go onto the list as the file holds it
    // now, which is why four names are expected and not three.
    lb->dodajClick();
    EXPECT_EQ(nazwy(lb), (QStringList{u"Jan Kowalski"_s, u"Ewa Nowak"_s, u"Adam Mały"_s, u"Beata Duża"_s}));
    EXPECT_EQ(klienciNaDysku().size(), 4u);

    la->wybierz(0);
    // Both windows now hold the first client with the address "ul. Polna 1". Once the second saves
    // "ul. Leśna 5", the first window's picture of the client is out of date and its save must be
    // refused.
    lb->wybierz(0);
    pole(lb, "pole2")->setText(u"ul. Leśna 5"_s);
    lb->zapiszClick();
    // Taken after the second window's save, so equal bytes later mean that the refused save left
    // the file alone.
    const QByteArray przed = fileBytes(path(u"Uslugi/klienci.kli"_s));
    pole(la, "pole2")->setText(u"ul. Łąkowa 7"_s);
    la->zapiszClick();
    EXPECT_EQ(dialogs.said.last(),
              u"Informacja: Ta pozycja została w międzyczasie zmieniona na innym stanowisku. Nic nie zapisano – lista "
              u"została wczytana ponownie."_s);
    EXPECT_TRUE(fileBytes(path(u"Uslugi/klienci.kli"_s)) == przed);
    // This window knew three clients after its own add; the fourth, Beata Duża, can only come from
    // reading the file again.
    EXPECT_EQ(nazwy(la).size(), 4) << "read again";
    EXPECT_EQ(pole(la, "pole2")->text(), u"ul. Łąkowa 7"_s) << "what was typed stays to try again";
    la->zapiszClick();
    EXPECT_EQ(klienciNaDysku()[0].pola[2], u"ul. Łąkowa 7"_s) << "saved once the list was read again";

    // One answer is used up for each question, in order: the first delete is declined, the second
    // confirmed.
    dialogs.answers = {false, true};
    la->wybierz(1);
    la->usunClick();
    EXPECT_EQ(klienciNaDysku().size(), 4u) << "answered No";
    la->usunClick();
    EXPECT_EQ(dialogs.said.last(), u"Pytanie: Usunąć z listy „Ewa Nowak”?"_s);
    EXPECT_EQ(klienciNaDysku().size(), 3u);
}

TEST_F(KartotekaTest, SearchAndAPriceThatIsNoNumber)
{
    auto k = stanowisko();
    // Only "ul. Polna 1" matches, so the search looks in the address as well as the name and
    // ignores case.
    k->klienci()->ui()->szukaj->setText(u"polna"_s);
    EXPECT_EQ(k->klienci()->ui()->tabela->model()->rowCount(), 1);
    EXPECT_EQ(k->klienci()->ui()->ile->text(), u"1 klient"_s);

    Tlista_f *u = k->uslugi();
    pole(u, "pole1")->setText(u"Strzyżenie"_s);
    pole(u, "pole5")->setText(u"abc"_s);
    EXPECT_FALSE(u->ui()->dodaj->isEnabled());
    EXPECT_EQ(u->ui()->uwagi->text(), u"Cena brutto: To nie jest liczba."_s);
    // The one price takes three forms: typed "1 250,5", announced for the bill as 1250.50 and
    // stored as "1250.5". Selecting the row later shows it as "1250,5".
    pole(u, "pole5")->setText(u"1 250,5"_s);
    EXPECT_TRUE(u->ui()->dodaj->isEnabled());
    EXPECT_EQ(u->findChild<QLabel *>(u"odczytanaCena"_s)->text(), u"na rachunku: 1250.50 PLN"_s);
    u->dodajClick();
    // Stored as the suite's other modules read a number, shown as typed.
    EXPECT_EQ(wpisyListy<Uslugi>(*CzytajListeUslug(path(u"Uslugi/uslugi.usl"_s))).front().pola[5], u"1250.5"_s);
    u->ui()->tabela->selectRow(0);
    EXPECT_EQ(pole(u, "pole5")->text(), u"1250,5"_s);
    EXPECT_FALSE(u->ui()->zapisz->isEnabled()) << "the same price in either form is no change";

    pole(u, "pole1")->setText(QStringLiteral("Strzyżenie") + QChar(0) + u"i golenie"_s);
    // The name differs from the stored one, so the button is off because of the zero character and
    // not for want of a change.
    EXPECT_FALSE(u->ui()->zapisz->isEnabled());
    EXPECT_EQ(u->ui()->uwagi->text(),
              u"Nazwa usługi: zawiera znak sterujący (bajt zerowy); pole mieści jeden wiersz tekstu"_s);
}

// Import and export go through the file dialogs and show the list as the
// file then holds it (the flow itself: tst_lista_kartoteki).
TEST_F(KartotekaTest, ImportAndExportThroughTheFileDialogs)
{
    auto k = stanowisko();
    Tlista_f *l = k->klienci();
    putFile(path(u"nowi.csv"_s), "odbiorca1;nip_odbiorcy\r\nAnna Lis;1\r\n");
    dialogs.files = {path(u"nowi.csv"_s)};
    dialogs.answers = {true};
    l->importujClick();
    // Other messages may be recorded too, so only the questions are compared.
    EXPECT_EQ(dialogs.said.filter(u"Pytanie"_s),
              QStringList{u"Pytanie: Zastąpić listę klienci.kli (2 klientów) listą z "
                          u"pliku (1 klienta, odczytanego w kodowaniu UTF-8)?"_s});
    EXPECT_EQ(nazwy(l), QStringList{u"Anna Lis"_s});
    EXPECT_EQ(l->ui()->ile->text(), u"1 klient"_s);

    // The name column is headed "Nabywca" here and "odbiorca1" in the file before; both headings
    // must be understood.
    putFile(path(u"dopisz.csv"_s), "Nabywca\r\nPiotr Wiśniewski\r\n");
    dialogs.files = {path(u"dopisz.csv"_s)};
    dialogs.answers = {true};
    l->dopiszClick();
    EXPECT_EQ(nazwy(l), (QStringList{u"Anna Lis"_s, u"Piotr Wiśniewski"_s}));

    dialogs.files = {path(u"eksport.csv"_s)};
    l->eksportujClick();
    // Only the end of the file is compared, which leaves the heading row out. The rows carry a
    // two-digit number first and the NIP last.
    EXPECT_TRUE(fileBytes(path(u"eksport.csv"_s)).endsWith("01;Anna Lis;;;;1\r\n02;Piotr Wiśniewski;;;;\r\n"));
}

// Every column of a list is in sight, as wide as its texts; a name longer
// than its room is cut with its whole text as a tip; the search's hint names
// what a list of its kind holds.
TEST_F(KartotekaTest, ListColumnsFitTheirTextsAndTheSearchSaysWhatItLooksIn)
{
    auto k = stanowisko();
    Tlista_f *l = k->klienci();
    const QString dluga = u"Spółdzielnia Mieszkaniowa Pod Zielonym Wzgórzem imienia Stanisława Żółkiewskiego"_s;
    // Written straight to the file behind the window's back, so the window shows it only after
    // wczytaj below. It follows the two clients from SetUp, hence row 2 in the checks.
    ASSERT_GE(dodajWpis<Klienci>(path(u"Uslugi/klienci.kli"_s),
                                 {QString(), dluga, u"ul. Grzegorza Przemyka 123/456"_s, u"00-950 Warszawa"_s,
                                  QString(), u"123-456-32-18"_s}),
              0);
    k->resize(900, 700);
    k->ui()->zakladki->setCurrentIndex(1);
    k->show();
    l->wczytaj();
    // Lets the pending layout work finish, so that the widths measured below are the ones on
    // screen.
    QCoreApplication::processEvents();
    QTableView *tabela = l->ui()->tabela;
    QHeaderView *naglowek = tabela->horizontalHeader();
    // The column shown last is looked up by its visual position; its right edge must lie within
    // the viewport.
    const int ostatnia = naglowek->logicalIndex(naglowek->count() - 1);
    EXPECT_LE(naglowek->sectionViewportPosition(ostatnia) + naglowek->sectionSize(ostatnia),
              tabela->viewport()->width())
        << "the NIP in sight";
    const QFontMetrics fm(tabela->font());
    // Column 1 is left out because the long name may be cut, and column 4 because it is empty for
    // this client.
    for (int c : {2, 3, 5})
        EXPECT_GE(naglowek->sectionSize(c), fm.horizontalAdvance(tabela->model()->index(2, c).data().toString()))
            << c;
    EXPECT_EQ(tabela->model()->index(2, 1).data(Qt::ToolTipRole).toString(), dluga);
    EXPECT_EQ(l->ui()->szukaj->placeholderText(), u"fragment nazwy, adresu, NIP…"_s);
    EXPECT_EQ(k->uslugi()->ui()->szukaj->placeholderText(), u"fragment nazwy, PKWiU, jednostki, ceny…"_s);
}

TEST_F(KartotekaTest, PrintFontChosenAndShown)
{
    auto k = stanowisko();
    EXPECT_EQ(k->ui()->opisCzcionki->text(),
              u"Rachunki są drukowane czcionką Liberation Sans, 10 pt (tytuł 17 pt, najmniejsze teksty 8 pt)."_s);
    dialogs.fontChosen = true;
    dialogs.font = QFont(u"DejaVu Serif"_s, 12);
    dialogs.color = QColor(0, 0, 128);
    k->zmienCzcionkeClick();
    EXPECT_EQ(dialogs.presetFont.pointSize(), 10);
    TCzcionka c{};
    readRecordFile(path(u"FONT/font_kelvas.dat"_s), c);
    EXPECT_EQ(c.czcionka.text(), u"DejaVu Serif"_s);
    EXPECT_EQ(qint32(c.rozmiar), 12);
    // The colour is stored with blue in the highest of three bytes and red in the lowest: blue 128
    // is 0x80, which gives 0x800000.
    EXPECT_EQ(qint32(c.kolor), 0x800000);
    EXPECT_TRUE(k->ui()->opisCzcionki->text().contains(u"DejaVu Serif, 12 pt"_s));
    EXPECT_EQ(k->ui()->probka->font().pointSize(), 12);
}

TEST_F(KartotekaTest, ClosingWithUnsavedTypingAsks)
{
    auto k = stanowisko();
    k->show();
    EXPECT_TRUE(k->close());
    EXPECT_TRUE(dialogs.said.isEmpty());
    k->show();
    pole(k->klienci(), "pole1")->setText(u"Nowy"_s);
    // No answer was scripted, and a question without one counts as No, so the window stays open.
    EXPECT_FALSE(k->close()) << "answered No";
    EXPECT_EQ(dialogs.said, QStringList{u"Pytanie: Są niezapisane zmiany. Zamknąć bez ich zapisania?"_s});
}

// The rates page: what the person changed goes onto the file as it is now
// (a rate set elsewhere meanwhile stays); a taxpayer field of a wrong form is
// said and cannot be saved.
TEST_F(KartotekaTest, RatesAndTaxpayerSavedOntoTheFileAsItIsNow)
{
    auto k = stanowisko();
    Tstawki_f *s = k->stawki();
    ASSERT_NE(s, nullptr);
    const QString plik = path(u"Uslugi/stawki_ryczaltu.txt"_s);
    auto *domyslna = s->findChild<QComboBox *>(u"domyslna"_s);
    // The rate is chosen by the value stored with the entry, not by its visible text or place.
    domyslna->setCurrentIndex(domyslna->findData(u"8.5"_s));
    s->dodajClick();
    auto *tabela = s->findChild<QTableWidget *>(u"tabela"_s);
    tabela->item(0, 1)->setText(u"02"_s);
    auto *stawka = static_cast<QComboBox *>(tabela->cellWidget(0, 2));
    stawka->setCurrentIndex(stawka->findData(u"15"_s));
    pole(s, "imie")->setText(u"Anna"_s);
    pole(s, "nazwisko")->setText(u"Nowak"_s);
    pole(s, "urzad")->setText(u"147"_s);
    EXPECT_FALSE(s->findChild<QPushButton *>(u"zapisz"_s)->isEnabled());
    EXPECT_EQ(s->findChild<QLabel *>(u"uwagi"_s)->text(), u"Kod urzędu skarbowego to cztery cyfry."_s);
    s->zapiszClick();
    // The whole page is held back by the one wrong field: the rates chosen above are valid, yet no
    // file is made.
    EXPECT_FALSE(QFile::exists(plik));
    pole(s, "urzad")->setText(u"1471"_s);

    // Another workstation sets the rate of a PKWiU meanwhile.
    stawkiRyczaltu::zmien(plik, [](StawkiRyczaltu &t) { t.wgPkwiu.insert(u"96.02.11.0"_s, u"8.5"_s); });
    s->zapiszClick();
    const StawkiRyczaltu naDysku = stawkiRyczaltu::czytaj(plik);
    EXPECT_EQ(naDysku.domyslna, u"8.5"_s);
    EXPECT_EQ(naDysku.wgKodu, (QMap<QString, QString>{{u"02"_s, u"15"_s}}));
    EXPECT_EQ(naDysku.wgPkwiu, (QMap<QString, QString>{{u"96.02.11.0"_s, u"8.5"_s}})) << "a rate set elsewhere stays";
    EXPECT_EQ(naDysku.podatnik.urzad, u"1471"_s);
    EXPECT_EQ(naDysku.podatnik.nazwisko, u"Nowak"_s);
    // One row was added here and the other came from the file.
    EXPECT_EQ(tabela->rowCount(), 2) << "the page shows the file after saving";
    EXPECT_TRUE(dialogs.said.isEmpty()) << dialogs.said.join(u" | ").toStdString();

    // A row taken away goes from the file.
    tabela->setCurrentCell(0, 1);
    s->usunClick();
    s->zapiszClick();
    // Two rates less the removed one leave one. The sizes are added up so that the check does not
    // depend on which kind of rate stood in the first row.
    EXPECT_EQ(stawkiRyczaltu::czytaj(plik).wgKodu.size() + stawkiRyczaltu::czytaj(plik).wgPkwiu.size(), 1);
}
