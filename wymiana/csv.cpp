#include "wymiana/csv.h"

#include "data/notice.h"

#include <QStringDecoder>

namespace {

QString zUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return text;
    // Name the first line that is not UTF-8.
    int linia = 1;
    for (const QByteArray &line : bytes.split('\n')) {
        QStringDecoder one(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)QString(one(line));
        if (one.hasError())
            break;
        ++linia;
    }
    throw Notice(u"Wiersz " + QString::number(linia) + u": plik nie jest zapisany w UTF-8.");
}

// The separator of the header row, outside quotes: ";" if it has one, else
// "," if it has one, else a tab if it has one; ";" for a single column.
QChar separatorOf(const QString &text)
{
    bool wCudzyslowie = false;
    bool przecinek = false;
    bool tabulator = false;
    for (const QChar c : text) {
        if (c == u'"')
            wCudzyslowie = !wCudzyslowie;
        if (wCudzyslowie)
            continue;
        if (c == u';')
            return c;
        if (c == u'\n')
            break;
        przecinek = przecinek || c == u',';
        tabulator = tabulator || c == u'\t';
    }
    return przecinek ? u',' : (tabulator ? u'\t' : u';');
}

} // namespace

std::vector<CsvRow> readCsv(const QByteArray &bytes)
{
    QString text = zUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QChar separator = separatorOf(text);

    std::vector<CsvRow> wiersze;
    CsvRow wiersz{1, {}};
    QString pole;
    int linia = 1;
    bool wCudzyslowie = false;
    int liniaCudzyslowu = 0;
    const auto zakonczWiersz = [&] {
        wiersz.fields << pole;
        pole.clear();
        const bool pusty = std::all_of(wiersz.fields.cbegin(), wiersz.fields.cend(), [](const QString &p) { return p.isEmpty(); });
        if (!pusty)
            wiersze.push_back(std::move(wiersz));
        wiersz = {linia + 1, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (wCudzyslowie) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    pole += u'"';
                    ++i;
                } else {
                    wCudzyslowie = false;
                }
            } else {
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
    if (!pole.isEmpty() || !wiersz.fields.isEmpty())
        zakonczWiersz();
    return wiersze;
}

QString csvLine(const QStringList &pola)
{
    QString wiersz;
    for (qsizetype i = 0; i < pola.size(); ++i) {
        if (i > 0)
            wiersz += u';';
        const QString &p = pola[i];
        if (p.contains(u';') || p.contains(u'"') || p.contains(u'\n') || p.contains(u'\r') || p.contains(u',')
            || p.contains(u'\t')) {
            QString cytat = p;
            cytat.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            wiersz += u'"' + cytat + u'"';
        } else {
            wiersz += p;
        }
    }
    return wiersz + u"\r\n";
}
