// Every record type and list as the bytes of a file: read, every text taken,
// every line built, and the register summed.

#include "data/czcionka.h"
#include "data/dokument.h"
#include "data/ewidencja.h"
#include "data/io_error.h"
#include "data/listy.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/siec.h"
#include "rachunek/core/linie_list.h"
#include "rachunek/core/podliczenie.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Puts the bytes under the given path and reads them back as a Record, so the input passes through
// readRecordFile as a workstation's file would. An IoError is an accepted outcome for such input;
// another exception would escape and end the run.
template<typename Record>
void readAsFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    // Closing writes out QFile's buffer; readRecordFile works from the path and would otherwise
    // miss buffered bytes.
    f.close();
    auto record = std::make_unique<Record>();
    try {
        readRecordFile(path, *record);
    } catch (const IoError &) {}
}

// The bytes repeated to fill one record of each type, so that every field
// sees them.
template<typename Record>
std::unique_ptr<Record> filled(const uint8_t *data, size_t size)
{
    auto record = std::make_unique<Record>();
    auto *out = reinterpret_cast<unsigned char *>(record.get());
    // The input wraps round: three bytes a, b, c fill the record as a b c a b c and so on. For an
    // empty input the loop never runs, which also keeps the modulo from dividing by zero.
    for (size_t i = 0; i < sizeof(Record) && size > 0; ++i)
        out[i] = data[i % size];
    return record;
}

// The results are dropped: the calls are made for the reading they do over fields whose bytes can
// be anything, with no terminator assured.
void texts(const TDokument &d)
{
    d.miejscowosc.text();
    d.data_wystawienia.text();
    d.dotyczy.text();
    for (int c = 0; c < TDokument::kolumny; ++c) {
        for (int r = 0; r < TDokument::wiersze; ++r) {
            d.tabela[c][r].text();
            d.tabela_k[c][r].text();
        }
    }
    liniaRachunku(d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static, so one folder serves all inputs of the process; every input truncates and rewrites
    // the same files.
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readAsFile<TSiec>(dir.filePath(QStringLiteral("siec.dat")), bytes);
    readAsFile<TRachunekParam>(dir.filePath(QStringLiteral("rachunek.dat")), bytes);
    readAsFile<TCzcionka>(dir.filePath(QStringLiteral("font.dat")), bytes);
    readAsFile<TUslugi>(dir.filePath(QStringLiteral("lista.usl")), bytes);

    texts(*filled<TDokument>(data, size));
    filled<TSiec>(data, size)->sciezka_sieciowa.text();
    filled<TFirma>(data, size)->konto.text();
    filled<TInfoPola>(data, size)->info6.text();
    filled<TEwidencja>(data, size)->folder.text();
    filled<TCzcionka>(data, size)->czcionka.text();
    const auto uslugi = filled<TUslugi>(data, size);
    for (int slot = 0; slot < TUslugi::slots; ++slot)
        liniaUslugi(*uslugi, slot);
    // The client list is 3.5 MB: its first slots of every field are enough.
    static const auto klienci = std::make_unique<TKlienci>();
    // Each field is taken as a flat run of chars, whatever its array shape. The list is static, so
    // an empty input leaves in it the bytes of the input before.
    for (auto *field :
         {reinterpret_cast<char *>(klienci->kod), reinterpret_cast<char *>(klienci->odbiorca1),
          reinterpret_cast<char *>(klienci->odbiorca2), reinterpret_cast<char *>(klienci->odbiorca3),
          reinterpret_cast<char *>(klienci->odbiorca4), reinterpret_cast<char *>(klienci->nip_odbiorcy)}) {
        for (size_t i = 0; i < 2000 && size > 0; ++i)
            field[i] = char(data[i % size]);
    }
    for (int slot = 0; slot < 24; ++slot)
        liniaKlienta(*klienci, slot);

    // The bytes as a register of whole records and an incomplete tail.
    const QString rejestr = dir.filePath(QStringLiteral("dokumenty_r.dat"));
    QFile f(rejestr);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const auto document = filled<TDokument>(data, size);
    // One whole record goes first, so even a 10-byte input gives a register with something to sum,
    // followed by a 10-byte tail.
    f.write(reinterpret_cast<const char *>(document.get()), sizeof(TDokument));
    f.write(bytes);
    f.close();
    Wylicz(rejestr, QStringLiteral("20"), QStringLiteral("Dowolny"));
    return 0;
}
