/*
 * Finds the data root from a small pointer file in the start folder's Admini subfolder. If the
 * file is missing it is created to point at the start folder; if it exists, its tryb byte selects
 * the local path, the network path or the start folder itself. The tests write such files, call
 * the lookup and check both the returned root and the bytes on disk.
 */
#include "data/katalog_danych.h"
#include "data/one_record_file.h"
#include "data/siec.h"
#include "tests/test_support.h"

class DataRootTest : public TempFolderTest
{
protected:
    void writePointer(unsigned char tryb, const QString &lokalna, const QString &sieciowa)
    {
        // Zeroed first, so bytes past the end of each text are zero in the file.
        TSiec siec{};
        siec.tryb = tryb;
        siec.sciezka_lokalna.setText(lokalna);
        siec.sciezka_sieciowa.setText(sieciowa);
        writeRecordFile(path("Admini/siec.dat"), siec);
    }
};

TEST_F(DataRootTest, NewPointerFileNamesTheStartFolder)
{
    makeFolder(QStringLiteral("Admini"));
    EXPECT_EQ(UstalKatalogDanych(root()), root());

    const QByteArray folder = root().toUtf8();
    // 403 bytes are one for tryb and two texts of 201, each a length byte with room for 200
    // characters.
    QByteArray expected(403, '\0');
    expected[0] = 1;
    expected[1] = char(folder.size());
    expected.replace(2, folder.size(), folder);
    EXPECT_EQ(fileBytes(path("Admini/siec.dat")), expected);
}

TEST_F(DataRootTest, ExistingPointerFileInAnyCaseIsUsed)
{
    makeFolder(QStringLiteral("ADMINI"));
    TSiec siec{};
    siec.tryb = 2;
    siec.sciezka_sieciowa.setText(QStringLiteral("/mnt/serwer/dane"));
    writeRecordFile(path("ADMINI/SIEC.DAT"), siec);
    EXPECT_EQ(UstalKatalogDanych(root()), QStringLiteral("/mnt/serwer/dane"));
    // A lookup that missed the upper-case name would have left a second pointer file here.
    EXPECT_EQ(entries(QStringLiteral("ADMINI")), QStringList{"SIEC.DAT"});
}

TEST_F(DataRootTest, TrybChoosesTheRoot)
{
    makeFolder(QStringLiteral("Admini"));
    const struct
    {
        unsigned char tryb;
        QString root;
    } cases[] = {
        {1, QStringLiteral("/srv/lokalne")},
        {2, QStringLiteral("/mnt/sieciowe")},
        {0, root()},
        {3, root()},
        {255, root()},
    };
    for (const auto &c : cases) {
        // Both paths are filled in every case, so only tryb can account for the root returned.
        writePointer(c.tryb, QStringLiteral("/srv/lokalne"), QStringLiteral("/mnt/sieciowe"));
        EXPECT_EQ(UstalKatalogDanych(root()), c.root) << "tryb " << int(c.tryb);
    }
}

TEST_F(DataRootTest, StartFolderTheFieldCannotHoldStaysTheRoot)
{
    // The length is always 221: a root of 20 characters gets a slash and 200 letters. That is over
    // the 200 the field holds.
    const QString longFolder = root() + u'/' + QString(220 - root().size(), u'd');
    const QString foreignFolder = root() + QStringLiteral("/日本");
    for (const QString &start : {longFolder, foreignFolder}) {
        ASSERT_TRUE(QDir().mkpath(start + QStringLiteral("/Admini")));
        EXPECT_EQ(UstalKatalogDanych(start), start);
        const QByteArray pointer = fileBytes(start + QStringLiteral("/Admini/siec.dat"));
        ASSERT_EQ(pointer.size(), 403);
        EXPECT_EQ(pointer[0], 0) << "tryb 0: the start folder stays the root";
        // The path is still stored, cut to 200 for the long folder; in the foreign one each
        // character takes one byte, whether or not the code page has it.
        EXPECT_EQ(static_cast<unsigned char>(pointer[1]), std::min<int>(start.size(), 200));
    }
}

TEST_F(DataRootTest, FailuresAreTold)
{
    EXPECT_EQ(ioMessageOf([&] { UstalKatalogDanych(root()); }), QStringLiteral("Invalid filename."))
        << "no Admini folder, and none is created";
    EXPECT_TRUE(entries().isEmpty());

    makeFolder(QStringLiteral("Admini"));
    // An empty file is not treated like a missing one: it is reported, because replacing it could
    // discard a setting.
    putFile(path("Admini/siec.dat"), "");
    EXPECT_EQ(ioMessageOf([&] { UstalKatalogDanych(root()); }), QStringLiteral("Read beyond end of file."));
    EXPECT_EQ(fileBytes(path("Admini/siec.dat")), "") << "an existing file is never recreated";
}
