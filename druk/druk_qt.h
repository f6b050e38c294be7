#pragma once

#include "rachunek/core/wydruk.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <functional>
#include <optional>
#include <vector>

class QPrinter;

// The page operations on a real printer. The page keeps its positions from
// the top-left corner of the printable area, except where its ink would come
// within 5 mm of the paper's edge or leave the printable area: then it is
// moved in, and made smaller only where moving is not enough. Every copy is a print job of its
// own, so that each lands on its own sheet whatever the printer's duplex or
// collation; printed to a PDF file, or with `jednoZadanie` (a print preview,
// which shows one job), the copies are the pages of one job.
class PrinterSurface : public PrintSurface
{
public:
    explicit PrinterSurface(QPrinter &printer, bool jednoZadanie = false);
    ~PrinterSurface() override;

    void UstawPionowo() override;
    void rozpocznijZadanie() override;
    void zakonczZadanie() override;
    void UstawStrone() override;
    void ustawKolorTekstu(quint32 kolor) override;
    void Prostokat(int x, int y, int w, int h) override;
    void UstawCzcionke(const QString &name, int size) override;
    void PiszWSkali(int x, int y, const QString &text, double skala) override;
    double szerokosc(const QString &text) const override;
    double wysokosc() const override;
    void Pogrubienie(quint8 b) override;
    void KodQr(int x, int y, int bok, const QString &tekst) override;

private:
    bool jednoZadanie() const;
    void wstawStrone();
    // The metrics of the current font on the printer, made once per font.
    const QFontMetricsF &metryki() const;

    QPrinter &m_printer;
    bool m_jednoZadanie;
    QPainter m_painter;
    QFont m_font;
    mutable std::optional<QFontMetricsF> m_metryki;
    QColor m_kolor = Qt::black;
    int m_px = 1; // device pixels per print unit across
    int m_py = 1; // and down
};

// What `rysuj` draws, as one PDF file named `nazwa` at `cel`, made aside
// and put in place whole. Throws IoError or Notice.
void zapiszPdf(const QString &nazwa, const std::function<void(PrintSurface &)> &rysuj, const QString &cel);
// The pages of `strony` (a bill each, one copy) as one PDF file at `cel`.
void zapiszStronyPdf(const std::vector<DaneWydruku> &strony, const QString &cel);

// Proposes `plik` to the print dialog's printing to a file, keeping the
// printer chosen last; the document is named after the file.
void proponujPlik(QPrinter &printer, const QString &plik);
