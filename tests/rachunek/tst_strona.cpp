#include "druk/druk_qt.h"
#include "tests/rachunek/najdluzsze_teksty.h"
#include "tests/test_support.h"

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

// Bills printed into PDF files read back as a person reads the page: the
// words' boxes as pdftotext finds them, the ink as pdftoppm draws it.
namespace {

struct Slowo
{
    QRectF pole; // in points
    QString tekst;
};

QList<Slowo> slowa(const QString &pdf)
{
    static const QRegularExpression word(
        u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"_s);
    QList<Slowo> wynik;
    for (const auto &m : word.globalMatch(outputOf(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s}))) {
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        wynik << Slowo{QRectF(a, b), m.captured(5)};
    }
    return wynik;
}

// The ink of the first page in millimetres from the paper's top-left corner,
// and the paper's size.
QRectF tusz(const QString &pdf, QSizeF *papier)
{
    const QString png = pdf + u"-strona"_s;
    outputOf(u"pdftoppm"_s, {u"-r"_s, u"100"_s, u"-gray"_s, u"-png"_s, u"-singlefile"_s, u"-f"_s, u"1"_s, u"-l"_s,
                              u"1"_s, pdf, png});
    const QImage strona(png + u".png"_s);
    int lewa = strona.width(), prawa = -1, gora = strona.height(), dol = -1;
    for (int y = 0; y < strona.height(); ++y) {
        for (int x = 0; x < strona.width(); ++x) {
            if (qGray(strona.pixel(x, y)) < 200) {
                lewa = std::min(lewa, x);
                prawa = std::max(prawa, x + 1);
                gora = std::min(gora, y);
                dol = std::max(dol, y + 1);
            }
        }
    }
    const double mm = 25.4 / 100;
    *papier = QSizeF(strona.width() * mm, strona.height() * mm);
    return QRectF(QPointF(lewa * mm, gora * mm), QPointF(prawa * mm, dol * mm));
}

} // namespace

// At every print size from 6 to 14 points, with the longest text each field
// holds, for a bill, a correcting bill and a duplicate: no two words touch,
// and no ink comes within 5 mm of the paper's edge.
TEST(Strona, ReadsCleanlyAtEverySizeAndKeepsOffThePapersEdge)
{
    QTemporaryDir dir;
    for (const char *rodzaj : {"F", "K"}) {
        for (const bool duplikat : {false, true}) {
            for (const int rozmiar : {6, 8, 10, 12, 14}) {
                SCOPED_TRACE(testing::Message() << rodzaj << (duplikat ? " duplikat " : " ") << rozmiar << " pt");
                const QString pdf = dir.filePath(u"%1-%2-%3.pdf"_s.arg(QLatin1String(rodzaj)).arg(duplikat).arg(rozmiar));
                zapiszStronyPdf({najdluzszeTeksty(rodzaj, rozmiar, duplikat)}, pdf);
                const QList<Slowo> s = slowa(pdf);
                ASSERT_GT(s.size(), 100) << "the page's words read back";
                for (qsizetype i = 0; i < s.size(); ++i) {
                    const QRectF a = s[i].pole.adjusted(-0.05, -0.05, 0.05, 0.05);
                    for (qsizetype j = i + 1; j < s.size(); ++j) {
                        EXPECT_FALSE(a.intersects(s[j].pole))
                            << s[i].tekst.toStdString() << " meets " << s[j].tekst.toStdString();
                    }
                }
                QSizeF papier;
                const QRectF t = tusz(pdf, &papier);
                EXPECT_GE(t.left(), 5.0);
                EXPECT_GE(t.top(), 5.0);
                EXPECT_LE(t.right(), papier.width() - 5.0);
                EXPECT_LE(t.bottom(), papier.height() - 5.0);
            }
        }
    }
}

// A printer that cannot print near the edges (margins of 25 mm here): the
// page is made smaller to stay inside what it prints, in its proportions.
TEST(Strona, APrinterWithWideMarginsGetsThePageSmaller)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"marginesy.pdf"_s);
    {
        QPrinter drukarka(QPrinter::HighResolution);
        drukarka.setOutputFormat(QPrinter::PdfFormat);
        drukarka.setOutputFileName(pdf);
        ASSERT_TRUE(drukarka.setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter));
        PrinterSurface surface(drukarka);
        drukujRachunek(surface, najdluzszeTeksty("F", 10, false), 1);
    }
    QSizeF papier;
    const QRectF t = tusz(pdf, &papier);
    EXPECT_GE(t.left(), 25.0 - 0.3);
    EXPECT_LE(t.right(), papier.width() - 25.0 + 0.3);
    EXPECT_NEAR(t.left(), papier.width() - t.right(), 1.0) << "centred across";
    EXPECT_GE(t.top(), 25.0 - 0.3);
    // The table spans 190 of the page's 263 units down: its width tells the scale.
    EXPECT_NEAR(t.width(), papier.width() - 50.0, 1.0);
}
