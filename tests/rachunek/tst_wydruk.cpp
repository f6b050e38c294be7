/*
 * Checks the printed bill without a printer: rysujStrone draws onto a surface that records each
 * text, frame and code with its place, font and scale, and the tests look these up by their
 * coordinates. Most tests pin single texts of an ordinary or a correcting bill, while the later
 * ones compare the boxes of all texts to find any that meet or leave the page. The remaining ones
 * cover the order of print jobs, the rounding of units and font heights, and the content of the
 * payment code.
 */
#include "data/czcionka.h"
#include "rachunek/core/wydruk.h"
#include "tests/rachunek/najdluzsze_teksty.h"
#include "tests/test_support.h"

#include <QRect>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records the page operations with the font in force for each text.
class RecordingSurface : public PrintSurface
{
public:
    // One text as it was drawn. The font, size and weight are copied at that moment, since the
    // page changes them between texts.
    struct Tekst
    {
        int x, y;
        QString text, font;
        int size;
        bool bold;
        double skala = 1.0;
        // Its box in print units, by the metrics below.
        QRectF pole;
    };
    QList<Tekst> teksty;
    QList<Tekst> kody; // QR codes: the text, `size` their side
    QList<QRect> prostokaty;
    QStringList przebieg; // jobs and orientation, in order

    void UstawPionowo() override { przebieg << QStringLiteral("pionowo"); }
    void rozpocznijZadanie() override { przebieg << QStringLiteral("start"); }
    void zakonczZadanie() override { przebieg << QStringLiteral("koniec"); }
    void UstawStrone() override { przebieg << QStringLiteral("strona"); }
    void ustawKolorTekstu(quint32 k) override { kolor = k; }
    void Prostokat(int x, int y, int w, int h) override { prostokaty << QRect(x, y, w, h); }
    void UstawCzcionke(const QString &name, int s) override
    {
        // An empty name changes the size only and leaves the typeface in force, which the test
        // without font settings relies on.
        if (!name.isEmpty())
            font = name;
        size = s;
    }
    void PiszWSkali(int x, int y, const QString &text, double skala) override
    {
        // Counts the blanks in front, so that the box covers only the visible characters. A text
        // of blanks alone gives -1 here, which the max below turns into 0.
        const qsizetype blanks = text.size() - QStringView(text).trimmed().size() == 0
                                     ? 0
                                     : text.indexOf(QRegularExpression(QStringLiteral("\\S")));
        // For the text "   100.00" at x 181, size 9 and scale 1, a character is 9 * 0.5 * 25 / 72
        // = 1.5625 units wide, so the box runs from 185.69 to 195.06.
        teksty << Tekst{x, y, text, font, size, bold, skala,
                        QRectF(x + skala * szerokosc(text.left(std::max<qsizetype>(blanks, 0))), y,
                               skala * szerokosc(text.trimmed()), skala * wysokosc())};
    }
    // A typeface whose characters are half as wide as it is high, its line
    // 1.15 of its size: points to print units (1/25 inch).
    double szerokosc(const QString &text) const override { return text.size() * size * 0.5 * 25 / 72; }
    double wysokosc() const override { return size * 1.15 * 25 / 72; }
    void KodQr(int x, int y, int bok, const QString &tekst) override
    {
        // A code is kept in the same form as a text, with its square as the box, so that the
        // overlap test can treat both alike.
        kody << Tekst{x, y, tekst, QString(), bok, false, 1.0, QRectF(x, y, bok, bok)};
    }
    void Pogrubienie(quint8 b) override
    {
        // Only 0 and 1 switch the weight; any other value leaves it as it was.
        if (b <= 1)
            bold = b == 1;
    }

    // Finds the first text drawn at exactly this place, or null when there is none. The pointer
    // leads into teksty and is good only until the next text is added.
    const Tekst *at(int x, int y) const
    {
        for (const Tekst &t : teksty) {
            if (t.x == x && t.y == y)
                return &t;
        }
        return nullptr;
    }

    quint32 kolor = 0;
    // Stands for the printer's own typeface until the page chooses one, so a text drawn before
    // that can be told apart.
    QString font = QStringLiteral("(drukarki)");
    // Starts at zero so that a text drawn before any size was set fails the check for readable
    // sizes.
    int size = 0;
    bool bold = false;
};

// The smallest bill that the tests start from, of kind F or K, numbered 15/2009 and set in Arial
// 10. The amounts are left for each test to fill in.
DaneWydruku dane(const char *rodzaj)
{
    DaneWydruku d;
    d.naglowek.numerator = QStringLiteral("15");
    d.naglowek.rozszerzenie = QStringLiteral("2009");
    d.naglowek.odbiorca1 = QStringLiteral("Jan Kowalski");
    d.dotyczy = QStringLiteral("15/2009");
    d.kroj = QStringLiteral("Arial");
    d.rozmiar = 10;
    d.dokument.rodzaj.setText(QString::fromLatin1(rodzaj));
    return d;
}

} // namespace

void expectText(const RecordingSurface &s, int x, int y, const char16_t *text, const char *font, int size, bool bold)
{
    SCOPED_TRACE(testing::Message() << "text at " << x << ", " << y);
    const auto *t = s.at(x, y);
    // Ends only this function when no text stands there; the calling test goes on with its other
    // texts.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, QString::fromUtf16(text));
    EXPECT_EQ(t->font, QString::fromLatin1(font));
    EXPECT_EQ(t->size, size);
    EXPECT_EQ(t->bold, bold);
}

// The lines of the table lie 5 units apart, the first at 144 and the second at 149. The total
// 25.00 + 100.00 = 125.00 has to appear the same in the table, in the line to pay and in words.
TEST(Wydruk, OrdinaryBill)
{
    DaneWydruku d = dane("F");
    d.dokument.tabela[0][0].setText(QStringLiteral("Naprawa"));
    d.dokument.tabela[5][0].setText(QStringLiteral("    25.00"));
    d.dokument.tabela[5][1].setText(QStringLiteral("   100.00"));
    d.dokument.tabela_k[5][0].setText(QStringLiteral("999")); // not significant for an ordinary bill
    RecordingSurface s;
    rysujStrone(s, d);

    expectText(s, 115, 80, u"Rachunek nr 15/2009", "Arial", 17, true);
    expectText(s, 10, 65, u"Nabywca :", "Arial", 12, true);
    expectText(s, 10, 70, u"Jan Kowalski", "Arial", 10, false);
    expectText(s, 11, 137, u"Nazwa", "Arial", 10, true);
    expectText(s, 11, 144, u"Naprawa", "Courier New", 9, false);
    expectText(s, 181, 149, u"   100.00", "Courier New", 9, false);
    expectText(s, 181, 159, u"   125.00", "Courier New", 9, false);
    expectText(s, 10, 177, u"Do zapłaty :         125.00 PLN", "Arial", 12, true);
    expectText(s, 10, 183, u"Słownie :    sto dwadzieścia pięć złotych ", "Arial", 9, false);
    expectText(s, 150, 242, u"Podpis osoby uprawnionej", "Arial", 9, false);
    EXPECT_TRUE(s.prostokaty.contains(QRect(180, 158, 20, 5)));
    EXPECT_TRUE(s.prostokaty.contains(QRect(10, 28, 190, 32))) << "one frame, as wide as the table";
    // This is where a correcting bill introduces its second table.
    EXPECT_EQ(s.at(10, 162), nullptr) << "no table before correction";
}

// The table after the correction, tabela_k, is drawn first, and the original one, tabela, below
// it. The three amounts at the foot are the original 100.00, the corrected 80.00 and their
// difference, 80.00 - 100.00 = -20.00.
TEST(Wydruk, CorrectingBill)
{
    DaneWydruku d = dane("K");
    d.dokument.tabela[5][0].setText(QStringLiteral("   100.00"));
    d.dokument.tabela_k[5][0].setText(QStringLiteral("    80.00"));
    d.dokument.tabela_k[0][0].setText(QStringLiteral("po korekcie"));
    d.dokument.tabela[0][0].setText(QStringLiteral("przed korektą"));
    RecordingSurface s;
    rysujStrone(s, d);

    expectText(s, 115, 80, u"Rachunek korygujący", "Arial", 17, true);
    expectText(s, 115, 86, u"nr 15/2009", "Arial", 17, true);
    expectText(s, 11, 144, u"po korekcie", "Courier New", 9, false);
    expectText(s, 10, 162, u"Korekta dotyczy rachunku nr 15/2009 o następującym wyglądzie pierwotnym", "Arial", 10,
               false);
    expectText(s, 11, 168, u"Nazwa", "Arial", 10, true);
    expectText(s, 11, 175, u"przed korektą", "Courier New", 9, false);
    expectText(s, 10, 208, u"Do zapłaty pierwotnie było:", "Courier New", 12, true);
    expectText(s, 75, 208, u"      100.00 PLN", "Courier New", 12, true);
    expectText(s, 75, 212, u"       80.00 PLN", "Courier New", 12, true);
    expectText(s, 75, 216, u"      -20.00 PLN", "Courier New", 12, true);
    // The difference is worded as its size with "minus" in front, because KwotaSlownie gives no
    // words for an amount below zero.
    expectText(s, 10, 222, u"Słownie :   minus dwadzieścia  złotych ", "Arial", 9, false);
    // The framed total and the line to pay of an ordinary bill must both be missing here.
    EXPECT_FALSE(s.prostokaty.contains(QRect(180, 158, 20, 5)));
    EXPECT_EQ(s.at(10, 177), nullptr);
}

TEST(Wydruk, EveryCopyIsAJobOfItsOwn)
{
    for (int kopie : {0, 1, 3}) {
        RecordingSurface s;
        DaneWydruku d = dane("F");
        d.kolor = 0x800000;
        drukujRachunek(s, d, kopie);
        QStringList expected;
        // The orientation is set before a job starts and once more after it ends, for each copy
        // anew. With no copies the list stays empty and no job is begun.
        for (int i = 0; i < kopie; ++i)
            expected << "pionowo"
                     << "start"
                     << "strona"
                     << "koniec"
                     << "pionowo";
        EXPECT_EQ(s.przebieg, expected) << kopie;
        RecordingSurface onePage;
        rysujStrone(onePage, d);
        EXPECT_EQ(s.teksty.size(), kopie * onePage.teksty.size()) << "the same page on every copy";
        // The colour reaches the surface even when no copy is printed.
        EXPECT_EQ(s.kolor, 0x800000u);
    }
}

// Without font settings (no font file, or a size of 0) the printer's own
// typeface stays until the table, and every text is readable.
TEST(Wydruk, WithoutFontSettingsTheTypefaceStaysAndTheSizeIsReadable)
{
    // A size below zero counts as no size, just as zero does.
    for (const qint32 rozmiar : {0, -3}) {
        DaneWydruku d = dane("F");
        TCzcionka brak{};
        brak.rozmiar = rozmiar;
        // Takes the place of the Arial 10 that dane has set, so the page is drawn as if no font
        // had been chosen.
        ustawCzcionkeWydruku(d, brak);
        RecordingSurface s;
        rysujStrone(s, d);
        expectText(s, 115, 80, u"Rachunek nr 15/2009", "(drukarki)", 17, true);
        // Below the table the table's own typeface is still in force, as there is no other to go
        // back to. The bill has no amounts, so no words follow the caption.
        expectText(s, 10, 183, u"Słownie :     ", "Courier New", 9, false);
        for (const auto &t : s.teksty)
            EXPECT_GE(t.size, 8) << t.text.toStdString();
    }
}

// A print unit is 1/25 inch, so it takes dpi / 25 pixels, and a font's height is its size * dpi /
// 72 with the sign turned. At 300 dpi that gives 12 pixels, and 10 points give 41.67, rounded to
// -42.
TEST(Wydruk, UnitsAndFontHeightsRoundHalvesToEven)
{
    const struct
    {
        int dpi, unit, height10pt;
    } cases[] = {
        {300, 12, -42}, {600, 24, -83}, {720, 29, -100}, {1200, 48, -167}, {96, 4, -13}, {150, 6, -21}, {250, 10, -35},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pikseleNaJednostke(c.dpi), c.unit) << c.dpi;
        EXPECT_EQ(wysokoscCzcionki(10, c.dpi), c.height10pt) << c.dpi;
    }
    EXPECT_EQ(pikseleNaJednostke(62), 2) << "2.48";
    EXPECT_EQ(pikseleNaJednostke(63), 3) << "2.52";
    EXPECT_EQ(pikseleNaJednostke(75), 3) << "exactly 3";
    EXPECT_EQ(wysokoscCzcionki(3, 300), -12) << "12.5 to the even 12";
    EXPECT_EQ(wysokoscCzcionki(9, 100), -12) << "12.5 to the even 12";
    // The sign is turned for a negative size as well: -1 * 600 / 72 is -8.33, which becomes 8.
    EXPECT_EQ(wysokoscCzcionki(-1, 600), 8);
}

// The payment QR code of the Polish banks' applications: the seller's NIP,
// country, 26-digit account, amount in grosze, name (20), title (32).
TEST(Wydruk, PaymentCodeOfABillPaidByTransfer)
{
    TFirma f{};
    f.sprzedawca1.setText(QStringLiteral("Zakład Fryzjerski Anna | Nowak"));
    // Dashes in the NIP, and the PL and the blanks in the account, must be gone from the code.
    f.nip_sprzedawcy.setText(QStringLiteral("676-101-22-33"));
    f.konto.setText(QStringLiteral("PL 12 3456 7890 1234 5678 9012 3456"));
    const QString tytul = QStringLiteral("Rachunek nr 15/2009");
    // The amount is written in grosze with zeros in front up to six digits, 45.00 as 004500, and
    // the name is cut after 20 characters.
    EXPECT_EQ(
        kodPlatnosci(f, 45.0, tytul),
        QStringLiteral("6761012233|PL|12345678901234567890123456|004500|Zakład Fryzjerski An|Rachunek nr 15/2009|||"));
    // The greatest amount that fits the six digits.
    EXPECT_EQ(kodPlatnosci(f, 9999.99, tytul).section(u'|', 3, 3), QStringLiteral("999999"));
    // With nothing to pay there is no code at all, while an amount too large only leaves its own
    // field empty.
    for (const double kwota : {0.0, -5.0})
        EXPECT_EQ(kodPlatnosci(f, kwota, tytul), QString()) << kwota;
    // Beyond the six digits the payer types the amount.
    for (const double kwota : {10000.0, 250000.0})
        EXPECT_EQ(kodPlatnosci(f, kwota, tytul).section(u'|', 3, 3), QString()) << kwota;
    // A NIP without digits leaves its field empty, but the code is still made.
    TFirma bezNip = f;
    bezNip.nip_sprzedawcy.setText(QStringLiteral("brak"));
    EXPECT_TRUE(kodPlatnosci(bezNip, 1.0, tytul).startsWith(u"|PL|"));
    // Without 26 digits of an account there is no code. The last one has 25 digits and a letter.
    for (const char *konto : {"", "12 3456", "12 3456 7890 1234 5678 9012 345X"}) {
        TFirma inne = f;
        inne.konto.setText(QString::fromLatin1(konto));
        EXPECT_EQ(kodPlatnosci(inne, 45.0, tytul), QString()) << konto;
    }

    // On the page: for a transfer only, right of the payment terms.
    for (const char *forma : {"Przelew", "Gotówka"}) {
        DaneWydruku d = dane("F");
        d.firma = f;
        // The page decides by the payment form in the heading, not by the one in the bill's
        // record, which stays unset here.
        d.naglowek.forma_zaplaty = QString::fromUtf8(forma);
        d.dokument.tabela[5][0].setText(QStringLiteral("    45.00"));
        RecordingSurface s;
        rysujStrone(s, d);
        if (d.naglowek.forma_zaplaty == u"Przelew") {
            // Stops the test before kody[0] is read from an empty list.
            ASSERT_EQ(s.kody.size(), 1);
            EXPECT_EQ(s.kody[0].x, 160);
            EXPECT_EQ(s.kody[0].y, 98);
            EXPECT_EQ(s.kody[0].text, kodPlatnosci(f, 45.0, QStringLiteral("Rachunek nr 15/2009")));
        } else {
            EXPECT_TRUE(s.kody.isEmpty());
        }
    }
}

// A caption goes with its value only: no bare "Nip" for a buyer without one,
// no "Bank Bank" for a bank whose name says it; the code's name field keeps
// no trailing space where it is cut.
TEST(Wydruk, CaptionsOnlyWithTheirValues)
{
    // The first bank's name already begins with the word Bank, the second needs it put in front,
    // and the third bill has no bank, so the whole line must be missing.
    const struct
    {
        const char *bank, *nipNabywcy;
        QString bankNaStronie;
        bool nipNaStronie;
    } przypadki[] = {
        {"Bank Spółdzielczy w Kielcach", "", u"Bank Spółdzielczy w Kielcach"_s, false},
        {"PKO BP", "123-456-32-18", u"Bank PKO BP"_s, true},
        {"", "", QString(), false},
    };
    for (const auto &p : przypadki) {
        DaneWydruku d = dane("F");
        d.firma.bank.setText(QString::fromUtf8(p.bank));
        d.naglowek.nip_odbiorcy = QString::fromUtf8(p.nipNabywcy);
        RecordingSurface s;
        rysujStrone(s, d);
        QString bank, nip;
        // The two lines are looked for by their places rather than their texts, so one that was
        // not drawn leaves its string empty.
        for (const auto &t : s.teksty) {
            if (t.x == 14 && t.y == 50)
                bank = t.text;
            if (t.x == 10 && t.y == 90)
                nip = t.text;
        }
        EXPECT_EQ(bank, p.bankNaStronie) << p.bank;
        EXPECT_EQ(nip.isEmpty(), !p.nipNaStronie) << p.nipNabywcy;
        if (p.nipNaStronie) {
            EXPECT_EQ(nip, u"Nip 123-456-32-18"_s);
        }
    }

    TFirma f{};
    // The cut after 20 characters falls just behind the blank that follows Ab, so 19 characters
    // are left once that blank is dropped.
    f.sprzedawca1.setText(u"Usługi Remontowe Ab Cd"_s);
    f.konto.setText(u"12 3456 7890 1234 5678 9012 3456"_s);
    EXPECT_EQ(kodPlatnosci(f, 1.0, u"R"_s).section(u'|', 4, 4), u"Usługi Remontowe Ab"_s);
}

// At every print size and with the longest text each field holds, no text
// runs into another or off the page: a long name or a large size is drawn
// smaller, values move right of a wide caption, amounts stay in their column.
TEST(Wydruk, LongTextsAtEverySizeNeverMeetAnother)
{
    for (const char *rodzaj : {"F", "K"}) {
        for (const bool duplikat : {false, true}) {
            for (int rozmiar = 6; rozmiar <= 14; ++rozmiar) {
                const DaneWydruku d = najdluzszeTeksty(rodzaj, rozmiar, duplikat);
                RecordingSurface s;
                rysujStrone(s, d);
                QList<RecordingSurface::Tekst> pola = s.teksty;
                // The code must keep clear of the texts too, so it joins the same list.
                pola += s.kody;
                // Texts of blanks alone put nothing on the page and cannot meet another.
                pola.removeIf([](const auto &t) { return t.text.trimmed().isEmpty(); });
                for (qsizetype i = 0; i < pola.size(); ++i) {
                    const QRectF &a = pola[i].pole;
                    SCOPED_TRACE(testing::Message() << rodzaj << (duplikat ? " duplikat " : " ") << rozmiar << " pt, "
                                                    << pola[i].text.toStdString());
                    EXPECT_GE(a.left(), stronaLewa);
                    EXPECT_LE(a.right(), stronaPrawa);
                    EXPECT_GE(a.top(), stronaGora);
                    EXPECT_LE(a.bottom(), stronaDol);
                    // Shrinking is how a long text is made to fit, so a lower bound keeps the page
                    // from passing with texts too small to read.
                    EXPECT_GT(pola[i].skala, 0.3) << "still readable";
                    // Starts after i so that each pair is compared once and no text with itself.
                    // Boxes that only share an edge do not count as meeting.
                    for (qsizetype j = i + 1; j < pola.size(); ++j) {
                        EXPECT_FALSE(a.intersects(pola[j].pole)) << "meets " << pola[j].text.toStdString();
                    }
                }
            }
        }
    }
}

// A column's cells share one size, so that amounts written with leading
// blanks still line up; the total under "Razem" is sized with them.
TEST(Wydruk, AColumnsCellsAreDrawnAtOneSize)
{
    DaneWydruku d = dane("F");
    // At the largest of the sizes tested above, the longer amount no longer fits its column at
    // full size.
    d.rozmiar = 14;
    d.dokument.tabela[5][0].setText(u"     1.00"_s);
    // Both amounts are ten characters long with their blanks, so they line up on the right only
    // when drawn at the same scale.
    d.dokument.tabela[5][1].setText(u"  99999.88"_s);
    RecordingSurface s;
    rysujStrone(s, d);
    QList<double> skale;
    for (const auto &t : s.teksty) {
        // Takes the last column below its heading, which stands at 137. The table's empty third
        // cell is drawn as well and counts among the four.
        if (t.x == 181 && t.y > 137)
            skale << t.skala;
    }
    ASSERT_EQ(skale.size(), 4) << "three cells and the total";
    // Makes sure the column really was made smaller; at full size the comparison below would hold
    // without proving anything.
    EXPECT_LT(skale[0], 1.0);
    for (const double k : skale)
        EXPECT_EQ(k, skale[0]);
}
