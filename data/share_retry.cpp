#include "data/share_retry.h"

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// What a share answers for a moment, and how long that moment may last:
// - EIO: a network client whose program was killed in the middle of a
//   request, or that lost the server for a moment, answers every request for
//   the same files so for a few seconds. Never for a flush: after a failed
//   flush the kernel may report the next one clean though data was lost.
// - EACCES: a file another workstation is replacing or removing right now
//   (on a busy share this lasts past a second now and then), or a request on
//   a file already open, refused while another workstation's program was
//   killed in the middle of writing the same file; a real refusal is told
//   three seconds later. Like EIO, never for a flush.
// - EEXIST, EBUSY, ETXTBSY, ENOTEMPTY: a file or folder open somewhere, also
//   while the server is still closing a handle this process has just closed.
// - EINTR: a signal, wherever it comes.
// - ESTALE: a file a client lists but cannot open, for a moment.
constexpr ShareWait openWaits[] = {{EINTR, 10s}, {EIO, 10s}, {EACCES, 3s}, {ESTALE, 1s}};
constexpr ShareWait noteWaits[] = {{EINTR, 10s}, {EIO, 10s}, {EACCES, 3s}};
constexpr ShareWait readWriteWaits[] = {{EINTR, 10s}, {EIO, 10s}, {EACCES, 3s}};
constexpr ShareWait flushWaits[] = {{EINTR, 10s}};
constexpr ShareWait sizeWaits[] = {{EIO, 10s}, {EACCES, 3s}};
constexpr ShareWait replaceWaits[] = {{EEXIST, 10s}, {EBUSY, 10s}, {ETXTBSY, 10s}, {EIO, 10s}, {EACCES, 10s}};
constexpr ShareWait removeWaits[] = {{EBUSY, 5s}, {ETXTBSY, 5s}, {EIO, 5s}, {EACCES, 5s}};
// After a write: long enough for a share's moment, short enough that a user
// is told soon that the write may have come late.
constexpr ShareWait lockLookWaits[] = {{EIO, 2s}, {EACCES, 2s}, {EBUSY, 2s}};
constexpr ShareWait lockRemoveWaits[] = {{EBUSY, 5s}, {ENOTEMPTY, 5s}, {EEXIST, 5s}, {EIO, 5s}};

std::atomic<ShareFault> fault{nullptr};

} // namespace

std::span<const ShareWait> shareWaits(ShareCall call)
{
    switch (call) {
    case ShareCall::Open:
        return openWaits;
    case ShareCall::Note:
        return noteWaits;
    case ShareCall::Read:
    case ShareCall::Write:
    case ShareCall::Cut:
        return readWriteWaits;
    case ShareCall::Flush:
        return flushWaits;
    case ShareCall::Size:
        return sizeWaits;
    case ShareCall::Replace:
        return replaceWaits;
    case ShareCall::Remove:
        return removeWaits;
    case ShareCall::LockCheck:
        // Never waited out: a check that stalls counts against the lock.
        return {};
    case ShareCall::LockLook:
        return lockLookWaits;
    case ShareCall::LockRemove:
        return lockRemoveWaits;
    }
    return {};
}

int seenFromCache(ShareCall call, const QByteArray &path, int err)
{
    return call == ShareCall::Open && err == ENOENT && ::access(path.constData(), F_OK) == 0 ? ESTALE : err;
}

int openOnShare(ShareCall kind, const QByteArray &name, int flags, unsigned mode)
{
    int fd = -1;
    if (const int err = onShare(kind, name, [&] {
            fd = ::open(name.constData(), flags, mode);
            return fd < 0 ? -1 : 0;
        })) {
        errno = err;
        return -1;
    }
    return fd;
}

void setShareFault(ShareFault f)
{
    fault.store(f);
}

int shareFault(ShareCall call, const QByteArray &path)
{
    const ShareFault f = fault.load(std::memory_order_relaxed);
    return f ? f(call, path.constData()) : 0;
}
