// Data files and folders that are symbolic links, as offices make them to a
// network share: a link is followed, never replaced; a link to something
// missing (a share not mounted) is said, naming both, by every command.

#include "data/dokument.h"
#include "tests/rachunki/narzedzie_test.h"

#include <QFileInfo>

class Dowiazania : public NarzedzieTest
{
protected:
    void SetUp() override
    {
        const Wynik w = narzedzie({"zaloz", root()});
        ASSERT_EQ(w.status, 0) << w;
        putFile(path("w.csv"), "Nabywca;Usługa;Ilość;Cena\nAnna;Lekcja;1;50\n");
    }
    // `relative` becomes a link to `target`.
    void link(const QString &relative, const QString &target) const
    {
        QFile::remove(path(relative));
        ASSERT_TRUE(QFile::link(target, path(relative)));
    }
    QString linkText(const QString &relative, const QString &target) const
    {
        return u"Nie ma " + QDir::toNativeSeparators(target) + u", do którego prowadzi dowiązanie "
            + QDir::toNativeSeparators(path(relative)) + u" (czy dysk sieciowy jest podłączony?).";
    }
};

// The register and a parameter file leading to a share that is not mounted:
// every command that needs them says so and makes nothing in their place;
// sprawdz names them.
TEST_F(Dowiazania, ALinkToSomethingMissingIsSaidAndNeverReplaced)
{
    const QString share = path("niepodlaczony");
    makeFolder(QStringLiteral("niepodlaczony"));
    const struct
    {
        const char *plik;
        QStringList polecenie;
    } przypadki[] = {
        {"Uslugi/dokumenty_r.dat", {"wystaw", path("w.csv")}},
        {"Uslugi/dokumenty_r.dat", {"lista"}},
        {"Admini/rachunek.dat", {"parametry", "--miejscowosc", "Kraków"}},
        {"Admini/rachunek.dat", {"wystaw", path("w.csv")}},
        {"Admini/firma.dat", {"firma", "--sprzedawca1", "Zakład"}},
    };
    for (const auto &p : przypadki) {
        const QString plik = QString::fromLatin1(p.plik);
        const QString cel = share + u'/' + QFileInfo(plik).fileName();
        link(plik, cel);
        const Wynik w = run(p.polecenie);
        EXPECT_NE(w.status, 0) << w;
        EXPECT_TRUE(w.err.contains(linkText(plik, cel))) << w;
        EXPECT_EQ(QFileInfo(path(plik)).symLinkTarget(), cel) << p.plik;
        EXPECT_EQ(QDir(share).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        const Wynik s = run({"sprawdz"});
        EXPECT_EQ(s.status, 1) << s;
        EXPECT_TRUE(s.out.contains(linkText(plik, cel))) << s;
        ASSERT_TRUE(QFile::remove(path(plik)));
    }
}

// Links to files that are there: what is written goes to the target, the
// link stays a link, and nothing is left beside either.
TEST_F(Dowiazania, WritesThroughALinkGoToItsTarget)
{
    makeFolder(QStringLiteral("udzial/Admini"));
    makeFolder(QStringLiteral("udzial/Uslugi"));
    ASSERT_EQ(run({"wystaw", path("w.csv")}).status, 0);
    for (const char *plik : {"Admini/rachunek.dat", "Uslugi/dokumenty_r.dat"}) {
        ASSERT_TRUE(QFile::rename(path(plik), path(QStringLiteral("udzial/") + QLatin1String(plik))));
        link(QString::fromLatin1(plik), path(QStringLiteral("udzial/") + QLatin1String(plik)));
    }
    const Wynik p = run({"parametry", "--miejscowosc", "Kraków"});
    ASSERT_EQ(p.status, 0) << p;
    const Wynik w = run({"wystaw", path("w.csv")});
    ASSERT_EQ(w.status, 0) << w;
    EXPECT_TRUE(QFileInfo(path("Admini/rachunek.dat")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("Uslugi/dokumenty_r.dat")).isSymLink());
    EXPECT_TRUE(run({"parametry"}).out.contains(u"Kraków"));
    EXPECT_EQ(QFileInfo(path("udzial/Uslugi/dokumenty_r.dat")).size(), 3 * qint64(sizeof(TDokument)));
    EXPECT_EQ(entries(QStringLiteral("udzial/Admini")), QStringList{"rachunek.dat"});
    EXPECT_EQ(entries(QStringLiteral("Admini")), (QStringList{"firma.dat", "firma.historia", "rachunek.dat"}));
}
