/*
 * Resolves backslash paths below a temporary root and compares the result with the real spelling
 * on disk. Folders and files are matched one component at a time, and a component with no match is
 * kept as given.
 */
#include "data/data_path.h"
#include "tests/test_support.h"

class DataPathTest : public TempFolderTest
{};

TEST_F(DataPathTest, ComponentsMatchExistingEntriesWithoutRegardToCase)
{
    makeFolder(QStringLiteral("Admini"));
    putFile(path("Admini/Rachunek.DAT"), "x");
    EXPECT_EQ(dataPath(root(), QStringLiteral("\\ADMINI\\rachunek.dat")), path("Admini/Rachunek.DAT"));
    EXPECT_EQ(dataPath(root(), QStringLiteral("\\admini\\firma.dat")), path("Admini/firma.dat"))
        << "a missing file keeps its spelling in the found folder";
    EXPECT_EQ(dataPath(root(), QStringLiteral("\\Uslugi\\uslugi.dat")), path("Uslugi/uslugi.dat"));
    // The root's own trailing slash must not be doubled in the result.
    EXPECT_EQ(dataPath(root() + u'/', QStringLiteral("\\Admini\\x")), path("Admini/x"));
    EXPECT_EQ(dataPath(root(), QStringLiteral("FONT\\a.dat")), path("FONT/a.dat"));
}

TEST_F(DataPathTest, ExactSpellingWinsOverAnotherCase)
{
    // Both spellings side by side need a case-sensitive file system; taking whichever entry
    // matched first would fail one of the two checks.
    makeFolder(QStringLiteral("ADMINI"));
    makeFolder(QStringLiteral("admini"));
    EXPECT_EQ(dataPath(root(), QStringLiteral("\\admini\\a")), path("admini/a"));
    EXPECT_EQ(dataPath(root(), QStringLiteral("\\ADMINI\\a")), path("ADMINI/a"));
}

TEST_F(DataPathTest, PolishLettersMatchInEitherCase)
{
    // Folding the case of ASCII letters alone would miss ł against Ł.
    makeFolder(QStringLiteral("Usługi"));
    EXPECT_EQ(dataPath(root(), QStringLiteral("\\USŁUGI\\a")), path("Usługi/a"));
}
