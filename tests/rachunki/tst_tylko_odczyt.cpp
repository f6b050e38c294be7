// A user who may only read the data folder (an accountant, a second office)
// lists, exports, totals, checks and prints the bills: reading needs read
// rights only. As root, the commands run as "nobody", whom the bits stop.

#include "tests/rachunki/narzedzie_test.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The tool and its helper laid out as installed, where "nobody" may run them
// (the build may lie in a folder only its owner may enter).
QString narzedzieDlaWszystkich()
{
    // Both are static: the copy is made once, on the first call, and the folder lasts until the
    // test program ends. `miejsce` has to come first, since the lambda below builds its paths from
    // it.
    static QTemporaryDir miejsce;
    static const QString program = []() -> QString {
        const QString zbudowany = QStringLiteral(RACHUNKI_PROGRAM);
        const QString bin = miejsce.filePath(QStringLiteral("bin"));
        const QString libexec = miejsce.filePath(QStringLiteral("libexec/rachunek"));
        QDir().mkpath(bin);
        QDir().mkpath(libexec);
        QFile::copy(zbudowany, bin + QStringLiteral("/rachunki"));
        QFile::copy(QFileInfo(zbudowany).dir().filePath(QStringLiteral("rachunki-druk")),
                    libexec + QStringLiteral("/rachunki-druk"));
        const QFile::Permissions wszyscy = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // A temporary folder is created for its owner alone, so it has to be opened along with
        // each folder on the way down; one closed level would keep "nobody" from the programs.
        const QString pliki[] = {miejsce.path(),
                                 bin,
                                 miejsce.filePath(QStringLiteral("libexec")),
                                 libexec,
                                 bin + QStringLiteral("/rachunki"),
                                 libexec + QStringLiteral("/rachunki-druk")};
        for (const QString &f : pliki)
            QFile::setPermissions(f, wszyscy);
        return bin + QStringLiteral("/rachunki");
    }();
    return program;
}

Wynik jakoCzytelnik(const QStringList &argumenty)
{
    // Permission bits do not stop root, so the tests would prove nothing if run directly. setpriv
    // changes user and group and clears the extra groups, which could otherwise still grant
    // access.
    if (runningAsRoot())
        return uruchomProgram(
            QStringLiteral("setpriv"),
            QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", narzedzieDlaWszystkich()} + argumenty);
    return uruchomProgram(QStringLiteral(RACHUNKI_PROGRAM), argumenty);
}

// Every folder below `folder` and itself, then every file: `katalogi` and
// `pliki` as permissions.
void ustawPrawa(const QString &folder, QFile::Permissions katalogi, QFile::Permissions pliki)
{
    // Hidden entries are included, so none is left with its old rights.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        QFile::setPermissions(f.filePath(), f.isDir() ? katalogi : pliki);
    }
    // The top folder comes last: once it loses the right to enter, an ordinary user could no
    // longer reach the entries below it.
    QFile::setPermissions(folder, katalogi);
}

constexpr QFile::Permissions odczyt = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
// Folders need this besides `odczyt`: without it their names can be listed but the files in them
// cannot be opened.
constexpr QFile::Permissions wejscie = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

} // namespace

class TylkoOdczyt : public NarzedzieTest
{
protected:
    // Runs even when an ASSERT ended the test early. The owner needs write rights on the folders
    // again before their contents can be deleted.
    void TearDown() override { ustawPrawa(root(), odczyt | wejscie | QFile::WriteOwner, odczyt | QFile::WriteOwner); }
};

TEST_F(TylkoOdczyt, EveryCommandThatOnlyReadsWorksOnAFolderTheUserCannotWrite)
{
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    ASSERT_EQ(run({"firma", "--sprzedawca1", "Zakład"}).status, 0);
    putFile(path("wystaw.csv"),
            "Nabywca;Usługa;Ilość;Cena;Data wystawienia\nAnna;Lekcja;2;50;2026-03-04\nJan;Lekcja;1;80;2026-03-05\n");
    ASSERT_EQ(run({"wystaw", path("wystaw.csv")}).status, 0);
    makeFolder(QStringLiteral("pdf"));
    ustawPrawa(root(), odczyt | wejscie, odczyt);
    // Must follow the pass over the whole tree, which would close this folder again. It is open to
    // others as well, because the reader may be "nobody" rather than the owner.
    QFile::setPermissions(path("pdf"), odczyt | wejscie | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    QByteArray przed;
    // The bytes of the four files are joined in a fixed order and taken again in the same order
    // after the commands, so one comparison covers them all.
    for (const char *plik : {"Uslugi/dokumenty_r.dat", "Admini/rachunek.dat", "Admini/firma.dat", "Admini/siec.dat"})
        przed += fileBytes(path(plik));

    const QStringList w = {"--katalog", root()};
    const struct
    {
        QStringList polecenie;
        const char *widac;
    } polecenia[] = {
        {{"lista"}, "Anna"},
        {{"eksport", "--json"}, "\"odbiorca1\""},
        {{"eksport", "--csv"}, "Jan"},
        {{"podliczenie", "2026"}, "180"},
        {{"sprawdz"}, "Nie znaleziono problemów."},
        {{"drukuj", "2", "--pdf", path("pdf/2.pdf")}, "pdf/2.pdf"},
        {{"firma"}, "Zakład"},
        {{"parametry"}, "numerator"},
    };
    // The commands go through jakoCzytelnik() and not run(), which is why --katalog is added here.
    // Anna's 2 × 50 and Jan's 80 make the 180 expected from "podliczenie".
    for (const auto &p : polecenia) {
        const Wynik r = jakoCzytelnik(w + p.polecenie);
        EXPECT_EQ(r.status, 0) << p.polecenie.join(u' ').toStdString() << '\n' << r;
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(p.widac))) << p.polecenie.join(u' ').toStdString() << '\n' << r;
    }
    EXPECT_TRUE(outputOf(QStringLiteral("pdftotext"), {path("pdf/2.pdf"), QStringLiteral("-")}).contains(u"Anna"))
        << "the PDF holds the bill";
    QByteArray po;
    for (const char *plik : {"Uslugi/dokumenty_r.dat", "Admini/rachunek.dat", "Admini/firma.dat", "Admini/siec.dat"})
        po += fileBytes(path(plik));
    EXPECT_EQ(po, przed);
}

// A folder the user may not look into, or a folder where the register
// should be, is an error naming the register, not an empty register.
TEST_F(TylkoOdczyt, AnUnreadableFolderOrAFolderInPlaceOfTheRegisterIsAnErrorNotAnEmptyRegister)
{
    ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
    ustawPrawa(root(), odczyt | wejscie, odczyt);
    // No rights at all on Uslugi, while the rest of the tree stays readable: the register cannot
    // even be looked up, which must not pass for a register that does not exist yet.
    ustawPrawa(path("Uslugi"), {}, {});
    for (const QStringList &polecenie : {QStringList{"lista"}, QStringList{"podliczenie", "2026"}}) {
        const Wynik w = jakoCzytelnik(QStringList{"--katalog", root()} + polecenie);
        EXPECT_NE(w.status, 0) << w;
        EXPECT_TRUE(w.err.contains(u"dokumenty_r.dat: brak dostępu"_qs)) << w;
    }
    const Wynik sprawdz = jakoCzytelnik({"--katalog", root(), "sprawdz"});
    EXPECT_EQ(sprawdz.status, 1) << sprawdz;
    // "sprawdz" reports the trouble as one of its findings, on standard output with status 1; the
    // two commands above report it on standard error.
    EXPECT_TRUE(sprawdz.out.contains(u"dokumenty_r.dat: brak dostępu"_qs)) << sprawdz;
    // Rights come back before the next step, which has to create an entry inside Uslugi.
    ustawPrawa(root(), odczyt | wejscie | QFile::WriteOwner, odczyt | QFile::WriteOwner);

    makeFolder(QStringLiteral("Uslugi/dokumenty_r.dat"));
    const Wynik lista = run({"lista"});
    EXPECT_NE(lista.status, 0) << lista;
    EXPECT_TRUE(lista.err.contains(u"dokumenty_r.dat"_qs)) << lista;
    EXPECT_TRUE(run({"sprawdz"}).out.contains(u"dokumenty_r.dat: to katalog, a nie plik rejestru\n"_qs));
}
