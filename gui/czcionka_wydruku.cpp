/*
 * Converts a print font record to Qt's font and colour and back, and edits the record kept in a
 * file through the font dialog. The dialog's starting values and its result are both turned into
 * records; the fields in which they differ are then set inside the callback of changeRecordFile,
 * on the record it hands over.
 */
#include "gui/czcionka_wydruku.h"

#include "data/one_record_file.h"
#include "gui/user_dialogs.h"

void czcionkaDoDialogu(const TCzcionka &c, QFont &font, QColor &kolor)
{
    // Red sits in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue
    // 255.
    const quint32 k = quint32(qint32(c.kolor));
    kolor = QColor(int(k & 0xff), int((k >> 8) & 0xff), int((k >> 16) & 0xff));
    font.setFamily(c.czcionka.text());
    // Qt refuses a point size of zero or less, so the font then keeps the size it came with.
    if (c.rozmiar > 0)
        font.setPointSize(c.rozmiar);
    font.setBold(c.styl & TCzcionka::Pogrubiona);
    font.setItalic(c.styl & TCzcionka::Pochylona);
    font.setUnderline(c.styl & TCzcionka::Podkreslona);
    font.setStrikeOut(c.styl & TCzcionka::Przekreslona);
}

TCzcionka czcionkaZDialogu(const QFont &font, const QColor &kolor)
{
    TCzcionka c{};
    c.kolor = qint32(kolor.red() | (kolor.green() << 8) | (kolor.blue() << 16));
    c.czcionka.setText(font.family());
    c.rozmiar = font.pointSize();
    c.styl = (font.bold() ? TCzcionka::Pogrubiona : 0) | (font.italic() ? TCzcionka::Pochylona : 0)
        | (font.underline() ? TCzcionka::Podkreslona : 0) | (font.strikeOut() ? TCzcionka::Przekreslona : 0);
    return c;
}

std::optional<TCzcionka> zmienCzcionke(UserDialogs &dialogs, QWidget *parent, const QString &plik, QFont &font,
                                       QColor &kolor, TCzcionka &przeczytany)
{
    const bool byl = fileExists(plik);
    if (byl) {
        readRecordFile(plik, przeczytany);
        czcionkaDoDialogu(przeczytany, font, kolor);
    }
    // Both sides of the comparison below pass through the same conversion, so what the round trip
    // alone alters, such as style bits outside the four, does not count as a change.
    const TCzcionka pokazana = czcionkaZDialogu(font, kolor);
    if (!dialogs.chooseFont(parent, font, kolor))
        return std::nullopt;
    const TCzcionka wybrana = czcionkaZDialogu(font, kolor);
    return changeRecordFile<TCzcionka>(plik, [&](TCzcionka &c) {
        if (!byl) {
            c = wybrana;
            return;
        }
        // If only the size went from 10 to 12, colour, name and style stay as the callback
        // received them.
        if (wybrana.kolor != pokazana.kolor)
            c.kolor = wybrana.kolor;
        if (wybrana.czcionka.text() != pokazana.czcionka.text())
            c.czcionka = wybrana.czcionka;
        if (wybrana.rozmiar != pokazana.rozmiar)
            c.rozmiar = wybrana.rozmiar;
        if (wybrana.styl != pokazana.styl)
            c.styl = wybrana.styl;
    });
}
