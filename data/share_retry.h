#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <initializer_list>
#include <thread>

// A network share refuses some calls for a moment: to replace or remove a
// file that is open anywhere (EEXIST, EBUSY), even while the server is still
// closing a handle this process has just closed; a file or folder being
// removed at that moment is refused (EACCES), and a client whose program was
// killed in the middle of a request answers EIO for a few seconds. Repeats `call`
// (0 on success, -1 with errno set) while it fails with one of `passing`, for
// at most `longest`. Returns 0 or the last errno.
template<typename Call>
[[nodiscard]] int retryOnShare(std::chrono::milliseconds longest, std::initializer_list<int> passing, Call &&call)
{
    const auto deadline = std::chrono::steady_clock::now() + longest;
    auto backoff = std::chrono::milliseconds(2);
    while (call() != 0) {
        const int err = errno;
        if (std::find(passing.begin(), passing.end(), err) == passing.end()
            || std::chrono::steady_clock::now() >= deadline)
            return err;
        std::this_thread::sleep_for(backoff);
        backoff = std::min(backoff * 2, std::chrono::milliseconds(100));
    }
    return 0;
}
