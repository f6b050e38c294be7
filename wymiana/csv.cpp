/*
 * Turns the bytes of a CSV file into rows, writes rows back as CSV text, and converts single cells
 * between stored and spreadsheet form. Reading goes in a fixed order: settle the encoding, drop a
 * byte order mark, settle the separator, then walk the text one character at a time. The cell
 * converters are separate from both directions, so a caller applies them field by field. Input
 * that cannot be read is reported by throwing Notice, with the line number where one is known.
 */
#include "wymiana/csv.h"

#include "data/notice.h"
#include "data/windows1250.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The bytes Windows-1250 leaves undefined.
bool poza1250(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
}

// UTF-8 has to be tried first: its rules reject most other text, while Windows-1250 accepts nearly
// every byte and would turn UTF-8 letters into wrong ones. `kodowanie` is set only when a text is
// returned.
QString tekst(const QByteArray &bytes, Encoding &kodowanie)
{
    // Both bytes of these marks are defined in Windows-1250, so without this check the file could
    // pass as text full of NULs.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        throw Notice(QStringLiteral("Plik jest zapisany w kodowaniu UTF-16. Zapisz go w arkuszu jako „CSV UTF-8” albo "
                                    "„CSV (rozdzielany średnikami)”."));
    // Stateless makes a sequence cut off at the end of the bytes an error instead of leaving it
    // waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (!decoder.hasError()) {
        kodowanie = Encoding::Utf8;
        return text;
    }
    const qsizetype zly = std::find_if(bytes.cbegin(), bytes.cend(), poza1250) - bytes.cbegin();
    if (zly == bytes.size()) {
        kodowanie = Encoding::Windows1250;
        return fromWindows1250(bytes.constData(), bytes.size());
    }
    // Line breaks before the bad byte, plus one: a byte after two of them is reported in row 3.
    throw Notice(u"Wiersz " + QString::number(bytes.left(zly).count('\n') + 1)
                 + u": plik nie jest zapisany ani w UTF-8, ani w Windows-1250. Zapisz go w arkuszu jako "
                   u"„CSV UTF-8” albo „CSV (rozdzielany średnikami)”.");
}

// The separator of the header row, outside quotes: ";" if it has one, else
// "," if it has one, else a tab if it has one; ";" for a single column.
QChar separatorOf(const QString &text)
{
    // A doubled quote flips this twice, so it needs no case of its own.
    bool wCudzyslowie = false;
    bool przecinek = false;
    bool tabulator = false;
    for (const QChar c : text) {
        if (c == u'"')
            wCudzyslowie = !wCudzyslowie;
        if (wCudzyslowie)
            continue;
        // A semicolon decides at once, even after commas: "a,b;c" gives ";". Commas and tabs are
        // only noted until the row ends.
        if (c == u';')
            return c;
        if (c == u'\n')
            break;
        przecinek = przecinek || c == u',';
        tabulator = tabulator || c == u'\t';
    }
    return przecinek ? u',' : (tabulator ? u'\t' : u';');
}

// The separator a spreadsheet names in a first line "sep=;", which is then
// taken off the text; a null character without one.
QChar separatorZLinii(QString &text)
{
    const qsizetype koniec = text.indexOf(u'\n');
    QStringView linia = QStringView(text).left(koniec < 0 ? text.size() : koniec);
    if (linia.endsWith(u'\r'))
        linia.chop(1);
    // Five characters are "sep=" and exactly one separator; any other line stays in the text as
    // the header.
    if (linia.size() != 5 || !linia.startsWith(u"sep=", Qt::CaseInsensitive))
        return QChar();
    const QChar separator = linia[4];
    if (separator != u';' && separator != u',' && separator != u'\t')
        return QChar();
    text.remove(0, koniec < 0 ? text.size() : koniec + 1);
    return separator;
}

// The pointer borrows the string's own buffer, so it is good only while that string lives
// unchanged.
const char16_t *znaki(const QString &tekst)
{
    return reinterpret_cast<const char16_t *>(tekst.utf16());
}

} // namespace

QString encodingName(Encoding k)
{
    return k == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1250");
}

std::vector<CsvRow> readCsv(const QByteArray &bytes, Encoding *kodowanie)
{
    Encoding uzyte;
    QString text = tekst(bytes, uzyte);
    if (kodowanie)
        *kodowanie = uzyte;
    // A mark left here would hide a "sep=" line or become part of the first column's name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QChar separator = separatorZLinii(text);
    int linia = 1;
    if (separator.isNull())
        separator = separatorOf(text);
    else
        linia = 2;

    std::vector<CsvRow> wiersze;
    CsvRow wiersz{linia, {}};
    QString pole;
    bool wCudzyslowie = false;
    int liniaCudzyslowu = 0;
    // Runs before the line counter moves past the break, hence linia + 1 for the next row.
    // Assigning a whole new row also makes `wiersz` usable again after the move.
    const auto zakonczWiersz = [&] {
        wiersz.fields << pole;
        pole.clear();
        const bool pusty =
            std::all_of(wiersz.fields.cbegin(), wiersz.fields.cend(), [](const QString &p) { return p.isEmpty(); });
        if (!pusty)
            wiersze.push_back(std::move(wiersz));
        wiersz = {linia + 1, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (wCudzyslowie) {
            if (c == u'"') {
                // Inside quotes, a pair stands for one quote: "a""b" in quotes yields a"b. The
                // second one is skipped so that it does not close the field.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    pole += u'"';
                    ++i;
                } else {
                    wCudzyslowie = false;
                }
            } else {
                // Breaks inside quotes belong to the field but still count, so later rows keep
                // their true line in the file.
                if (c == u'\n')
                    ++linia;
                pole += c;
            }
        } else if (c == u'"' && pole.isEmpty()) {
            wCudzyslowie = true;
            liniaCudzyslowu = linia;
        } else if (c == separator) {
            wiersz.fields << pole;
            pole.clear();
        } else if (c == u'\n') {
            // The break may be CRLF; the carriage return has already been added to the field.
            if (pole.endsWith(u'\r'))
                pole.chop(1);
            zakonczWiersz();
            ++linia;
        } else {
            pole += c;
        }
    }
    if (wCudzyslowie)
        throw Notice(u"Wiersz " + QString::number(liniaCudzyslowu) + u": cudzysłów nie został zamknięty.");
    // The last row may lack a line break. After a final break both are empty and no extra row is
    // made.
    if (!pole.isEmpty() || !wiersz.fields.isEmpty())
        zakonczWiersz();
    // A spreadsheet ends rows with separators for columns nobody filled in.
    if (!wiersze.empty()) {
        QStringList &naglowek = wiersze.front().fields;
        // Stops before the list runs out, because only rows with a non-empty field were kept.
        while (naglowek.constLast().isEmpty())
            naglowek.removeLast();
        for (CsvRow &w : wiersze) {
            // With three columns, "a;b;c;;" shrinks to three fields, but "a;b;c;;x" keeps five, so
            // the caller can still see the surplus.
            while (w.fields.size() > naglowek.size() && w.fields.constLast().isEmpty())
                w.fields.removeLast();
        }
    }
    return wiersze;
}

QString csvLine(const QStringList &pola)
{
    QString wiersz;
    for (qsizetype i = 0; i < pola.size(); ++i) {
        if (i > 0)
            wiersz += u';';
        const QString &p = pola[i];
        if (std::any_of(p.cbegin(), p.cend(), [](QChar c) { return needsQuotes(c.unicode()); })) {
            QString cytat = p;
            cytat.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            wiersz += u'"' + cytat + u'"';
        } else {
            wiersz += p;
        }
    }
    return wiersz + u"\r\n";
}

QString textForSpreadsheet(const QString &tekst)
{
    // "=1" becomes "'=1", and a stored "'=1" becomes "''=1", so taking one apostrophe off restores
    // either.
    return looksLikeFormula(znaki(tekst), tekst.size()) ? u'\'' + tekst : tekst;
}

QString textFromSpreadsheet(const QString &komorka)
{
    // What follows the apostrophe must look like a formula, so "'tis" keeps its own.
    if (komorka.startsWith(u'\'') && looksLikeFormula(znaki(komorka) + 1, komorka.size() - 1))
        return komorka.mid(1);
    return komorka;
}

QString controlCharacterName(const QString &tekst)
{
    for (const QChar c : tekst) {
        if (c.category() != QChar::Other_Control)
            continue;
        switch (c.unicode()) {
        case u'\n':
            return QStringLiteral("koniec wiersza");
        case u'\r':
            return QStringLiteral("powrót karetki");
        case u'\t':
            return QStringLiteral("tabulator");
        case 0:
            return QStringLiteral("bajt zerowy");
        default:
            return u"U+" + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
        }
    }
    return QString();
}

QString forSpreadsheet(const QString &csv)
{
    return QChar(0xFEFF) + csv;
}

qsizetype numberForSpreadsheet(const char *kwota, qsizetype dlugosc, char *cel)
{
    // The blanks QString::trimmed() takes away, as Windows-1250 has them.
    const auto bialy = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0'; };
    while (dlugosc > 0 && bialy(kwota[0]))
        ++kwota, --dlugosc;
    while (dlugosc > 0 && bialy(kwota[dlugosc - 1]))
        --dlugosc;
    std::copy(kwota, kwota + dlugosc, cel);
    // "12.5" becomes "12,5", while "1.250,00" is left alone.
    if (std::find(cel, cel + dlugosc, ',') == cel + dlugosc)
        std::replace(cel, cel + dlugosc, '.', ',');
    return dlugosc;
}

QString numberForSpreadsheet(const QString &kwota)
{
    const QByteArray bajty = toWindows1250(kwota);
    QByteArray liczba(bajty.size(), Qt::Uninitialized);
    // Trimming can leave the end of the buffer unwritten; only the returned length is read.
    return fromWindows1250(liczba.constData(), numberForSpreadsheet(bajty.constData(), bajty.size(), liczba.data()));
}

QString columnKey(const QString &naglowek)
{
    QString wynik;
    // "ł" has no decomposition and is replaced by hand. The other Polish letters split into a base
    // letter and a combining mark, which the ASCII test drops.
    for (const QChar c : naglowek.toLower().replace(u'ł', u'l').normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            wynik += c;
    }
    return wynik;
}

std::optional<QString> numberForModules(const QString &wpisana)
{
    const QString t = wpisana.trimmed();
    if (t.isEmpty())
        return QString();
    // Grouped digits need full threes: "1 250,00" matches, "12 50" and "1.250,00" do not. A lone
    // point is always the decimal mark, so "1.250" stays as it is.
    static const QRegularExpression polska(
        QStringLiteral(R"(^(-?)([0-9]{1,3}(?:[ \x{00A0}][0-9]{3})+|[0-9]+)(?:[.,]([0-9]+))?$)"));
    const QRegularExpressionMatch m = polska.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString liczba = m.captured(1) + m.captured(2).remove(u' ').remove(QChar(0xA0));
    // The fraction is captured without its mark, so "1 250,00" is rebuilt from "1250" and "00" as
    // "1250.00".
    if (m.hasCaptured(3))
        liczba += u'.' + m.captured(3);
    return liczba;
}
