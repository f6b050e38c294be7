/*
 * Creates client and service lists and compares them with bytes built here from sizes and offsets
 * alone, so a change in the record types cannot hide itself. Other tests patch or shorten a
 * created file and read it back, to show which bytes belong to which slot and what a wrong length
 * does.
 */
#include "data/listy.h"
#include "tests/test_support.h"

namespace {

// A new list as the layout describes it, built from the offsets alone.
QByteArray expectedNewList(int size, int slots, int kodElement)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < slots; ++i) {
        // Only one-digit codes are padded: slot 0 gets 01, slot 9 gets 10 and slot 99 gets 100.
        QByteArray kod = QByteArray::number(i + 1);
        if (kod.size() == 1)
            kod.prepend('0');
        bytes[i * kodElement] = char(kod.size());
        bytes.replace(i * kodElement + 1, kod.size(), kod);
    }
    return bytes;
}

} // namespace

class ListyTest : public TempFolderTest
{};

TEST_F(ListyTest, NewClientListHasEveryCodeAndNothingElse)
{
    UtworzListeKlientow(path("klienci.dat"));
    const QByteArray bytes = fileBytes(path("klienci.dat"));
    // Compared inside EXPECT_TRUE so that a failure prints the size and not millions of bytes.
    EXPECT_TRUE(bytes == expectedNewList(3490698, 5001, 6)) << "size " << bytes.size();
    EXPECT_EQ(bytes.mid(0, 3), "\00201");
    EXPECT_EQ(bytes.mid(9 * 6, 3), "\00210");
    EXPECT_EQ(bytes.mid(5000 * 6, 5), "\0045001");
}

TEST_F(ListyTest, NewServiceListHasEveryCodeAndNothingElse)
{
    UtworzListeUslug(path("uslugi.dat"));
    const QByteArray bytes = fileBytes(path("uslugi.dat"));
    EXPECT_TRUE(bytes == expectedNewList(36984, 201, 4)) << "size " << bytes.size();
    EXPECT_EQ(bytes.mid(99 * 4, 4), "\003100");
    EXPECT_EQ(bytes.mid(200 * 4, 4), "\003201");
}

TEST_F(ListyTest, SlotsKeepTheirPlacesThroughAReadAndTheFirstRecordIsRead)
{
    UtworzListeUslug(path("a.usl"));
    // The codes fill 201 × 4 = 804 bytes and names take 101 each, so the name of slot 4 starts at
    // 1208. The literal below is split because the e after \xbf would otherwise be read as another
    // hexadecimal digit.
    QByteArray bytes = fileBytes(path("a.usl"));
    // Slot 4 in use, slot 3 empty.
    bytes.replace(804 + 4 * 101, 15,
                  "\016Strzy\xbf"
                  "enie psa");
    bytes.replace(32763 + 4 * 21, 6, "\00545.00");
    // The 500 extra bytes must be ignored, as only the first record is read.
    putFile(path("a.usl"), bytes + QByteArray(500, 'x'));

    const auto list = CzytajListeUslug(path("a.usl"));
    EXPECT_TRUE(list->nazwa[3].isEmpty());
    EXPECT_EQ(list->nazwa[4].text(), QStringLiteral("Strzyżenie psa"));
    EXPECT_EQ(list->brutto[4].text(), QStringLiteral("45.00"));
    EXPECT_EQ(list->kod[4].text(), QStringLiteral("05"));
}

TEST_F(ListyTest, ListShorterThanOneRecordIsNotRead)
{
    UtworzListeKlientow(path("a.kli"));
    // One byte short is enough to refuse the whole list.
    putFile(path("a.kli"), fileBytes(path("a.kli")).chopped(1));
    EXPECT_EQ(ioMessageOf([&] { CzytajListeKlientow(path("a.kli")); }), QStringLiteral("Read beyond end of file."));
    EXPECT_EQ(ioMessageOf([&] { UtworzListeKlientow(path("Brak/klienci.dat")); }), QStringLiteral("Invalid filename."));
}
