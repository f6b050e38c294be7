/*
 * Hands each text to the receiver or, while none is set, queues it for odbierz(); one mutex guards
 * both.
 */
#include "data/ostrzezenia.h"

#include <mutex>

namespace ostrzezenia {

namespace {

std::mutex straz;
std::function<void(const QString &)> odbiorcaTekstow;
QStringList czekajace;

} // namespace

void zglos(const QString &tekst)
{
    std::unique_lock guard(straz);
    if (!odbiorcaTekstow) {
        czekajace << tekst;
        return;
    }
    // Copied under the lock and called after its release, so a receiver that calls zglos() itself
    // does not deadlock.
    const auto odbiorca = odbiorcaTekstow;
    guard.unlock();
    odbiorca(tekst);
}

void ustawOdbiorce(std::function<void(const QString &)> odbiorca)
{
    const std::lock_guard guard(straz);
    odbiorcaTekstow = std::move(odbiorca);
}

QStringList odbierz()
{
    const std::lock_guard guard(straz);
    return std::exchange(czekajace, {});
}

} // namespace ostrzezenia
