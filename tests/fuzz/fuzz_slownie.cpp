// The amount in words over the whole range of its input.

#include "rachunek/core/kwoty.h"
#include "rachunek/core/slownie.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size >= sizeof(qint32)) {
        qint32 n;
        std::memcpy(&n, data, sizeof n);
        if (n >= 1) {
            const QString words = Slownie(n, QStringLiteral("złotych"));
            if (!words.endsWith(QStringLiteral(" złotych")) || words.size() <= 8)
                std::abort();
        }
    }
    if (size >= sizeof(double)) {
        double amount;
        std::memcpy(&amount, data, sizeof amount);
        const KwotaSlowami words = KwotaSlownie(amount);
        // The words state the amount the figures show (0.998 shows 1.00):
        // no złote below a shown one, never a hundred grosze.
        const QString shown = formatMoney(amount, 0);
        if (!(readNumber(shown) >= 1.0) && !words.zlote.isEmpty())
            std::abort();
        if (words.grosze.startsWith(QStringLiteral("sto")))
            std::abort();
    }
    return 0;
}
