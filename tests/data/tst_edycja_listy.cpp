/*
 * Edits client and service lists on disk through add, change, delete and import, and compares the
 * file's bytes before and after. A change or delete is given the entry as it was last shown; if
 * the file now holds something else, the edit is refused with a Notice and nothing is written. The
 * tests therefore read an entry first and pass it on, and they check that codes and bytes owned by
 * others survive each edit.
 */
#include "data/edycja_listy.h"
#include "tests/test_support.h"

#include <future>

using namespace Qt::Literals::StringLiterals;

namespace {

// A client list in use by the client base: its own data in every slot, a
// client in slot 2.
class EdycjaListyTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        auto lista = nowaListaKlientow();
        // The cast wraps at 256, and as 7 is odd the pattern repeats only every 256 bytes, so
        // cleared or slightly shifted data would show.
        for (int i = 0; i < TKlienci::slots * 347; ++i)
            lista->reszta[i] = static_cast<unsigned char>(i * 7);
        lista->odbiorca1[2].setText(u"Jan Kowalski"_s);
        lista->nip_odbiorcy[2].setText(u"123"_s);
        writeRecordFile(plik, *lista);
    }
    std::unique_ptr<TKlienci> czytaj() const { return CzytajListeKlientow(plik); }
    // Reads the file anew on each call, as a station does when it shows the entry.
    WpisListy pokazany(int slot) const { return wpisListy<Klienci>(*czytaj(), slot); }
    static QStringList klient(const QString &nazwa)
    {
        // Code 99 belongs to none of the slots used here, so a code wrongly taken from the input
        // would be noticed.
        return {u"99"_s, nazwa, u"ul. Długa 1"_s, QString(), QString(), u"7"_s};
    }

    const QString plik = path(u"klienci.dat"_s);
};

// Gives the text of the Notice the action throws, or an empty string if it throws nothing. Other
// exceptions pass through and fail the test.
QString noticeOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Notice &n) {
        return n.text();
    }
    return QString();
}

} // namespace

// Two workstations adding at the same moment each keep every client they
// added; codes and the client base's own bytes stay as they were.
TEST_F(EdycjaListyTest, ClientsAddedAtOnceByTwoStationsAreAllKept)
{
    const QByteArray przed = fileBytes(plik);
    const auto dodawaj = [&](const QString &stacja) {
        // stacja is copied because the parameter refers to a temporary that is gone while the
        // thread still runs; plik is shared and only read.
        return std::async(std::launch::async, [&, stacja] {
            for (int i = 0; i < 15; ++i)
                dodajWpis<Klienci>(plik, klient(stacja + QString::number(i)));
        });
    };
    auto a = dodawaj(u"A"_s);
    auto b = dodawaj(u"B"_s);
    // get() waits for the thread and rethrows what it threw, so the file is read only after both
    // stations have finished.
    a.get();
    b.get();

    const auto lista = czytaj();
    QStringList nazwy;
    for (const WpisListy &w : wpisyListy<Klienci>(*lista))
        nazwy << w.pola[1];
    // 2 stations with 15 clients each, plus the one from SetUp. If one station wrote back a list
    // read before the other's add, the count would be lower.
    EXPECT_EQ(nazwy.size(), 31);
    for (const char *stacja : {"A", "B"}) {
        for (int i = 0; i < 15; ++i)
            EXPECT_TRUE(nazwy.contains(QLatin1String(stacja) + QString::number(i))) << stacja << i;
    }
    EXPECT_EQ(pokazany(2).pola[1], u"Jan Kowalski"_s);
    EXPECT_EQ(pokazany(0).pola[0], u"01"_s) << "the code of the slot stays, not the one given";
    const QByteArray po = fileBytes(plik);
    // Codes lie before odbiorca1 and the client base's data starts at reszta; only the bytes
    // between the two may differ.
    EXPECT_EQ(po.mid(offsetof(TKlienci, reszta)), przed.mid(offsetof(TKlienci, reszta)));
    EXPECT_EQ(po.left(offsetof(TKlienci, odbiorca1)), przed.left(offsetof(TKlienci, odbiorca1)));
}

// An entry changed or removed elsewhere since it was shown is never
// overwritten; what does not fit is refused, never cut.
TEST_F(EdycjaListyTest, RefusedChangesLeaveTheFileAsItWas)
{
    // jan stays as first shown while the next change alters the street on file, which makes jan
    // stale. The bytes in przed are taken after that change.
    const WpisListy jan = pokazany(2);
    WpisListy zmienionyGdzieIndziej = jan;
    zmienionyGdzieIndziej.pola[2] = u"inna ulica"_s;
    zmienWpis<Klienci>(plik, jan, zmienionyGdzieIndziej.pola);
    const QByteArray przed = fileBytes(plik);

    const QString zmieniony =
        u"Ta pozycja została w międzyczasie zmieniona na innym stanowisku. Nic nie zapisano – lista została wczytana ponownie."_s;
    // The cases share one file without a reset, which works because each must leave it untouched
    // for the next.
    struct Case
    {
        const char *name;
        std::function<void()> action;
        QString notice;
    } cases[] =
        {
            {"change of a stale entry", [&] { zmienWpis<Klienci>(plik, jan, klient(u"X"_s)); }, zmieniony},
            {"delete of a stale entry", [&] { usunWpis<Klienci>(plik, jan); }, zmieniony},
            {"too long", [&] { dodajWpis<Klienci>(plik, klient(QString(81, u'x'))); },
             u"Pole odbiorca1 ma 81 znaków, a mieści 80."_s},
            {"outside the code page",
             [&] {
        dodajWpis<Klienci>(plik, klient(u"Zakład 日本"_s));
             },
             u"Pole odbiorca1 zawiera znaki spoza strony kodowej Windows-1250 („日本”)."_s},
            {"no name",
             [&] {
        // This entry is the current one, so the refusal comes from the name, and a single space
        // counts as empty.
        zmienWpis<Klienci>(plik, zmienionyGdzieIndziej, klient(u" "_s));
             },
             u"Pole odbiorca1 nie może być puste."_s},
      {"import over a changed list", [&] { zastapListe<Klienci>(plik, {jan}, *nowaListaKlientow()); },
       u"Lista została w międzyczasie zmieniona na innym stanowisku. Nic nie zapisano – lista została wczytana ponownie."_s},
      };
    for (const Case &c : cases) {
        EXPECT_EQ(noticeOf(c.action), c.notice) << c.name;
        EXPECT_TRUE(fileBytes(plik) == przed) << c.name;
    }
}

TEST_F(EdycjaListyTest, ChangeAndDeleteTouchOnlyTheEditedFields)
{
    const QByteArray przed = fileBytes(plik);
    zmienWpis<Klienci>(plik, pokazany(2), klient(u"Jan Nowak"_s));
    const WpisListy zmieniony = pokazany(2);
    EXPECT_EQ(zmieniony.pola, (QStringList{u"03"_s, u"Jan Nowak"_s, u"ul. Długa 1"_s, QString(), QString(), u"7"_s}));

    // Deleting needs the entry as read after the change; the one shown before it would be refused
    // as stale.
    usunWpis<Klienci>(plik, zmieniony);
    EXPECT_TRUE(fileBytes(plik).mid(offsetof(TKlienci, reszta)) == przed.mid(offsetof(TKlienci, reszta)));
    // A delete empties the slot but keeps its code: slot 2 remains 03 and no other entry moves.
    EXPECT_TRUE(wpisyListy<Klienci>(*czytaj()).empty());
    EXPECT_EQ(pokazany(2).pola[0], u"03"_s);

    // A service keeps its fifth field, which the service module owns.
    const QString uslugi = path(u"uslugi.dat"_s);
    auto lista = nowaListaUslug();
    lista->pole5[0].setText(u"23"_s);
    writeRecordFile(uslugi, *lista);
    // Slot 0 counts as free although its fifth field is filled. The two "x" values given for the
    // code and the fifth field are ignored in favour of 01 and 23.
    EXPECT_EQ(dodajWpis<Uslugi>(uslugi, {u"x"_s, u"Strzyżenie"_s, u"96.02"_s, u"usł."_s, u"x"_s, u"45,00"_s}), 0);
    EXPECT_EQ(wpisListy<Uslugi>(*CzytajListeUslug(uslugi), 0).pola,
              (QStringList{u"01"_s, u"Strzyżenie"_s, u"96.02"_s, u"usł."_s, u"23"_s, u"45,00"_s}));
}
