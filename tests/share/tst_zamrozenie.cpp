// A lock holder frozen whole (SIGSTOP: its beat stops too) right before one
// of its write steps, or in the middle of a beat, for longer than a silent
// lock lasts, while other workstations take the lock over and make their own
// changes; it wakes while another holds the lock. Nothing it had not finished before it stopped may
// then be written, and it must say which of its changes were made. Checked
// afterwards: every change a station was told was made is there, no bill
// number twice, every record whole, the running number of issued bills
// written back, and no lock, temporary file or rebuilt register left.
//
// Frozen right after its check passed ("po:" steps), the write is on its
// way and lands when the station wakes, after the others' changes: the
// station must say so, and once both stations have changed the register
// again every bill any station was told was stored is there; a number
// given twice is told. A late replacement of a one-record file replaces the
// other station's change, which that station brings back from what it kept
// (the late station's change goes then, as it was told it might).
//
// Every pair of write step and kind of change runs on the local disk
// (FrozenHolderLocal) and on the network share (FrozenHolderOnShare, set up by
// udzial.sh), where the frozen station works through the share's first mount
// and the others through the second. FREEZE_TRIALS=N runs each pair N times;
// each test prints its line of the matrix.

#include "data/listy.h"
#include "data/parametry.h"
#include "data/pola.h"
#include "data/shared_lock.h"
#include "data/temporary_files.h"
#include "data/zaplaty.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/share/stacja_proces.h"
#include "tests/test_support.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString shareFolder = QStringLiteral(UDZIAL);
const QString registerFile = u"Uslugi/dokumenty_r.dat"_s;
const QString rebuiltRegister = u"Uslugi/dokumenty_r.old"_s;
const QString parametersFile = u"Admini/rachunek.dat"_s;
const QString sellerFile = u"Admini/firma.dat"_s;
const QString clientList = u"Uslugi/klienci.kli"_s;
const QString paymentsFile = u"Uslugi/dokumenty_r.zaplaty"_s;

// What a data folder holds when a trial starts. Besides the register (the
// start of the pad and the bills C-1 .. C-5), all-zero parameters and seller
// data and an empty client list:
enum class Start {
    Ready,
    NoClientList,
    // The rebuilt register of a delete of C-2 that never happened beside it.
    DeleteAbandoned,
    // The rebuilt register without C-2 in place of the register: a delete
    // stopped between its two renames.
    DeleteStopped,
};

// One station's work: its mode, the file it works on (relative to the data
// folder; empty for the data folder itself) and the rest of its arguments.
struct Run
{
    QString mode;
    QString file;
    QStringList rest;
};

enum class Verdict { Refused, Done, DoneNumberNotWrittenBack, LockLost, DoneLate, DoneLateNumberNotWrittenBack };

const char *text(Verdict v)
{
    switch (v) {
    case Verdict::Refused:
        return "refused";
    case Verdict::Done:
        return "done";
    case Verdict::DoneNumberNotWrittenBack:
        return "done, number not written back";
    case Verdict::LockLost:
        return "lock lost";
    case Verdict::DoneLate:
        return "done late, told";
    case Verdict::DoneLateNumberNotWrittenBack:
        return "done late, told, number not written back";
    }
    return "";
}

struct Pair
{
    const char *step;
    const char *kind;
    Start start;
    Run frozen;
    std::vector<Run> others; // one after another while it is stopped
    QStringList held; // whose locks another station holds while it wakes
    Verdict expected;
};

void PrintTo(const Pair &p, std::ostream *os)
{
    *os << p.kind << " at " << p.step;
}

const Run appendOne{u"dopisz"_s, registerFile, {u"1"_s, u"V"_s}};
const Run appendTwo{u"dopisz"_s, registerFile, {u"2"_s, u"B"_s}};
const Run deleteFirst{u"usun"_s, registerFile, {u"C-1"_s}};
const Run issueOne{u"wystaw"_s, QString(), {u"1"_s, u"V"_s}};
const Run issueTwo{u"wystaw"_s, QString(), {u"2"_s, u"B"_s}};
const Run issueBatch{u"wystaw_razem"_s, QString(), {u"3"_s, u"V"_s}};
const Run addClient{u"klient"_s, clientList, {u"1"_s, u"V"_s}};
const Run addTwoClients{u"klient"_s, clientList, {u"2"_s, u"B"_s}};
const Run payOne{u"zaplata"_s, paymentsFile, {u"1"_s, u"V"_s}};
const Run payTwo{u"zaplata"_s, paymentsFile, {u"2"_s, u"B"_s}};

// A register kept open by a stopped station cannot be replaced on a share,
// so while one is stopped with it open the others only append.
const std::vector<Run> appendsAndDelete{deleteFirst, appendTwo};
const std::vector<Run> appends{appendTwo};

const std::vector<Pair> pairs = {
    {"rejestr.dopisz", "append", Start::Ready, appendOne, appends, {registerFile}, Verdict::Refused},
    {"rejestr.dopisz", "issue", Start::Ready, issueOne, {issueTwo}, {registerFile, parametersFile}, Verdict::Refused},
    {"plik.zmien",
     "issue",
     Start::Ready,
     issueOne,
     {issueTwo},
     {registerFile, parametersFile},
     Verdict::DoneNumberNotWrittenBack},
    {"zwolnij", "issue", Start::Ready, issueOne, {issueTwo}, {registerFile, parametersFile}, Verdict::Done},
    // Stopped before the note of the numbers in use, and with its write past
    // the check: a note left out or landing late never lets a number repeat.
    {"rejestr.numery", "issue", Start::Ready, issueOne, {issueTwo}, {registerFile, parametersFile}, Verdict::Done},
    {"po:rejestr.numery", "issue", Start::Ready, issueOne, {issueTwo}, {registerFile, parametersFile}, Verdict::Done},
    {"rejestr.dopisz",
     "issue batch",
     Start::Ready,
     issueBatch,
     {issueTwo},
     {registerFile, parametersFile},
     Verdict::Refused},
    {"plik.zmien",
     "issue batch",
     Start::Ready,
     issueBatch,
     {issueTwo},
     {registerFile, parametersFile},
     Verdict::DoneNumberNotWrittenBack},
    {"rejestr.zapisz",
     "save in place",
     Start::Ready,
     {u"popraw"_s, registerFile, {u"C-3"_s}},
     appends,
     {registerFile},
     Verdict::Refused},
    {"rejestr.usun.kopia",
     "delete",
     Start::Ready,
     {u"usun"_s, registerFile, {u"C-3"_s}},
     appendsAndDelete,
     {registerFile},
     Verdict::Refused},
    {"rejestr.usun",
     "delete",
     Start::Ready,
     {u"usun"_s, registerFile, {u"C-3"_s}},
     appendsAndDelete,
     {registerFile},
     Verdict::Refused},
    {"rejestr.porzuc", "append", Start::DeleteAbandoned, appendOne, appendsAndDelete, {registerFile}, Verdict::Refused},
    {"rejestr.dokoncz", "append", Start::DeleteStopped, appendOne, appendsAndDelete, {registerFile}, Verdict::Refused},
    {"plik.zmien",
     "seller data",
     Start::Ready,
     {u"firma"_s, sellerFile, {u"sprzedawca1"_s, u"Stacja V"_s}},
     {{u"firma"_s, sellerFile, {u"bank"_s, u"Bank B"_s}}},
     {sellerFile},
     Verdict::Refused},
    {"plik.zmien", "list edit", Start::Ready, addClient, {addTwoClients}, {clientList}, Verdict::Refused},
    {"plik.zmien", "payment", Start::Ready, payOne, {payTwo}, {paymentsFile}, Verdict::Refused},
    {"plik.utworz", "list creation", Start::NoClientList, addClient, {addTwoClients}, {clientList}, Verdict::Refused},
    {"plik.zapisz",
     "parameters",
     Start::Ready,
     {u"parametry"_s, parametersFile, {u"1"_s, u"V"_s}},
     {{u"parametry"_s, parametersFile, {u"1"_s, u"B"_s}}},
     {parametersFile},
     Verdict::Refused},
    // Stopped between the look at its lock and the write of its beat, and
    // woken while the station that took the lock over (the owner file it
    // still has open) holds it.
    {"bicie", "lock held", Start::Ready, {u"trzymaj"_s, registerFile, {}}, {}, {registerFile}, Verdict::LockLost},
    // Frozen with the write past its check: it lands over the others' bills.
    {"po:rejestr.dopisz", "append", Start::Ready, appendOne, appends, {registerFile}, Verdict::DoneLate},
    {"po:rejestr.dopisz",
     "issue",
     Start::Ready,
     issueOne,
     {issueTwo},
     {registerFile, parametersFile},
     Verdict::DoneLateNumberNotWrittenBack},
    {"po:rejestr.dopisz",
     "issue batch",
     Start::Ready,
     issueBatch,
     {issueTwo},
     {registerFile, parametersFile},
     Verdict::DoneLateNumberNotWrittenBack},
    // The station that took the lock over removed the rebuilt register first.
    {"po:rejestr.usun",
     "delete",
     Start::Ready,
     {u"usun"_s, registerFile, {u"C-3"_s}},
     appendsAndDelete,
     {registerFile},
     Verdict::Refused},
    {"po:rejestr.zapisz",
     "save in place",
     Start::Ready,
     {u"popraw"_s, registerFile, {u"C-3"_s}},
     appends,
     {registerFile},
     Verdict::DoneLate},
};

// A share that gives a new file rights of its own has the register copied
// over in place by a delete: stopped in the copy, the delete is decided and
// the next station finishes it.
const std::vector<Pair> sharePairs = [] {
    std::vector<Pair> all = pairs;
    // A one-record file is kept per workstation: on one disk the two
    // stations are one.
    all.push_back({"po:plik.zmien",
                   "seller data",
                   Start::Ready,
                   {u"firma"_s, sellerFile, {u"sprzedawca1"_s, u"Stacja V"_s}},
                   {{u"firma"_s, sellerFile, {u"bank"_s, u"Bank B"_s}}},
                   {sellerFile},
                   Verdict::DoneLate});
    all.push_back({"po:plik.zmien", "list edit", Start::Ready, addClient, {addTwoClients}, {clientList},
                   Verdict::DoneLate});
    // The late payment and the others' it replaced both stay: payments are
    // only added.
    all.push_back({"po:plik.zmien", "payment", Start::Ready, payOne, {payTwo}, {paymentsFile}, Verdict::DoneLate});
    all.push_back({"po:plik.zapisz",
                   "parameters",
                   Start::Ready,
                   {u"parametry"_s, parametersFile, {u"1"_s, u"V"_s}},
                   {{u"parametry"_s, parametersFile, {u"1"_s, u"B"_s}}},
                   {parametersFile},
                   Verdict::DoneLate});
    all.push_back({"rejestr.przepisz",
                   "delete in place",
                   Start::Ready,
                   {u"usun"_s, registerFile, {u"C-3"_s}},
                   appendsAndDelete,
                   {registerFile},
                   Verdict::Done});
    return all;
}();

std::string nameOf(const ::testing::TestParamInfo<Pair> &info)
{
    std::string name = std::string(info.param.kind) + "_at_" + info.param.step;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

QByteArray zeros(qsizetype size)
{
    return QByteArray(size, '\0');
}

QString tagOf(const TDokument &d)
{
    return d.odbiorca1.text().mid(7);
}

// Written by rachunekZNumeru (the number aside, which an issue gives).
bool whole(const TDokument &d)
{
    const QString tag = tagOf(d);
    return d.odbiorca1.text() == u"Klient " + tag && d.podpis.text() == u"Podpis " + tag
        && d.tabela[0][0].text() == u"Usługa " + tag && d.rodzaj.text() == u"F";
}

QString sellerField(const TFirma &f, const QString &name)
{
    QString value;
    pola(f, [&](const char *field, const auto &v) {
        if (name == QLatin1String(field))
            value = v.text();
    });
    return value;
}

QStringList arguments(const Run &run, const QString &root, const char *stopAt = nullptr)
{
    QStringList a{u"--szybko"_s};
    if (stopAt)
        a << u"--zatrzymaj"_s << QString::fromLatin1(stopAt);
    return a << run.mode << (run.file.isEmpty() ? root : root + u'/' + run.file) << run.rest;
}

// Fills an empty data folder; returns the bills its register holds, or will
// hold once a stopped delete is finished.
QStringList prepare(Start start, const QString &root)
{
    for (const char *sub : {"Admini", "Uslugi", "Szablony", "FONT"})
        QDir().mkpath(root + u'/' + QLatin1String(sub));
    putFile(root + u'/' + parametersFile, zeros(sizeof(TRachunekParam)));
    putFile(root + u'/' + sellerFile, zeros(sizeof(TFirma)));
    if (start != Start::NoClientList) {
        const auto list = nowaListaKlientow();
        putFile(root + u'/' + clientList, QByteArray(reinterpret_cast<const char *>(list.get()), sizeof *list));
    }
    QByteArray full = bytesOf(startOfPadRecord(QDate(2026, 12, 15)));
    QByteArray withoutSecond = full;
    QStringList bills;
    for (int i = 1; i <= 5; ++i) {
        const QString numer = QStringLiteral("C-%1").arg(i);
        full += bytesOf(rachunekZNumeru(numer));
        if (i != 2)
            withoutSecond += bytesOf(rachunekZNumeru(numer));
        if (i != 2 || start != Start::DeleteStopped)
            bills << numer;
    }
    if (start == Start::DeleteStopped)
        putFile(root + u'/' + rebuiltRegister, withoutSecond);
    else
        putFile(root + u'/' + registerFile, full);
    if (start == Start::DeleteAbandoned)
        putFile(root + u'/' + rebuiltRegister, withoutSecond);
    return bills;
}

// What the data folder holds after a trial, read as bytes: no lock taken.
struct Stored
{
    explicit Stored(const QString &root)
        : registerBytes(fileBytes(root + u'/' + registerFile))
    {
        for (qsizetype at = 0; at + qsizetype(sizeof(TDokument)) <= registerBytes.size(); at += sizeof(TDokument)) {
            TDokument d;
            std::memcpy(&d, registerBytes.constData() + at, sizeof d);
            records.push_back(d);
        }
        read(root + u'/' + parametersFile, &parameters, sizeof parameters);
        read(root + u'/' + sellerFile, &seller, sizeof seller);
        if (read(root + u'/' + clientList, clients.get(), sizeof(TKlienci)))
            clients.reset();
        payments = zaplaty::czytaj(root + u'/' + registerFile);
    }

    // The bills (not the start of the pad) made from `tag`.
    std::vector<const TDokument *> tagged(const QString &tag) const
    {
        std::vector<const TDokument *> found;
        for (const TDokument &d : records)
            if (!isStartOfPad(d) && tagOf(d) == tag)
                found.push_back(&d);
        return found;
    }
    int clientsNamed(const QString &name) const
    {
        int n = 0;
        for (int slot = 0; clients && slot < TKlienci::slots; ++slot)
            n += clients->odbiorca1[slot].text() == name;
        return n;
    }

    // Whether the change `id` acknowledged by a station in `mode` is there.
    bool inPlace(const QString &mode, const QString &id) const
    {
        const QString tag = id.section(u' ', 0, 0);
        const auto bills = tagged(tag);
        if (mode == u"dopisz")
            return bills.size() == 1;
        if (mode == u"wystaw" || mode == u"wystaw_razem")
            return bills.size() == 1 && (id.count(u' ') == 0 || bills[0]->numerator.text() == id.section(u' ', 1));
        if (mode == u"popraw")
            return bills.size() == 1 && bills[0]->odbiorca2.text() == u"zmieniony";
        if (mode == u"usun")
            return bills.empty();
        if (mode == u"firma")
            return sellerField(seller, id.section(u'=', 0, 0)) == id.section(u'=', 1);
        if (mode == u"klient")
            return clientsNamed(id) == 1;
        if (mode == u"parametry")
            return parameters.miejscowosc.text() == id;
        if (mode == u"zaplata")
            return std::count_if(payments.begin(), payments.end(), [&](const Zaplata &z) { return z.rachunek.numer == id; })
                == 1;
        ADD_FAILURE() << "no check for " << mode.toStdString();
        return false;
    }

    QByteArray registerBytes;
    std::vector<TDokument> records;
    TRachunekParam parameters{};
    TFirma seller{};
    std::unique_ptr<TKlienci> clients = std::make_unique<TKlienci>();
    std::vector<Zaplata> payments;

private:
    // True when the file is not there whole.
    static bool read(const QString &path, void *record, qsizetype size)
    {
        const QByteArray bytes = fileBytes(path);
        if (bytes.size() != size)
            return true;
        std::memcpy(record, bytes.constData(), size);
        return false;
    }
};

struct Outcome
{
    int acknowledged = 0;
    int lostBeforeRepair = 0;
    int lost = 0; // changes acknowledged, and bills nobody deleted, not there
    int reported = 0; // late writes and bills put back the stations told of
    QString verdict;
    QStringList faults;
};

struct Change
{
    QString mode;
    QString id;
};

// What a stopped station must not leave: locks, temporary files, a rebuilt register.
QStringList leftovers(const QString &root)
{
    QStringList found;
    for (const char *sub : {"Admini", "Uslugi"}) {
        const QDir dir(root + u'/' + QLatin1String(sub));
        for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (SharedLock::isLockName(name) || temporaryFile(name) || name == QFileInfo(rebuiltRegister).fileName())
                found << QLatin1String(sub) + u'/' + name;
    }
    return found;
}

// `numbersTwiceTold`: a number given twice is no fault, the stations said so.
Outcome check(const QString &root, const QStringList &prepared, const std::vector<Change> &acknowledged,
              const std::vector<Change> &refused, bool issued, bool numbersTwiceTold = false)
{
    Outcome o;
    const Stored s(root);
    if (s.registerBytes.size() % sizeof(TDokument) != 0)
        o.faults << u"the register ends in a broken record"_s;
    if (s.records.empty() || !isStartOfPad(s.records[0]))
        o.faults << u"the register does not start with the start of the pad"_s;
    std::map<QString, int> numbers;
    QStringList known = prepared;
    for (const Change &c : acknowledged)
        known << c.id.section(u' ', 0, 0);
    qint64 highest = 0;
    for (qsizetype i = 1; i < qsizetype(s.records.size()); ++i) {
        const TDokument &d = s.records[i];
        if (!whole(d))
            o.faults << QStringLiteral("record %1 is not whole").arg(i + 1);
        if (++numbers[d.numerator.text()] == 2 && !numbersTwiceTold)
            o.faults << QStringLiteral("number %1 twice").arg(d.numerator.text());
        if (!known.contains(tagOf(d)))
            o.faults << QStringLiteral("bill %1 stored though no station was told so").arg(tagOf(d));
        highest = std::max(highest, d.numerator.text().toLongLong());
    }
    for (const QString &bill : prepared) {
        const bool deleted = std::any_of(acknowledged.begin(), acknowledged.end(),
                                         [&](const Change &c) { return c.mode == u"usun" && c.id == bill; });
        if (s.tagged(bill).size() != (deleted ? 0u : 1u)) {
            ++o.lost;
            o.faults << QStringLiteral("bill %1 stored %2 times").arg(bill).arg(s.tagged(bill).size());
        }
    }
    for (const Change &c : acknowledged) {
        if (!s.inPlace(c.mode, c.id)) {
            ++o.lost;
            o.faults << QStringLiteral("acknowledged %1 %2 is not there").arg(c.mode, c.id);
        }
    }
    for (const Change &c : refused)
        if (s.inPlace(c.mode, c.id))
            o.faults << QStringLiteral("refused %1 %2 was made").arg(c.mode, c.id);
    // After a late write the running number may stay behind the numbers it
    // gave: the next issue takes its number from the register.
    if (issued && !numbersTwiceTold && s.parameters.numerator.text() != QString::number(highest))
        o.faults
            << QStringLiteral("running number %1, highest bill %2").arg(s.parameters.numerator.text()).arg(highest);
    if (const QStringList left = leftovers(root); !left.isEmpty())
        o.faults << u"left behind: "_s + left.join(u", ");
    return o;
}

QString verdictOf(int exit, const Stacja &s)
{
    const bool done = !s.said(u"ok"_s).isEmpty();
    const bool refused = !s.said(u"odmowa"_s).isEmpty();
    if (exit == 3 && refused && !done)
        return QString::fromLatin1(text(Verdict::Refused));
    if (exit == 4 && !s.said(u"utracona"_s).isEmpty())
        return QString::fromLatin1(text(Verdict::LockLost));
    const bool late = !s.said(u"ostrzezenie"_s).filter(u"przejęło jednak w tym czasie inne stanowisko"_s).isEmpty();
    if (exit == 0 && done && !refused && late)
        return QString::fromLatin1(
            text(s.said(u"uwaga"_s).isEmpty() ? Verdict::DoneLate : Verdict::DoneLateNumberNotWrittenBack));
    if (exit == 0 && done && !refused)
        return QString::fromLatin1(
            text(s.said(u"uwaga"_s).isEmpty() ? Verdict::Done : Verdict::DoneNumberNotWrittenBack));
    return QStringLiteral("failed (exit %1)").arg(exit);
}

QString describe(const QString &who, const Stacja &s)
{
    return who + u":\n" + s.log();
}

// Where the stations work: the frozen one, the others, and where the result is read.
struct Roots
{
    QString frozen, others, data;
};

Outcome trial(const Pair &p, const Roots &r)
{
    const QStringList prepared = prepare(p.start, r.data);
    std::vector<Change> acknowledged, refused;
    const auto collect = [&](const Run &run, const Stacja &s) {
        for (const QString &id : s.said(u"ok"_s))
            acknowledged.push_back({run.mode, id});
        for (const QString &line : s.said(u"odmowa"_s))
            refused.push_back({run.mode, line.section(u':', 0, 0)});
    };
    QStringList faults;
    Stacja frozen(arguments(p.frozen, r.frozen, p.step));
    if (!frozen.waitUntilStopped(60000))
    {
        Outcome o;
        o.verdict = u"never stopped"_s;
        o.faults << describe(u"did not stop at its step"_s, frozen);
        return o;
    }
    for (const Run &run : p.others) {
        Stacja other(arguments(run, r.others));
        if (const int exit = other.finish(120000); exit != 0)
            faults << describe(QStringLiteral("another station ended with %1").arg(exit), other);
        collect(run, other);
    }
    QStringList held{u"--szybko"_s, u"trzymaj"_s};
    for (const QString &file : p.held)
        held << r.others + u'/' + file;
    Stacja holder(held);
    if (!holder.waitForLine(u"trzymam"_s, 60000))
        faults << describe(u"the holder took no lock"_s, holder);
    frozen.resume();
    frozen.endInput();
    const int exit = frozen.finish(60000);
    holder.endInput();
    if (holder.finish(60000) != 0)
        faults << describe(u"the holder lost its lock"_s, holder);
    collect(p.frozen, frozen);

    const bool issued = p.frozen.mode.startsWith(u"wystaw");
    const bool late = QByteArray(p.step).startsWith("po:");
    const int lostBefore = check(r.data, prepared, acknowledged, refused, issued, late).lost;
    int reported = frozen.said(u"ostrzezenie"_s).size();
    const bool oneRecord = p.frozen.file != registerFile && !p.frozen.file.isEmpty();
    if (late && oneRecord) {
        // The other station brings its change back; the late one's goes.
        Stacja back({u"--szybko"_s, u"przywroc"_s, r.others});
        if (back.finish(60000) != 0 || back.said(u"przywrocono"_s).isEmpty())
            faults << describe(u"the other station brought nothing back"_s, back);
        const QStringList replaced = frozen.said(u"ok"_s);
        if (p.frozen.mode != u"zaplata")
            std::erase_if(acknowledged,
                          [&](const Change &c) { return c.mode == p.frozen.mode && replaced.contains(c.id); });
    } else if (late) {
        // The next change of the register on each station.
        for (const QString &station : {r.others, r.frozen}) {
            Stacja next({u"--szybko"_s, u"dostep"_s, station + u'/' + registerFile});
            if (next.finish(60000) != 0)
                faults << describe(u"the next access failed"_s, next);
            reported += int(next.said(u"ostrzezenie"_s).size());
        }
    }
    Outcome o = check(r.data, prepared, acknowledged, refused, issued, late);
    o.acknowledged = int(acknowledged.size());
    o.lostBeforeRepair = lostBefore;
    o.reported = reported;
    o.verdict = verdictOf(exit, frozen);
    if (o.verdict != QLatin1String(text(p.expected)))
        faults << describe(u"verdict "_s + o.verdict, frozen);
    o.faults = faults + o.faults;
    return o;
}

class FrozenHolder : public ::testing::TestWithParam<Pair>
{
protected:
    virtual Roots newDataFolder() = 0;

    void runTrials(const char *place)
    {
        const Pair &p = GetParam();
        const int trials = std::max(1, qEnvironmentVariableIntValue("FREEZE_TRIALS"));
        Outcome all;
        std::map<QString, int> verdicts;
        for (int i = 1; i <= trials; ++i) {
            const Roots roots = newDataFolder();
            const Outcome o = trial(p, roots);
            all.acknowledged += o.acknowledged;
            all.lostBeforeRepair += o.lostBeforeRepair;
            all.lost += o.lost;
            all.reported += o.reported;
            ++verdicts[o.verdict];
            EXPECT_EQ(o.faults, QStringList()) << "trial " << i;
        }
        QStringList said;
        for (const auto &[verdict, times] : verdicts)
            said << QStringLiteral("%1 %2").arg(verdict).arg(times);
        std::printf("matrix step %-20s kind %-13s place %-5s trials %d acknowledged %d lost before repair %d "
                    "after %d reported %d frozen station: %s\n",
                    p.step, p.kind, place, trials, all.acknowledged, all.lostBeforeRepair, all.lost, all.reported,
                    qPrintable(said.join(u", ")));
    }
};

class FrozenHolderLocal : public FrozenHolder
{
protected:
    Roots newDataFolder() override
    {
        m_folder.emplace();
        return {m_folder->path(), m_folder->path(), m_folder->path()};
    }

private:
    std::optional<QTemporaryDir> m_folder;
};

class FrozenHolderOnShare : public FrozenHolder
{
protected:
    void SetUp() override
    {
        if (QFile::exists(shareFolder + u"/niedostepny"))
            GTEST_SKIP() << "SKIPPED: no Samba share to test on: "
                         << fileBytes(shareFolder + u"/niedostepny").trimmed().toStdString();
        ASSERT_TRUE(QFile::exists(shareFolder + u"/stacja1.sciezka")) << "the share was not set up (udzial.sh start)";
    }

    Roots newDataFolder() override
    {
        // A folder of its own for each trial: a network client lists what
        // an earlier trial's folder held for a while after it is gone.
        const QString name =
            u"zamrozenie-"_s + QString::fromStdString(nameOf({GetParam(), 0})) + u'-' + QString::number(++m_trials);
        const QString server = shareFolder + u"/dane/" + name;
        QDir(server).removeRecursively();
        return {station(1) + u'/' + name, station(2) + u'/' + name, server};
    }

private:
    int m_trials = 0;

    static QString station(int n)
    {
        return QString::fromLocal8Bit(fileBytes(shareFolder + QStringLiteral("/stacja%1.sciezka").arg(n))).trimmed();
    }
};

} // namespace

TEST_P(FrozenHolderLocal, WritesNothingAfterItsLockWasTakenOver)
{
    runTrials("local");
}

TEST_P(FrozenHolderOnShare, WritesNothingAfterItsLockWasTakenOver)
{
    runTrials("share");
}

INSTANTIATE_TEST_SUITE_P(Steps, FrozenHolderLocal, ::testing::ValuesIn(pairs), nameOf);
INSTANTIATE_TEST_SUITE_P(Steps, FrozenHolderOnShare, ::testing::ValuesIn(sharePairs), nameOf);
