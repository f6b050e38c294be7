#include "rachunki/tar_archive.h"

#include "data/atomic_file_writer.h"
#include "rachunki/console.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <clocale>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Archiwum = std::unique_ptr<archive, int (*)(archive *)>;

// libarchive converts names through the character set of the C locale; under
// the "C" locale a name such as "Zażółć.kli" would not convert. Names are
// UTF-8 while this lives, on this thread only.
class NazwyUtf8
{
public:
    NazwyUtf8()
        : m_utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)))
        , m_przed(m_utf8 ? uselocale(m_utf8) : locale_t(nullptr))
    {
    }
    ~NazwyUtf8()
    {
        if (m_utf8) {
            uselocale(m_przed);
            freelocale(m_utf8);
        }
    }
    NazwyUtf8(const NazwyUtf8 &) = delete;
    NazwyUtf8 &operator=(const NazwyUtf8 &) = delete;

private:
    locale_t m_utf8;
    locale_t m_przed;
};

QString bladArchiwum(archive *a)
{
    const char *tekst = archive_error_string(a);
    return tekst ? QString::fromLocal8Bit(tekst) : u"nieznany błąd archiwum"_s;
}

void sprawdzArchiwum(archive *a, int wynik, const QString &co)
{
    if (wynik < ARCHIVE_WARN)
        throw Notice(co + u": " + bladArchiwum(a) + u'.');
}

// Archive writing through an AtomicFileWriter, so the archive appears whole
// or not at all.
struct Zapis
{
    explicit Zapis(const QString &path)
        : plik(path)
    {
    }

    AtomicFileWriter plik;
    std::optional<IoError> blad;

    static la_ssize_t pisz(archive *, void *dane, const void *bufor, size_t ile)
    {
        auto *z = static_cast<Zapis *>(dane);
        try {
            z->plik.write(bufor, qint64(ile));
            return la_ssize_t(ile);
        } catch (const IoError &e) {
            z->blad = e;
            return -1;
        }
    }
};

void dopiszPlik(archive *a, const QString &root, const QString &nazwa)
{
    const QString sciezka = QDir(root).filePath(nazwa);
    struct stat st;
    if (::stat(QFile::encodeName(sciezka).constData(), &st) != 0)
        throw Notice(nazwa + u": " + describeError(IoError::fromErrno(errno, sciezka)));
    const std::unique_ptr<archive_entry, void (*)(archive_entry *)> wpis(archive_entry_new(), archive_entry_free);
    archive_entry_copy_stat(wpis.get(), &st);
    archive_entry_update_pathname_utf8(wpis.get(), nazwa.toUtf8().constData());
    sprawdzArchiwum(a, archive_write_header(a, wpis.get()), nazwa);
    if (!S_ISREG(st.st_mode))
        return;
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly))
        throw Notice(nazwa + u": " + plik.errorString());
    QByteArray bufor(1 << 20, Qt::Uninitialized);
    qint64 razem = 0;
    for (qint64 n; (n = plik.read(bufor.data(), bufor.size())) > 0; razem += n) {
        if (archive_write_data(a, bufor.constData(), size_t(n)) != n)
            throw Notice(nazwa + u": " + bladArchiwum(a) + u'.');
    }
    // A file that changed its length while being read would make a broken archive.
    if (razem != st.st_size)
        throw Notice(nazwa + u": plik zmienił się w trakcie kopiowania. Spróbuj ponownie.");
}

// A name inside the archive that stays inside the folder it is restored to
// and names something in it, not the folder itself (".").
bool bezpiecznaNazwa(const QString &nazwa)
{
    if (nazwa.isEmpty() || nazwa.startsWith(u'/'))
        return false;
    const QStringList czesci = nazwa.split(u'/', Qt::SkipEmptyParts);
    return !czesci.contains(u".."_s) && !std::all_of(czesci.cbegin(), czesci.cend(), [](const QString &c) { return c == u"."; });
}

} // namespace

void writeTarGz(const QString &path, const QString &root, const QStringList &names)
{
    const NazwyUtf8 nazwy;
    Zapis zapis(path);
    const Archiwum tar(archive_write_new(), archive_write_free);
    archive_write_add_filter_gzip(tar.get());
    archive_write_set_format_pax_restricted(tar.get());
    try {
        sprawdzArchiwum(tar.get(), archive_write_open(tar.get(), &zapis, nullptr, &Zapis::pisz, nullptr), path);
        for (const QString &nazwa : names)
            dopiszPlik(tar.get(), root, nazwa);
        sprawdzArchiwum(tar.get(), archive_write_close(tar.get()), path);
    } catch (const Notice &) {
        // A failed write of the archive says why in the suite's words.
        if (zapis.blad)
            throw *zapis.blad;
        throw;
    }
    zapis.plik.commit();
}

void extractTarGz(const QString &archiwum, const QString &folder)
{
    const NazwyUtf8 nazwy;
    const Archiwum r(archive_read_new(), archive_read_free);
    archive_read_support_filter_gzip(r.get());
    archive_read_support_format_tar(r.get());
    sprawdzArchiwum(r.get(), archive_read_open_filename(r.get(), QFile::encodeName(archiwum).constData(), 1 << 16),
                    QDir::toNativeSeparators(archiwum));
    const Archiwum w(archive_write_disk_new(), archive_write_free);
    // Names are checked below and put under `folder`, which makes them
    // absolute; libarchive guards against ".." and links on the way as well.
    archive_write_disk_set_options(w.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                                | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    archive_entry *wpis = nullptr;
    int wynik;
    while ((wynik = archive_read_next_header(r.get(), &wpis)) == ARCHIVE_OK) {
        const char *utf8 = archive_entry_pathname_utf8(wpis);
        const QString nazwa = utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(wpis));
        const auto rodzaj = archive_entry_filetype(wpis);
        // A backup holds files and folders only: a link or device would
        // reach outside the restored folder.
        if ((rodzaj != AE_IFREG && rodzaj != AE_IFDIR) || archive_entry_hardlink(wpis) || !bezpiecznaNazwa(nazwa))
            throw Notice(u"Archiwum nie jest kopią katalogu danych: zawiera „"_s + nazwa + u"”.");
        archive_entry_set_pathname_utf8(wpis, QDir(folder).filePath(nazwa).toUtf8().constData());
        sprawdzArchiwum(w.get(), archive_write_header(w.get(), wpis), nazwa);
        const void *blok = nullptr;
        size_t ile = 0;
        la_int64_t gdzie = 0;
        int odczyt;
        while ((odczyt = archive_read_data_block(r.get(), &blok, &ile, &gdzie)) == ARCHIVE_OK)
            sprawdzArchiwum(w.get(), int(archive_write_data_block(w.get(), blok, ile, gdzie)), nazwa);
        if (odczyt != ARCHIVE_EOF)
            sprawdzArchiwum(r.get(), odczyt, nazwa);
        sprawdzArchiwum(w.get(), archive_write_finish_entry(w.get()), nazwa);
    }
    if (wynik != ARCHIVE_EOF)
        sprawdzArchiwum(r.get(), wynik < ARCHIVE_WARN ? wynik : ARCHIVE_FATAL, QDir::toNativeSeparators(archiwum));
    sprawdzArchiwum(w.get(), archive_write_close(w.get()), QDir::toNativeSeparators(folder));
}
