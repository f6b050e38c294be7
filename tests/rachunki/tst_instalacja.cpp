// The tool as a package lays it out: the printing helper is found from the
// tool's own folder, whatever the prefix the files were put under.

#include "tests/rachunki/narzedzie_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

TEST_F(NarzedzieTest, AnInstalledToolPrintsWithTheHelperWhereThePackagePutsIt)
{
    const QString zbudowany = QStringLiteral(RACHUNKI_PROGRAM);
    const QString bin = path(u"opt/biuro/bin"_s), libexec = path(u"opt/biuro/libexec/rachunek"_s);
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(libexec));
    ASSERT_TRUE(QFile::copy(zbudowany, bin + u"/rachunki"_s));
    ASSERT_TRUE(QFile::copy(QFileInfo(zbudowany).dir().filePath(u"rachunki-druk"_s), libexec + u"/rachunki-druk"_s));
    const QString tool = bin + u"/rachunki"_s;
    const QString dane = path(u"dane"_s);
    ASSERT_EQ(uruchomProgram(tool, {"zaloz", dane}).status, 0);
    putFile(path(u"wiersz.csv"_s), "Nabywca;Usługa;Ilość;Cena\nJan Kowalski;Lekcja;1;50\n");
    ASSERT_EQ(uruchomProgram(tool, {"--katalog", dane, "wystaw", path(u"wiersz.csv"_s)}).status, 0);

    const Wynik druk = uruchomProgram(tool, {"--katalog", dane, "drukuj", "2", "--pdf", path(u"r.pdf"_s)});
    EXPECT_EQ(druk.status, 0) << druk;
    EXPECT_TRUE(fileBytes(path(u"r.pdf"_s)).startsWith("%PDF")) << druk;

    // Without it, the tool says where it looked.
    QFile::remove(libexec + u"/rachunki-druk"_s);
    const Wynik bez = uruchomProgram(tool, {"--katalog", dane, "drukuj", "2", "--pdf", path(u"s.pdf"_s)});
    EXPECT_EQ(bez.status, 1);
    EXPECT_TRUE(bez.err.contains(bin + u"/rachunki-druk"_s) && bez.err.contains(libexec + u"/rachunki-druk"_s))
        << bez;
    EXPECT_FALSE(QFileInfo::exists(path(u"s.pdf"_s)));
}
