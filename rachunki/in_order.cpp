/*
 * Keeps a counter of the next piece and an abort flag under one mutex, with one condition variable
 * for the waiting threads.
 */
#include "rachunki/in_order.h"

bool InOrder::waitForTurn(long long piece)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_next == piece || m_aborted; });
    return !m_aborted;
}

void InOrder::passTurn()
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_next;
    }
    // Each waiter wants a different piece, so all are woken; waking one could pick the wrong
    // thread and leave the right one asleep.
    m_changed.notify_all();
}

void InOrder::abort()
{
    {
        const std::lock_guard lock(m_mutex);
        m_aborted = true;
    }
    m_changed.notify_all();
}
