#pragma once

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <span>
#include <thread>

// What a call on the data folder does, for the way a share's refusals are
// met: each kind waits out its own passing refusals (shareWaits).
enum class ShareCall : unsigned char {
    Open,       // opening a data file
    Note,       // opening a note beside the register: the server's "no such
                // file" is believed, whatever a client still lists
    Read,       // reading from an open file
    Write,      // writing into an open file
    Flush,      // bringing an open file to the disk
    Cut,        // setting an open file's length
    Size,       // asking the file server for an open file's length
    Replace,    // putting a finished file in place of another
    Remove,     // removing a file
    LockCheck,  // reading who holds a lock, before a write under it
    LockLook,   // reading who holds a lock, after a write under it
    LockRemove, // removing a lock's folder
};

// A refusal of one kind of call that passes: the call is repeated while it
// fails with `error`, for at most `longest` from its first attempt. Any other
// failure, or one that lasts, is the caller's to tell, naming the file.
struct ShareWait
{
    int error;
    std::chrono::milliseconds longest;
};

std::span<const ShareWait> shareWaits(ShareCall call);

// A data file that a client still lists but cannot open ("no such file")
// is one the client's cache answered for, or one being replaced: ESTALE,
// waited out like the other passing refusals.
int seenFromCache(ShareCall call, const QByteArray &path, int err);

// For tests: asked before every attempt of a call on `path`. It answers an
// errno for the share to refuse the attempt with (ENOENT: a network client
// answering from its cache that the file is not there), or 0 to let it go on;
// it stalls the call by taking its time to answer.
using ShareFault = int (*)(ShareCall call, const char *path);
void setShareFault(ShareFault fault);
int shareFault(ShareCall call, const QByteArray &path);

// Opens `name` with `flags` (and `mode` for a file made) as `kind` is met
// on a share: the descriptor, or -1 with errno set.
int openOnShare(ShareCall kind, const QByteArray &name, int flags, unsigned mode = 0);

// Runs `call` (0 on success, -1 with errno set) on `path` as `kind` is met
// on a share. Returns 0 or the errno of the last failure.
template<typename Call>
[[nodiscard]] int onShare(ShareCall kind, const QByteArray &path, Call &&call)
{
    const auto waits = shareWaits(kind);
    const auto start = std::chrono::steady_clock::now();
    auto backoff = std::chrono::milliseconds(2);
    for (;;) {
        int err = shareFault(kind, path);
        if (err == 0) {
            if (call() == 0)
                return 0;
            err = errno;
        }
        err = seenFromCache(kind, path, err);
        const auto passing = std::find_if(waits.begin(), waits.end(), [err](const ShareWait &w) { return w.error == err; });
        if (passing == waits.end() || std::chrono::steady_clock::now() - start >= passing->longest)
            return err;
        std::this_thread::sleep_for(backoff);
        backoff = std::min(backoff * 2, std::chrono::milliseconds(100));
    }
}
