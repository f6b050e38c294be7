#pragma once

#include <condition_variable>
#include <mutex>

// Pieces made on more threads at once, written out in their order: a thread
// waits for the turn of its piece, writes it, and passes the turn on. When
// one thread fails, the others stop waiting.
class InOrder
{
public:
    // Waits until the pieces before `piece` (counted from 0) are written;
    // false when another thread failed meanwhile.
    bool waitForTurn(long long piece);
    // The piece whose turn it was is written.
    void passTurn();
    void abort();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long long m_next = 0;
    bool m_aborted = false;
};
