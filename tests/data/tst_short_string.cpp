/*
 * Checks a fixed-size text field that stores a length byte followed by its characters, both
 * through setText() and text() and against raw bytes copied over it.
 */
#include "data/short_string.h"
#include "tests/test_support.h"

#include <cstring>

namespace {

// Two fields side by side, as in every record.
struct Pair
{
    ShortString<5> first;
    ShortString<3> second;
};
static_assert(sizeof(Pair) == 10);

} // namespace

TEST(ShortString, LongerTextIsCutAndNeverTouchesItsNeighbour)
{
    Pair pair{};
    pair.second.setText(QStringLiteral("abc"));
    // The first field takes six bytes, so a sixth character would land on the length byte of
    // second.
    pair.first.setText(QStringLiteral("ąbcdefghij"));
    EXPECT_EQ(pair.first.text(), QStringLiteral("ąbcde"));
    EXPECT_EQ(pair.first.length, 5);
    EXPECT_EQ(pair.second.text(), QStringLiteral("abc"));

    // A cut counts stored characters, so a character outside the code page
    // takes exactly one place.
    pair.first.setText(QStringLiteral("日本語ab1"));
    EXPECT_EQ(pair.first.text(), QStringLiteral("???ab"));
    EXPECT_EQ(pair.second.text(), QStringLiteral("abc"));
}

TEST(ShortString, ShorterTextClearsTheRestOfItsField)
{
    ShortString<6> field{};
    field.setText(QStringLiteral("abcdef"));
    field.setText(QStringLiteral("xy"));
    // Raw bytes are compared because text() stops at length 2 and would hide leftovers of abcdef.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&field), sizeof field), QByteArray("\x02xy\0\0\0\0", 7));
}

TEST(ShortString, ReaderTakesExactlyTheLengthByte)
{
    Pair pair{};
    std::memcpy(&pair,
                "\002abcd"
                "\003xyz",
                sizeof pair);
    EXPECT_EQ(pair.first.text(), QStringLiteral("ab"));
}

TEST(ShortString, DamagedLengthByteReadsTheWholeFieldOnly)
{
    Pair pair{};
    std::memcpy(&pair,
                "\377abcde"
                "\003xyz",
                sizeof pair);
    // Length 255 is capped at 5; reading on would return the bytes of second.
    EXPECT_EQ(pair.first.size(), 5);
    EXPECT_EQ(pair.first.text(), QStringLiteral("abcde"));
}
