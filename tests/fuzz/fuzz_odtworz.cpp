// Archives given to the restore: the gzip check, the tar reader and the
// unpacking. The first byte chooses between the bytes as the archive itself
// and the rest compressed as it should be, so that the tar reader behind the
// checksum is reached too. Nothing may ever appear outside the folder
// unpacked into.

#include "data/notice.h"
#include "data/temporary_files.h"
#include "rachunki/tar_archive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <zlib.h>

namespace {

QByteArray gzipped(const uint8_t *data, size_t size)
{
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    QByteArray out(qsizetype(deflateBound(&z, uLong(size))) + 32, Qt::Uninitialized);
    z.next_in = const_cast<Bytef *>(data);
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (size == 0)
        return 0;
    const QString archive = dir.filePath(QStringLiteral("archiwum.tar.gz"));
    const QString folder = dir.filePath(QStringLiteral("cel"));
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(data[0] & 1 ? QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))
                            : gzipped(data + 1, size - 1));
    }
    if (!QDir().mkpath(folder))
        std::abort();
    try {
        extractTarGz(archive, folder);
    } catch (const Notice &) {}
    if (QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        != QStringList{QStringLiteral("archiwum.tar.gz"), QStringLiteral("cel")})
        std::abort();
    if (removeTree(QFile::encodeName(folder)) != 0)
        std::abort();
    return 0;
}
