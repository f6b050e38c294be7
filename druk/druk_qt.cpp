#include "druk/druk_qt.h"

#include "data/atomic_file_writer.h"
#include "data/notice.h"
#include "data/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <qrencode.h>
#include <algorithm>
#include <stdexcept>

PrinterSurface::PrinterSurface(QPrinter &printer, bool jednoZadanie)
    : m_printer(printer)
    , m_jednoZadanie(jednoZadanie)
{}

PrinterSurface::~PrinterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PrinterSurface::jednoZadanie() const
{
    return m_jednoZadanie || m_printer.outputFormat() == QPrinter::PdfFormat;
}

void PrinterSurface::UstawPionowo()
{
    if (!m_painter.isActive())
        m_printer.setPageOrientation(QPageLayout::Portrait);
}

void PrinterSurface::rozpocznijZadanie()
{
    if (m_painter.isActive() && jednoZadanie()) {
        m_printer.newPage();
        return;
    }
    // One copy per job: the copies are jobs of their own, so a count left in
    // the print dialog would multiply every one of them.
    m_printer.setCopyCount(1);
    if (!m_painter.begin(&m_printer))
        throw std::runtime_error("Nie można rozpocząć wydruku na wybranej drukarce.");
    // The printer's engine keeps the pen of its previous job and would skip
    // setting a colour it believes current: a pen of no colour first makes
    // the next one always reach the page.
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(Qt::NoBrush);
}

void PrinterSurface::zakonczZadanie()
{
    if (!jednoZadanie())
        m_painter.end();
}

void PrinterSurface::UstawStrone()
{
    m_px = pikseleNaJednostke(m_printer.logicalDpiX());
    m_py = pikseleNaJednostke(m_printer.logicalDpiY());
    m_metryki.reset();
    m_painter.setFont(m_font);
    wstawStrone();
}

void PrinterSurface::wstawStrone()
{
    // In device pixels, from the top-left corner of the printable area.
    const QRectF tusz(stronaLewa * m_px, stronaGora * m_py, (stronaPrawa - stronaLewa) * m_px,
                      (stronaDol - stronaGora) * m_py);
    const QRectF papier = m_printer.paperRect(QPrinter::DevicePixel);
    const QRectF drukowalne = m_printer.pageRect(QPrinter::DevicePixel);
    const double mmX = m_printer.logicalDpiX() / 25.4, mmY = m_printer.logicalDpiY() / 25.4;
    const QRectF bezpieczne =
        papier.adjusted(5 * mmX, 5 * mmY, -5 * mmX, -5 * mmY).translated(-drukowalne.topLeft()).intersected(
            QRectF(QPointF(0, 0), drukowalne.size()));
    m_painter.resetTransform();
    if (bezpieczne.isEmpty() || bezpieczne.contains(tusz))
        return;
    const double k = std::min({1.0, bezpieczne.width() / tusz.width(), bezpieczne.height() / tusz.height()});
    // Across, a page that has to move is centred: equal margins look intended.
    const double lewa = bezpieczne.contains(QRectF(tusz.left(), bezpieczne.top(), tusz.width(), 1))
        ? tusz.left()
        : bezpieczne.center().x() - k * tusz.width() / 2;
    const double gora = std::clamp(tusz.top(), bezpieczne.top(), bezpieczne.bottom() - k * tusz.height());
    m_painter.translate(lewa - k * tusz.left(), gora - k * tusz.top());
    m_painter.scale(k, k);
}

void PrinterSurface::ustawKolorTekstu(quint32 kolor)
{
    m_kolor = QColor(int(kolor & 0xff), int((kolor >> 8) & 0xff), int((kolor >> 16) & 0xff));
}

void PrinterSurface::Prostokat(int x, int y, int w, int h)
{
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.setBrush(Qt::white);
    m_painter.drawRect(x * m_px, y * m_py, w * m_px, h * m_py);
}

void PrinterSurface::UstawCzcionke(const QString &name, int size)
{
    if (!name.isEmpty())
        m_font.setFamily(name);
    const int wysokosc = wysokoscCzcionki(size, m_printer.logicalDpiY());
    // Height 0 is the device's default character height for the typeface,
    // not a text one pixel high.
    if (wysokosc == 0)
        m_font.setPointSizeF(QFont(m_font.family()).pointSizeF());
    else
        m_font.setPixelSize(std::abs(wysokosc));
    m_metryki.reset();
    m_painter.setFont(m_font);
}

void PrinterSurface::PiszWSkali(int x, int y, const QString &text, double skala)
{
    m_painter.setPen(m_kolor);
    const QFontMetricsF &metrics = metryki();
    m_painter.save();
    m_painter.translate(x * m_px, y * m_py);
    m_painter.scale(skala, skala);
    m_painter.drawText(QPointF(0, metrics.ascent()), text);
    m_painter.restore();
}

const QFontMetricsF &PrinterSurface::metryki() const
{
    if (!m_metryki)
        m_metryki.emplace(m_font, &m_printer);
    return *m_metryki;
}

double PrinterSurface::szerokosc(const QString &text) const
{
    return metryki().horizontalAdvance(text) / m_px;
}

double PrinterSurface::wysokosc() const
{
    return (metryki().ascent() + metryki().descent()) / m_py;
}

void PrinterSurface::Pogrubienie(quint8 b)
{
    if (b > 1)
        return;
    m_font.setBold(b == 1);
    m_font.setItalic(false);
    m_font.setUnderline(false);
    m_font.setStrikeOut(false);
    m_metryki.reset();
    m_painter.setFont(m_font);
}

void proponujPlik(QPrinter &printer, const QString &plik)
{
    printer.setDocName(QFileInfo(plik).completeBaseName());
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setOutputFileName(plik);
        return;
    }
    // Naming a file turns the printer into a PDF writer: back to the printer
    // chosen, the name staying as the dialog's proposal for a file. The
    // dialog clears it when a printer is chosen.
    const QString drukarka = printer.printerName();
    printer.setOutputFileName(plik);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(drukarka);
}

void PrinterSurface::KodQr(int x, int y, int bok, const QString &tekst)
{
    const QByteArray bajty = tekst.toUtf8();
    QRcode *kod = QRcode_encodeData(int(bajty.size()), reinterpret_cast<const unsigned char *>(bajty.constData()), 0,
                                    QR_ECLEVEL_M);
    if (!kod)
        throw std::runtime_error("Nie udało się utworzyć kodu QR płatności.");
    // Four modules of quiet zone on every side, as readers need.
    const int moduly = kod->width + 8;
    const double modul = double(bok * m_px) / moduly;
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(Qt::black);
    for (int r = 0; r < kod->width; ++r) {
        for (int c = 0; c < kod->width; ++c) {
            if (kod->data[r * kod->width + c] & 1)
                m_painter.drawRect(QRectF(x * m_px + (c + 4) * modul, y * m_py + (r + 4) * modul, modul, modul));
        }
    }
    m_painter.restore();
    QRcode_free(kod);
}

void zapiszPdf(const QString &nazwa, const std::function<void(PrintSurface &)> &rysuj, const QString &cel)
{
    QTemporaryDir roboczy;
    if (!roboczy.isValid())
        throw Notice(QStringLiteral("Nie udało się utworzyć pliku PDF."));
    const QString pdf = roboczy.filePath(QStringLiteral("wydruk.pdf"));
    {
        QPrinter drukarka(QPrinter::HighResolution);
        drukarka.setOutputFormat(QPrinter::PdfFormat);
        drukarka.setOutputFileName(pdf);
        drukarka.setDocName(nazwa);
        PrinterSurface surface(drukarka);
        rysuj(surface);
    }
    const QByteArray zawartosc = readWholeFile(pdf);
    writeWholeFile(cel, zawartosc.constData(), zawartosc.size());
}

void zapiszStronyPdf(const std::vector<DaneWydruku> &strony, const QString &cel)
{
    if (strony.empty())
        throw Notice(QStringLiteral("Nie udało się utworzyć pliku PDF."));
    const DaneWydruku &pierwsza = strony.front();
    zapiszPdf(QStringLiteral("Rachunek ") + pierwsza.naglowek.numerator + u'/' + pierwsza.naglowek.rozszerzenie,
              [&](PrintSurface &surface) {
        for (const DaneWydruku &dane : strony)
            drukujRachunek(surface, dane, 1);
              },
              cel);
}
