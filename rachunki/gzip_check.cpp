/*
 * Unpacks a gzip file piece by piece and drops the output, leaving it to zlib to compare the
 * checksum and length that close each member. The loop refills the input, steps over zero padding
 * between or after members and stops at the end of the file or the first fault. What it found
 * stays in `fault`, `inMember` and `any`, which are turned into a Notice only after the zlib state
 * is released.
 */
#include "rachunki/gzip_check.h"

#include "rachunki/console.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void damaged(const QString &path, const QString &why)
{
    throw Notice(u"Archiwum "_s + QDir::toNativeSeparators(path) + u" jest uszkodzone (" + why
                 + u"). Nic nie odtworzono; użyj innej kopii.");
}

} // namespace

void checkGzip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Notice(QDir::toNativeSeparators(path) + u": " + describeError(IoError::fromErrno(errno, path)));
    z_stream z{};
    // 16 + window bits: gzip wrapper only, checksum and length checked at the end.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        throw Notice(u"Brak pamięci na sprawdzenie archiwum."_s);
    QByteArray in(1 << 16, Qt::Uninitialized);
    QByteArray out(1 << 18, Qt::Uninitialized);
    bool inMember = false; // between a member's header and its checked end
    // Set once a member has passed its checks; an empty file leaves it false.
    bool any = false;
    QString fault;
    for (;;) {
        // inflate() may stop because the output buffer is full while input is left, so new bytes
        // are read only when the old ones are used up.
        if (z.avail_in == 0) {
            const qint64 n = file.read(in.data(), in.size());
            if (n < 0) {
                fault = describeError(IoError::fromErrno(errno, path));
                break;
            }
            if (n == 0)
                break;
            z.next_in = reinterpret_cast<Bytef *>(in.data());
            z.avail_in = uInt(n);
        }
        // Zeros after the last member are the padding of a tape block, as
        // gzip itself reads them; anything else is not ours.
        if (!inMember && any && static_cast<unsigned char>(*z.next_in) != 0x1f) {
            if (std::any_of(z.next_in, z.next_in + z.avail_in, [](Bytef b) { return b != 0; })) {
                fault = u"po końcu danych są jeszcze inne bajty"_s;
                break;
            }
            z.avail_in = 0;
            continue;
        }
        inMember = true;
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        const int r = inflate(&z, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            inMember = false;
            any = true;
            // The reset leaves next_in and avail_in alone, so a further member in the same buffer
            // is read on from where this one ended.
            inflateReset(&z);
        } else if (r != Z_OK && !(r == Z_BUF_ERROR && z.avail_in == 0)) {
            fault = z.msg ? QString::fromLatin1(z.msg) : u"błąd %1"_s.arg(r);
            break;
        }
    }
    inflateEnd(&z);
    if (!fault.isEmpty())
        damaged(path,
                fault == u"incorrect data check" || fault == u"incorrect length check"
                    ? u"suma kontrolna się nie zgadza"_s
                    : fault == u"incorrect header check" ? u"to nie jest archiwum gzip"_s
                                                         : fault);
    // The file ended inside a member, or held none at all.
    if (inMember || !any)
        damaged(path, u"plik jest ucięty"_s);
}
