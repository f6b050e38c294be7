#include "rachunek/core/linie_list.h"

#include "data/record_file.h"
#include "tests/test_support.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TDokument rachunek(const char *rodzaj, const QString &numer, const QString &rozszerzenie, const QString &nabywca)
{
    TDokument d{};
    d.rodzaj.setText(QString::fromLatin1(rodzaj));
    d.numerator.setText(numer);
    d.rozszerzenie.setText(rozszerzenie);
    d.odbiorca1.setText(nabywca);
    return d;
}

void zapiszRejestr(const QString &path, const std::vector<TDokument> &rachunki,
                   RecordFile::Mode tryb = RecordFile::Mode::Create)
{
    RecordFile file(path, sizeof(TDokument), tryb);
    file.seek(file.size());
    for (const TDokument &d : rachunki)
        file.write(&d);
    file.close();
}

} // namespace

// The bill list reads its lines from the register when they are shown:
// each is the line of its bill, whatever the number looks like.
TEST(ListaWyboru, BillLinesReadFromTheRegisterAreTheBillsLines)
{
    const std::vector<TDokument> rachunki = {
        rachunek("F", u"0"_s, u"2009-03-07"_s, u"Początek bloczka rachunkowego"_s),
        rachunek("F", u"12"_s, u"2026"_s, u"Jan Kowalski"_s),
        rachunek("K", u"0009"_s, u"K/2026"_s, u"Jan Kowalski"_s),
        rachunek("F", u"12a"_s, u"2026"_s, u"Łucja Żak"_s),
        rachunek("", QString(), QString(), QString()),
        rachunek("FX", u"123456789"_s, u"2026"_s, u"Ewa"_s),
        rachunek("F", u"1234567890"_s, u"2026"_s, u"Ewa"_s),
        rachunek("F", u"4294967295"_s, u"a/b"_s, u"Jan Kowalski"_s),
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"dokumenty_r.dat"_s);
    zapiszRejestr(path, rachunki);
    const ListaWyboru lista = ListaWyboru::rachunki(path, qint64(rachunki.size()));
    ASSERT_EQ(lista.size(), qsizetype(rachunki.size()));
    for (qsizetype i = qsizetype(rachunki.size()) - 1; i >= 0; --i) {
        EXPECT_EQ(lista.linia(i), liniaRachunku(rachunki[i])) << i;
        EXPECT_EQ(lista.wpis(i), i + 1);
    }
    EXPECT_EQ(lista.linia(2), u"K 0009/K/2026 Jan Kowalski"_s);
    const struct
    {
        QString fraza;
        qsizetype linia;
    } szukane[] = {
        {u"Żak"_s, 3},      {u"żak"_s, -1}, // case-sensitive
        {u"Początek"_s, 0}, {u"K 0009/K"_s, 2}, {u"Kowalski"_s, 1},
        {QString(), -1},    {u"Ж"_s, -1}, // no Windows-1250 text holds it
    };
    for (const auto &s : szukane)
        EXPECT_EQ(lista.znajdz(s.fraza), s.linia) << s.fraza.toStdString();
}

// A long list reads its lines a block at a time, in any order the view asks
// for them; it shows the bills there were when it was opened, and a bill
// another workstation took away meanwhile shows as an empty line.
TEST(ListaWyboru, LongBillListShowsTheBillsThereWereWhenOpened)
{
    std::vector<TDokument> rachunki;
    for (int i = 0; i < 200; ++i)
        rachunki.push_back(rachunek("F", QString::number(i), u"2026"_s, u"Klient %1 sp. z o.o."_s.arg(i)));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"dokumenty_r.dat"_s);
    zapiszRejestr(path, rachunki);
    const ListaWyboru lista = ListaWyboru::rachunki(path, 200);
    for (const qsizetype i : {130, 0, 199, 63, 64, 131, 1, 128, 127})
        EXPECT_EQ(lista.linia(i), liniaRachunku(rachunki[size_t(i)])) << i;
    EXPECT_EQ(lista.znajdz(u"Klient 189 "_s), 189);

    zapiszRejestr(path, {rachunek("F", u"200"_s, u"2026"_s, u"Dopisany później"_s)}, RecordFile::Mode::ReadWrite);
    EXPECT_EQ(lista.size(), 200);
    EXPECT_EQ(lista.znajdz(u"Dopisany"_s), -1);

    rachunki.resize(150);
    zapiszRejestr(path, rachunki);
    const ListaWyboru nowa = ListaWyboru::rachunki(path, 200);
    EXPECT_EQ(nowa.linia(149), liniaRachunku(rachunki[149]));
    EXPECT_EQ(nowa.linia(150), QString());
    EXPECT_EQ(nowa.linia(199), QString());
    EXPECT_EQ(nowa.znajdz(u"Klient 189 "_s), -1);
}
