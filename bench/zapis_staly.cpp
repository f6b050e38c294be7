// What one save costs as the register grows: `rachunki wystaw` of one row,
// and the bill window's save of a new bill (bench_zapis --one nowy, a whole
// process with the window's start), into a data folder whose register holds
// SIZE bills with the note of its numbers, as an office's folder is after
// its last save; paired by turns with the same save into a folder whose
// register holds one bill. Before every run each folder is put back as it
// was: the register cut to its length, every other file copied afresh, no
// workstation journal. Wall and processor time, and their ratios; the goal
// is a median within 1.2x.
//   bench_zapis_staly [SIZES...]          100000 and 1000000 by default

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A data folder as `rachunki zaloz` makes it, with a register of `bills`
// bills and one more issued by `wystaw`, which notes the numbers; and a
// working copy of it that restore() puts back before every run.
class Folder
{
public:
    Folder(const QString &root, const QString &name, qint64 bills, const QString &rachunki, const QString &csv)
        : m_wzor(root + u'/' + name)
        , m_praca(root + u'/' + name + QStringLiteral("-praca"))
    {
        if (!bench::spawn({rachunki, QStringLiteral("zaloz"), m_wzor}).ok())
            throw std::runtime_error("zaloz failed");
        writeTestRegister(registerPath(m_wzor), bills, Buyers::distinct);
        if (!bench::spawn({rachunki, QStringLiteral("--katalog"), m_wzor, QStringLiteral("wystaw"), csv}).ok())
            throw std::runtime_error("the first wystaw failed");
        m_dlugosc = QFileInfo(registerPath(m_wzor)).size();
        QDir().mkpath(m_praca + QStringLiteral("/Uslugi"));
        if (!QFile::copy(registerPath(m_wzor), registerPath(m_praca)))
            throw std::runtime_error("cannot copy the register");
    }
    const QString &path() const { return m_praca; }

    void restore() const
    {
        const QString rejestr = registerPath(m_praca);
        if (::truncate(QFile::encodeName(rejestr).constData(), m_dlugosc) != 0)
            throw std::runtime_error("cannot cut the register back");
        QDirIterator it(m_praca, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (const QString f = it.next(); f != rejestr)
                QFile::remove(f);
        }
        QDirIterator wzor(m_wzor, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (wzor.hasNext()) {
            const QString f = wzor.next();
            const QString cel = m_praca + f.mid(m_wzor.size());
            QDir().mkpath(QFileInfo(cel).path());
            if (cel != rejestr && !QFile::copy(f, cel))
                throw std::runtime_error("cannot copy " + f.toStdString());
        }
        ::sync();
    }

private:
    QString m_wzor, m_praca;
    qint64 m_dlugosc = 0;
};

int measure(const QString &what, const Folder &duzy, const Folder &maly, qint64 bills,
            const std::function<QStringList(const QString &)> &command, const QString &stan)
{
    const auto run = [&](const Folder &f) {
        f.restore();
        QDir(stan).removeRecursively();
        return bench::spawn(command(f.path()));
    };
    const bench::Pairs p = bench::interleave(
        bench::pairCount(), [&] { return run(duzy); }, [&] { return run(maly); });
    return bench::Report(QStringLiteral("%1, register of %2 bills against one").arg(what).arg(bills), p)
        .figure(QString(), bench::spread(p.productMs()), " ms")
        .figure(QStringLiteral("CPU"), bench::spread(p.productCpuMs()), " ms")
        .figure(QStringLiteral("at one bill"), bench::spread(p.baselineMs()), " ms")
        .figure(QStringLiteral("CPU"), bench::spread(p.baselineCpuMs()), " ms")
        .figure(QStringLiteral("ratio"), bench::spread(p.ratios()), "x", 2, bench::atMost(1.2))
        .figure(QStringLiteral("CPU ratio"), bench::spread(p.cpuRatios()), "x", 2, bench::atMost(1.2))
        .print();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bench::printLoad();
    QTemporaryDir dir(bench::scratchTemplate());
    const QString rachunki = QStringLiteral(RACHUNKI_PROGRAM);
    const QString csv = dir.filePath(QStringLiteral("wiersz.csv"));
    QFile wiersz(csv);
    if (!wiersz.open(QIODevice::WriteOnly) || wiersz.write("Nabywca;Usługa;Ilość;Cena\nJan Nowak;Mycie okien;2;45\n") < 0)
        return 1;
    wiersz.close();
    // The journals the saves keep, removed before every run.
    const QString stan = dir.filePath(QStringLiteral("stan"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(stan));
    useOffscreenPlatform();

    const Folder maly(dir.path(), QStringLiteral("jeden"), 0, rachunki, csv);
    int status = 0;
    for (const qint64 bills : bench::Choice::fromArguments().sizesOr({100000, 1000000})) {
        const Folder duzy(dir.path(), QString::number(bills), bills, rachunki, csv);
        status |= measure(QStringLiteral("rachunki wystaw of one row"), duzy, maly, bills, [&](const QString &f) {
            return QStringList{rachunki, QStringLiteral("--katalog"), f, QStringLiteral("wystaw"), csv};
        }, stan);
        status |= measure(QStringLiteral("the window's save of a new bill"), duzy, maly, bills, [&](const QString &f) {
            return QStringList{bench::besideMe(QStringLiteral("bench_zapis")), QStringLiteral("--one"),
                               QStringLiteral("nowy"), f};
        }, stan);
    }
    return status;
}
