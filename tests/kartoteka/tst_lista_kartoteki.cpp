// The Kartoteka's lists without a window: what may be stored as typed, the
// forms of a price, the changes and the import of a CSV file.

#include "data/edycja_listy.h"
#include "data/listy.h"
#include "data/one_record_file.h"
#include "kartoteka/core/lista_kartoteki.h"
#include "kartoteka/core/rodzaj_listy.h"
#include "tests/scripted_questions.h"
#include "tests/test_support.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A lists folder with two clients in klienci.kli and one service.
class ListaKartotekiTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        auto klienci = nowaListaKlientow();
        klienci->odbiorca1[0].setText(u"Jan Kowalski"_s);
        klienci->odbiorca1[1].setText(u"Ewa Nowak"_s);
        writeRecordFile(path(u"klienci.kli"_s), *klienci);
        auto uslugi = nowaListaUslug();
        uslugi->nazwa[0].setText(u"Strzyżenie"_s);
        // Laid with a dot, as the file keeps it; the test of the two forms of a price starts from
        // this value.
        uslugi->brutto[0].setText(u"1250.5"_s);
        writeRecordFile(path(u"uslugi.usl"_s), *uslugi);
    }

    // The six fields of a service as typed: code (not edited), name, PKWiU,
    // unit, field 5 (not edited), price.
    static QStringList usluga(const QString &nazwa, const QString &cena)
    {
        return {QString(), nazwa, QString(), u"szt."_s, QString(), cena};
    }

    // Comes before the two lists because both are built with it. They are built before SetUp
    // writes the files, so a test that needs entries calls wczytaj() itself.
    ScriptedQuestions questions;
    ListaKartoteki klienci{rodzajKlientow(), questions, root()};
    ListaKartoteki uslugi{rodzajUslug(), questions, root()};
};

} // namespace

TEST_F(ListaKartotekiTest, ListsOfTheKindWithTheDefaultListLast)
{
    // Empty files are enough here: the kind is told by the name. The extension counts in capitals
    // too, and klienci.dat goes last although the alphabet would put it before klienci.kli.
    putFile(path(u"klienci.dat"_s), QByteArray());
    putFile(path(u"a.KLI"_s), QByteArray());
    EXPECT_EQ(klienci.pliki(), (QStringList{u"a.KLI"_s, u"klienci.kli"_s, u"klienci.dat"_s}));
    EXPECT_EQ(uslugi.pliki(), QStringList{u"uslugi.usl"_s});
}

TEST_F(ListaKartotekiTest, WhatMayBeStoredAsTyped)
{
    // Without a list read nothing may be added, as the last check of this test shows.
    uslugi.wczytaj(u"uslugi.usl"_s);
    // Remarks and the right to add are separate results: six blank fields bring no remark and
    // still cannot be added. The price is worked out apart from the other fields, so a name that
    // is too long leaves it shown. In "1 250,5" the space is dropped, the comma becomes a dot and
    // two decimals are written: 1250.50.
    const struct
    {
        QStringList wpisane;
        QString uwagi;
        QString cenaNaRachunku;
        bool moznaDodac;
    } przypadki[] = {
        {usluga(u"Mycie"_s, u"12,50"_s), QString(), u"na rachunku: 12.50 PLN"_s, true},
        {usluga(u"Mycie"_s, u"1 250,5"_s), QString(), u"na rachunku: 1250.50 PLN"_s, true},
        {usluga(u"Mycie"_s, QString()), QString(), QString(), true},
        {usluga(u"Mycie"_s, u"abc"_s), u"Cena brutto: To nie jest liczba."_s, QString(), false},
        {usluga(QString(101, u'x'), u"1"_s), u"Nazwa usługi: Tekst się nie mieści: ma 101 znaków, a mieści 100."_s,
         u"na rachunku: 1.00 PLN"_s, false},
        {usluga(u"Mycie"_s + QChar(0) + u"i golenie"_s, u"1"_s),
         u"Nazwa usługi: zawiera znak sterujący (bajt zerowy); pole mieści jeden wiersz tekstu"_s,
         u"na rachunku: 1.00 PLN"_s, false},
        {QStringList(6, u" "_s), QString(), QString(), false},
    };
    for (const auto &p : przypadki) {
        const ListaKartoteki::Sprawdzenie s = uslugi.sprawdz(p.wpisane);
        EXPECT_EQ(s.uwagi.join(u'\n'), p.uwagi) << p.wpisane.join(u'|').toStdString();
        EXPECT_EQ(s.cenaNaRachunku, p.cenaNaRachunku) << p.wpisane.join(u'|').toStdString();
        EXPECT_EQ(s.moznaDodac, p.moznaDodac) << p.wpisane.join(u'|').toStdString();
        // wybierz() was not called, so there is no entry to save over or to remove, however good
        // the typed fields are.
        EXPECT_FALSE(s.moznaZapisac) << "nothing shown to save over";
        EXPECT_FALSE(s.moznaUsunac);
    }
    // A fresh object on the same folder, given a row that fits; only the call of wczytaj() is
    // missing.
    EXPECT_FALSE(ListaKartoteki(rodzajUslug(), questions, root()).sprawdz(usluga(u"Mycie"_s, u"1"_s)).moznaDodac)
        << "no list chosen";
}

// A price is stored as the suite's modules read a number and shown as
// people write one; the same price in either form is no change.
TEST_F(ListaKartotekiTest, APriceInBothForms)
{
    uslugi.wczytaj(u"uslugi.usl"_s);
    uslugi.wybierz(0);
    // The file holds 1250.5; the field for editing shows it with a comma.
    EXPECT_EQ(uslugi.doEdycji().value(5), u"1250,5"_s);
    EXPECT_EQ(uslugi.naLiscie(uslugi.wpisy().front()).value(5), u"1250,5"_s) << "the list shows it alike";
    // The fields say 1250,5 and the file 1250.5. Compared as plain text they would differ, and
    // every entry with a price would look changed as soon as it was chosen.
    EXPECT_FALSE(uslugi.niezapisane(uslugi.doEdycji()));
    EXPECT_FALSE(uslugi.sprawdz(uslugi.doEdycji()).moznaZapisac);

    QStringList wpisane = uslugi.doEdycji();
    // A new value in the form people write, with a space between thousands; it must reach the file
    // as 1300.00.
    wpisane[5] = u"1 300,00"_s;
    EXPECT_TRUE(uslugi.niezapisane(wpisane));
    ASSERT_TRUE(uslugi.sprawdz(wpisane).moznaZapisac);
    uslugi.zapisz(wpisane);
    // Read from the file and not from `uslugi`, so the stored form is seen. The code 01 is there
    // although SetUp gave none.
    const std::vector<WpisListy> naDysku = wpisyListy<Uslugi>(*CzytajListeUslug(path(u"uslugi.usl"_s)));
    EXPECT_EQ(naDysku.front().pola,
              (QStringList{u"01"_s, u"Strzyżenie"_s, QString(), QString(), QString(), u"1300.00"_s}));
}

TEST_F(ListaKartotekiTest, AddDeleteAndANewList)
{
    klienci.wczytaj(u"klienci.kli"_s);
    // The returned slot is what wybierz() takes below. The list is read again in between, so the
    // slot must hold for the file as well.
    const int slot = klienci.dodaj({QString(), u"Adam Mały"_s, QString(), QString(), QString(), u"1"_s});
    klienci.wczytaj(u"klienci.kli"_s);
    EXPECT_EQ(klienci.wpisy().size(), 3u);
    klienci.wybierz(slot);
    // pokazany() is tested before it is used, since it can be without an entry.
    ASSERT_TRUE(klienci.pokazany());
    EXPECT_EQ(klienci.pokazany()->pola.value(1), u"Adam Mały"_s);

    // Used in order: the first usun() is refused and must leave three entries, the second is
    // agreed to and leaves two. The question is the same both times.
    questions.answers = {false, true};
    EXPECT_FALSE(klienci.usun());
    EXPECT_EQ(wpisyListy<Klienci>(*CzytajListeKlientow(path(u"klienci.kli"_s))).size(), 3u) << "answered No";
    EXPECT_TRUE(klienci.usun());
    EXPECT_EQ(wpisyListy<Klienci>(*CzytajListeKlientow(path(u"klienci.kli"_s))).size(), 2u);
    EXPECT_EQ(questions.said, (QStringList(2, u"Pytanie: Usunąć z listy „Adam Mały”?"_s)));

    // Emptied so that the comparison below sees only what nowaLista() says. Of its three calls the
    // first and the third give a message; the plain one, inside the lists folder, is silent.
    questions.said.clear();
    // A wrong extension is told and no file is made under that name.
    EXPECT_FALSE(klienci.nowaLista(path(u"stali.usl"_s)));
    EXPECT_FALSE(QFile::exists(path(u"stali.usl"_s)));
    EXPECT_TRUE(klienci.nowaLista(path(u"stali.kli"_s)));
    EXPECT_TRUE(QFile::exists(path(u"stali.kli"_s)));
    QDir().mkpath(path(u"gdzie_indziej"_s));
    // A place outside the lists folder is allowed: the list is made and the message follows.
    EXPECT_TRUE(klienci.nowaLista(path(u"gdzie_indziej/inni.kli"_s)));
    EXPECT_EQ(questions.said,
              (QStringList{u"Informacja: Lista musi mieć rozszerzenie .kli."_s,
                           u"Informacja: Lista została zapisana poza folderem list; moduł rachunków "
                           u"otworzy ją, wskazując ten plik."_s}));
    EXPECT_THROW(klienci.nowaLista(path(u"stali.kli"_s)), Notice) << "an existing list is never made anew";
}

// The rows of a CSV file that do not fit are shown before anything is
// written; cut on request and confirmed, the list is replaced.
TEST_F(ListaKartotekiTest, ImportShowsWhatDoesNotFitFirst)
{
    klienci.wczytaj(u"klienci.kli"_s);
    // The heading is row 1, so the name of 85 characters stands in row 3, the number the question
    // must give. This heading uses the names of the fields, while the export below writes the
    // captions.
    putFile(path(u"nowi.csv"_s), ("odbiorca1;nip_odbiorcy\r\nAnna Lis;1\r\n" + QByteArray(85, 'x') + ";2\r\n"));
    // Whole bytes are kept, so that any write at all would show, even one that leaves the entries
    // alike.
    const QByteArray przed = fileBytes(path(u"klienci.kli"_s));

    // No answer is laid out, and the import must then end as refused after its first question.
    EXPECT_FALSE(klienci.importuj(path(u"nowi.csv"_s)));
    ASSERT_EQ(questions.said.size(), 1);
    EXPECT_TRUE(questions.said[0].startsWith(u"Pytanie: Nie wszystko z pliku mieści się w liście:\nWiersz 3: pole "
                                             u"odbiorca1 ma 85 znaków, a mieści 80.\n"_s))
        << questions.said[0].toStdString();
    EXPECT_EQ(fileBytes(path(u"klienci.kli"_s)), przed) << "nothing written";

    questions.said.clear();
    // Two questions in order: yes to cutting the text, no to replacing the list. Agreeing to the
    // cut alone must not write anything.
    questions.answers = {true, false};
    EXPECT_FALSE(klienci.importuj(path(u"nowi.csv"_s)));
    EXPECT_EQ(
        questions.said.value(1),
        u"Pytanie: Zastąpić listę klienci.kli (2 klientów) listą z pliku (2 klientów, odczytanego w kodowaniu UTF-8)?"_s);
    EXPECT_EQ(fileBytes(path(u"klienci.kli"_s)), przed) << "replacing refused";

    questions.said.clear();
    questions.answers = {true, true};
    EXPECT_TRUE(klienci.importuj(path(u"nowi.csv"_s)));
    EXPECT_TRUE(questions.said.last().startsWith(u"Informacja: Zapisano; przycięto:\nWiersz 3: pole odbiorca1"_s));
    klienci.wczytaj(u"klienci.kli"_s);
    ASSERT_EQ(klienci.wpisy().size(), 2u);
    // 85 characters cut to the 80 that the field holds.
    EXPECT_EQ(klienci.wpisy()[1].pola[1], QString(80, u'x'));

    klienci.eksportuj(path(u"eksport.csv"_s));
    // The file begins with the UTF-8 byte order mark. Each row has six columns and empty fields
    // keep their semicolons, so the NIP stays in the last column.
    EXPECT_EQ(fileBytes(path(u"eksport.csv"_s)),
              "\xEF\xBB\xBF"
              "Kod;Nabywca;Adres;Miejscowość;Wiersz 4;NIP\r\n01;Anna Lis;;;;1\r\n02;"
                  + QByteArray(80, 'x') + ";;;;2\r\n");
    EXPECT_EQ(questions.said.last(), u"Informacja: Zapisano 2 klientów w pliku "_s + path(u"eksport.csv"_s) + u'.');
}

// Entries added from a CSV file: a code the list already has is named and
// replaces its entry only when the person agrees; an entry with a new code
// takes a free slot with that code, one without a code a free slot with its
// own; a list changed elsewhere since it was shown is not touched.
TEST_F(ListaKartotekiTest, AddingFromCsvNamesCodesTheListHasAndReplacesThemOnlyWhenAsked)
{
    klienci.wczytaj(u"klienci.kli"_s);
    // One row for each way an entry can go: 02 is already on the list, K7 is a new code, and the
    // last row has no code.
    putFile(path(u"dopisz.csv"_s), "Kod;Nabywca\r\n02;Ewa Nowak-Lis\r\nK7;Piotr Wiśniewski\r\n;Adam Mały\r\n");
    const QByteArray przed = fileBytes(path(u"klienci.kli"_s));

    EXPECT_FALSE(klienci.dopisz(path(u"dopisz.csv"_s)));
    EXPECT_EQ(questions.said, QStringList{u"Pytanie: Na liście klienci.kli są już pozycje o kodach z pliku:\n"
                                          u"kod „02”: Ewa Nowak-Lis (na liście: Ewa Nowak)\n\n"
                                          u"Zastąpić je pozycjami z pliku i dopisać pozostałe? "
                                          u"(Nie – nic nie zostanie zapisane.)"_s});
    EXPECT_EQ(fileBytes(path(u"klienci.kli"_s)), przed) << "nothing written";

    questions.said.clear();
    // One yes covers both the replacing and the adding; no second question is expected.
    questions.answers = {true};
    EXPECT_TRUE(klienci.dopisz(path(u"dopisz.csv"_s)));
    EXPECT_EQ(questions.said.last(), u"Informacja: Dopisano 2 klientów, zastąpiono 1 klienta."_s);
    klienci.wczytaj(u"klienci.kli"_s);
    QStringList naLiscie;
    for (const WpisListy &w : klienci.wpisy())
        naLiscie << w.pola[0] + u' ' + w.pola[1];
    // Code 02 keeps its place with the new name. K7 takes the third slot and keeps its own code,
    // so Adam Mały gets the fourth slot and its code, 04.
    EXPECT_EQ(naLiscie, (QStringList{u"01 Jan Kowalski"_s, u"02 Ewa Nowak-Lis"_s, u"K7 Piotr Wiśniewski"_s,
                                     u"04 Adam Mały"_s}));

    // No code in common: asked once, added.
    putFile(path(u"jeden.csv"_s), "Nabywca;NIP\r\nZofia Król;123-456-32-18\r\n");
    questions.said.clear();
    questions.answers = {true};
    EXPECT_TRUE(klienci.dopisz(path(u"jeden.csv"_s)));
    EXPECT_EQ(questions.said.first(), u"Pytanie: Dopisać do listy klienci.kli (4 klientów) pozycje z pliku "
                                      u"(1 klienta, odczytanego w kodowaniu UTF-8)?"_s);
    EXPECT_EQ(wpisyListy<Klienci>(*CzytajListeKlientow(path(u"klienci.kli"_s))).size(), 5u);

    // Another workstation adds an entry after the list was shown.
    dodajWpis<Klienci>(path(u"klienci.kli"_s), {QString(), u"Klient z innego stanowiska"_s});
    // Taken after the outside change, so the last check proves that the other workstation's entry
    // is still there.
    const QByteArray zmieniona = fileBytes(path(u"klienci.kli"_s));
    // A yes is ready, so the import is stopped by the changed file and not by a refusal.
    questions.answers = {true};
    EXPECT_THROW(klienci.dopisz(path(u"jeden.csv"_s)), Notice);
    EXPECT_EQ(fileBytes(path(u"klienci.kli"_s)), zmieniona);
}
