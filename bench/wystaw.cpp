// `rachunki wystaw` of a spreadsheet file of 1,000 checked rows (every buyer
// different, three service lines each) into a data folder made by `rachunki
// zaloz` with a register of 10,000 bills, as a whole process; against a
// process that appends 1,000 records to a copy of the register with one
// write and one fdatasync, run by turns with it. Each run starts from a
// fresh copy of the folder, flushed to the disk beforehand.
//   bench_wystaw [ROWS...]

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A copy of a folder with everything in it on the disk, so that what is timed
// after it flushes only what it writes itself.
void copyDurably(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList made = {to};
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
            made << target;
        } else {
            QFile::copy(path, target);
            bench::fsyncPath(target);
        }
    }
    for (const QString &folder : made)
        bench::fsyncPath(folder);
}

QString polish(qint64 hundredths)
{
    return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// Rows as a spreadsheet saves them ("CSV UTF-8", semicolons), one bill each,
// buyers none of the register has.
void writeRows(const QString &path, int rows)
{
    using namespace test_register;
    QStringList header = {
        QStringLiteral("Nabywca"),     QStringLiteral("Adres"),         QStringLiteral("Miejscowość"),
        QStringLiteral("Wiersz 4"),    QStringLiteral("NIP"),           QStringLiteral("Data wystawienia"),
        QStringLiteral("Data usługi"), QStringLiteral("Forma zapłaty"), QStringLiteral("Termin zapłaty")};
    for (int line = 1; line <= TDokument::wiersze; ++line) {
        for (const char *column : {"Usługa", "PKWiU", "J.m.", "Ilość", "Cena"})
            header << QString::fromUtf8(column) + u' ' + QString::number(line);
    }
    const QDate today = QDate::currentDate();
    QByteArray csv = "\xEF\xBB\xBF" + header.join(u';').toUtf8() + "\r\n";
    for (qint64 n = 0; n < rows; ++n) {
        const Buyer b = buyer(5000000 + n);
        const bool gotowka = n % 3 == 0;
        QStringList row = {fromWindows1250(b.name.constData(), b.name.size()),
                           fromWindows1250(b.address.constData(), b.address.size()),
                           fromWindows1250(b.city.constData(), b.city.size()),
                           fromWindows1250(b.line4.constData(), b.line4.size()),
                           fromWindows1250(b.nip.constData(), b.nip.size()),
                           today.toString(QStringLiteral("dd.MM.yyyy")),
                           today.toString(QStringLiteral("dd.MM.yyyy")),
                           gotowka ? QStringLiteral("Gotówka") : QStringLiteral("Przelew"),
                           gotowka ? QString() : today.addDays(14).toString(QStringLiteral("dd.MM.yyyy"))};
        for (int line = 0; line < TDokument::wiersze; ++line) {
            const Service &s = serviceOf(n, line);
            row << QString::fromUtf8(s.name) << QString::fromUtf8(s.pkwiu) << QString::fromUtf8(s.unit)
                << polish(quantityOf(n, line)) << polish(s.priceGrosze);
        }
        csv += row.join(u';').toUtf8() + "\r\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
        throw std::runtime_error("cannot write the rows");
}

int measure(const QString &rachunki, int rows)
{
    QTemporaryDir dir(bench::scratchTemplate());
    const QString wzor = dir.filePath(QStringLiteral("wzor")), csv = dir.filePath(QStringLiteral("wiersze.csv"));
    const QString title = QStringLiteral("rachunki wystaw of %1 rows, register of 10000 bills").arg(rows);
    if (const bench::Run zaloz = bench::spawn({rachunki, QStringLiteral("zaloz"), wzor}); !zaloz.ok())
        return bench::Report(title).failed(zaloz).text(QStringLiteral("zaloz")).print();
    writeTestRegister(registerPath(wzor), 10000, Buyers::distinct);
    writeRows(csv, rows);

    int round = 0;
    const auto wystaw = [&](bench::Output output) {
        const QString folder = dir.filePath(QStringLiteral("praca%1").arg(round++));
        copyDurably(wzor, folder);
        const bench::Run run =
            bench::spawn({rachunki, QStringLiteral("--katalog"), folder, QStringLiteral("wystaw"), csv}, output);
        const qint64 added =
            (QFileInfo(registerPath(folder)).size() - QFileInfo(registerPath(wzor)).size()) / qint64(sizeof(TDokument));
        QDir(folder).removeRecursively();
        return std::pair{run, added};
    };
    // Once to see that every row becomes a bill.
    if (const auto [run, added] = wystaw(bench::Output::drained); !run.ok() || added != rows) {
        std::fwrite(run.head.constData(), 1, size_t(run.head.size()), stdout);
        return bench::Report(title).failed(run).text(QStringLiteral("%1 bills added").arg(added)).print();
    }

    const QString kopia = dir.filePath(QStringLiteral("kopia.dat"));
    const QStringList append = {bench::besideMe(QStringLiteral("io_baseline")), QStringLiteral("append"), kopia,
                                QString::number(rows), QString::number(sizeof(TDokument))};
    const bench::Pairs p = bench::interleave(
        bench::pairCount(),
        [&] {
        auto [run, added] = wystaw(bench::Output::discarded);
        if (added != rows && run.ok())
            run.status = 1;
        return run;
        },
        [&] {
        QFile::remove(kopia);
        QFile::copy(registerPath(wzor), kopia);
        bench::fsyncPath(kopia);
        return bench::spawn(append);
    });
    std::vector<double> perSecond;
    for (const bench::Run &r : p.product)
        perSecond.push_back(rows / (r.ms / 1e3));
    bench::Report report(title, p);
    report.figure(QString(), bench::spread(p.productMs()), " ms")
        .figure(QStringLiteral("CPU"), bench::spread(p.productCpuMs()), " ms")
        .figure(QStringLiteral("append with one fdatasync"), bench::spread(p.baselineMs()), " ms")
        .figure(QStringLiteral("ratio"), bench::spread(p.ratios()), "x", 2, bench::atMost(20))
        .figure(QString(), bench::spread(perSecond), " bills/s", 0, bench::atLeast(2000))
        .figure(QStringLiteral("peak"), bench::spread(p.productPeakMb()), " MB");
    return report.print();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bench::printLoad();
    int status = 0;
    for (const qint64 rows : bench::Choice::fromArguments().sizesOr({1000}))
        status |= measure(QStringLiteral(RACHUNKI_PROGRAM), int(rows));
    return status;
}
