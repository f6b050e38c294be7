// What saving a bill costs now that every save waits for the disk: a new bill
// (append, the bill parameters changed and renamed into place, the folder
// flushed) and a stored bill saved again in place, as the window does them,
// on a register of 10,000 bills; each save run by turns with the least a
// durable save can cost, one record appended to a copy of the register and
// flushed with fdatasync. Then how many flushes one save asks of the disk,
// counted by strace around a process that makes just that save.
//   bench_zapis
//   bench_zapis --one start|nowy|poprawka FOLDER   one save, for the count

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"
#include "rachunek/core/cykl_rachunku.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

class Tak : public UserQuestions
{
public:
    bool ask(const QString &) override { return true; }
    void inform(const QString &) override {}
};

// The window works on the day of the register's last bill, so that new bills
// go on with its numbering as on any day of the year.
QDate lastDayOfRegister()
{
    return QDate(testRegisterYear(), 12, 31);
}

void saveNew(CyklRachunku &cykl, int i)
{
    cykl.nowy(cykl.widok().formularz);
    Formularz f = cykl.widok().formularz;
    f.odbiorca1 = QStringLiteral("Klient %1").arg(i);
    f.tabela[kolumna::nazwa][0] = QStringLiteral("Usługa remontowa");
    f.tabela[kolumna::ilosc][0] = QStringLiteral("2");
    f.tabela[kolumna::brutto][0] = QStringLiteral("150");
    cykl.zapisz(f);
}

void saveAgain(CyklRachunku &cykl, int i)
{
    Formularz f = cykl.widok().formularz;
    f.odbiorca2 = QStringLiteral("Poprawka %1").arg(i);
    cykl.zapisz(f);
}

// The child strace watches: the window's start, then at most one save.
int oneSave(const QString &mode, const QString &folder)
{
    Tak tak;
    CyklRachunku cykl(tak, lastDayOfRegister(), folder, {});
    cykl.start();
    if (mode == u"nowy")
        saveNew(cykl, 0);
    else if (mode == u"poprawka")
        saveAgain(cykl, 0);
    return 0;
}

// The flushes a child makes in `mode`, on a fresh data folder; -1 when it cannot be counted.
int flushes(const QString &strace, const QString &mode)
{
    QTemporaryDir dir(bench::scratchTemplate());
    prepareDataFolder(dir.path(), 10000);
    const QString log = dir.filePath(QStringLiteral("strace.log"));
    const bench::Run run =
        bench::spawn({strace, QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log,
                      QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync,sync_file_range,syncfs,sync,msync"),
                      QCoreApplication::applicationFilePath(), QStringLiteral("--one"), mode, dir.path()});
    QFile file(log);
    if (!run.ok() || !file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression call(
        QStringLiteral("^(\\d+ +)?(fsync|fdatasync|sync_file_range|syncfs|sync|msync)\\("),
        QRegularExpression::MultilineOption);
    int count = 0;
    for (auto it = call.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext(); it.next())
        ++count;
    return count;
}

// One record appended to `path` and flushed, as cheaply as a durable save can be.
bench::Run appendOne(const QString &path, const TDokument &record)
{
    return bench::timed([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (::write(fd, &record, sizeof record) == ssize_t(sizeof record))
            ::fdatasync(fd);
        ::close(fd);
    });
}

int report(const QString &what, const bench::Pairs &p)
{
    return bench::Report(what)
        .figure(QString(), bench::spread(p.productMs()), " ms", 2, bench::atMost(50))
        .figure(QStringLiteral("append of one record with fdatasync"), bench::spread(p.baselineMs()), " ms", 2)
        .figure(QStringLiteral("ratio"), bench::spread(p.ratios()), "x", 1)
        .print();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == u"--one")
        return oneSave(args[2], args[3]);

    bench::printLoad();
    QTemporaryDir dir(bench::scratchTemplate());
    prepareDataFolder(dir.path(), 10000);
    const QString kopia = dir.filePath(QStringLiteral("kopia.dat"));
    QFile::copy(registerPath(dir.path()), kopia);
    TDokument record{};
    QFile rejestr(registerPath(dir.path()));
    rejestr.open(QIODevice::ReadOnly);
    rejestr.seek(rejestr.size() - qint64(sizeof record));
    rejestr.read(reinterpret_cast<char *>(&record), sizeof record);

    Tak tak;
    CyklRachunku cykl(tak, lastDayOfRegister(), dir.path(), {});
    cykl.start();
    // Three saves a pair's worth: saves are short and vary.
    const int saves = 3 * bench::pairCount();
    int i = 0;
    const bench::Pairs nowe = bench::interleave(
        saves, [&] { return bench::timed([&] { saveNew(cykl, i++); }); }, [&] { return appendOne(kopia, record); });
    const bench::Pairs poprawki = bench::interleave(
        saves, [&] { return bench::timed([&] { saveAgain(cykl, i++); }); }, [&] { return appendOne(kopia, record); });
    int status = report(QStringLiteral("saving a new bill, register of 10000 bills"), nowe);
    status |= report(QStringLiteral("saving a stored bill again"), poprawki);

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        std::printf("flushes per save: not counted, strace is not installed\n");
        return status;
    }
    const int start = flushes(strace, QStringLiteral("start"));
    const int nowy = flushes(strace, QStringLiteral("nowy"));
    const int poprawka = flushes(strace, QStringLiteral("poprawka"));
    if (start < 0 || nowy < 0 || poprawka < 0) {
        std::printf("flushes per save: strace could not count them\n");
        return 1;
    }
    std::printf("flushes (fsync, fdatasync and the like) per save: a new bill %d, a stored bill %d "
                "(the first start of the window before them, which makes the missing files, %d)\n",
                nowy - start, poprawka - start, start);
    return status;
}
