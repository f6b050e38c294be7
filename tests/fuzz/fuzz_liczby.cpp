// Texts typed into the bill table and the numbers stored in the parameters.

#include "data/leading_integer.h"
#include "data/windows1250.h"
#include "rachunek/core/kwoty.h"
#include "tests/helpers/kwota_wzorcowa.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fromWindows1250(reinterpret_cast<const char *>(data), qsizetype(size));
    const double value = readNumber(text);
    const double fromBytes = readNumber(reinterpret_cast<const char *>(data), qsizetype(size));
    if (std::memcmp(&value, &fromBytes, sizeof value) != 0 && !(std::isnan(value) && std::isnan(fromBytes)))
        std::abort(); // a record's bytes read as their text does
    const QString money = formatMoney(value, 9);
    if (money != formatMoneyWzorcowy(value, 9))
        std::abort(); // the fast format writes what the decimal reference works out
    if (std::isfinite(value) && std::fabs(value) < 1e15
        && readNumber(money) != readNumber(formatMoney(readNumber(money), 9)))
        std::abort(); // a formatted amount must read back as itself
    normalizujKomorke(text, 7);
    leadingInteger(text);
    leadingInteger(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
