// CSV files given to the list import.

#include "data/notice.h"
#include "data/pole_tekstowe.h"
#include "wymiana/csv.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<CsvRow> rows;
    try {
        rows = readCsv(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const Notice &) {
        return 0;
    }
    int line = 0;
    for (const CsvRow &row : rows) {
        if (row.line <= line)
            std::abort(); // rows come in file order, each on a line of its own
        line = row.line;
        for (const QString &field : row.fields)
            strataPola(field, 20);
    }
    // Written out again, the rows read back as they were. A header of one
    // field names no separator, so only files with a wider header are compared.
    if (rows.empty() || rows.front().fields.size() < 2)
        return 0;
    QString text;
    for (const CsvRow &row : rows)
        text += csvLine(row.fields);
    const std::vector<CsvRow> again = readCsv(text.toUtf8());
    if (again.size() != rows.size())
        std::abort();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (again[i].fields != rows[i].fields)
            std::abort();
    }
    return 0;
}
