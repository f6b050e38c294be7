/*
 * Checks the conversion between Windows-1250 bytes and QString against a fixed table of Polish
 * letters, against Qt's own codec where there is one, and by round trips that need no reference.
 * The direct conversion to UTF-8 is compared with decoding to QString and calling toUtf8(), so its
 * tests rely on the decoder tested before them. Text the code page cannot hold is covered too.
 */
#include "data/windows1250.h"
#include "tests/test_support.h"

#include <QStringDecoder>

namespace {

QString decode(const QByteArray &bytes)
{
    return fromWindows1250(bytes.constData(), bytes.size());
}

} // namespace

TEST(Windows1250, EveryPolishLetterBothWays)
{
    const struct
    {
        char16_t letter;
        unsigned char byte;
    } cases[] = {
        {u'ą', 185}, {u'ć', 230}, {u'ę', 234}, {u'ł', 179}, {u'ń', 241}, {u'ó', 243},
        {u'ś', 156}, {u'ź', 159}, {u'ż', 191}, {u'Ą', 165}, {u'Ć', 198}, {u'Ę', 202},
        {u'Ł', 163}, {u'Ń', 209}, {u'Ó', 211}, {u'Ś', 140}, {u'Ź', 143}, {u'Ż', 175},
    };
    for (const auto &c : cases) {
        const QString letter(QChar(c.letter));
        EXPECT_EQ(toWindows1250(letter), QByteArray(1, char(c.byte))) << letter.toStdString();
        EXPECT_EQ(decode(QByteArray(1, char(c.byte))), letter) << int(c.byte);
    }
}

TEST(Windows1250, UpperHalfAgreesWithTheSystemCodec)
{
    QStringDecoder system("windows-1250");
    if (!system.isValid())
        GTEST_SKIP() << "this Qt has no windows-1250 codec to compare with";
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString expected = system.decode(byte);
        // There is no reference character to compare with here; the round-trip test below still
        // covers such a byte.
        if (expected == QString(QChar::ReplacementCharacter))
            continue; // left undefined by the code page
        EXPECT_EQ(decode(byte), expected) << "byte " << b;
        EXPECT_EQ(toWindows1250(expected), byte) << "byte " << b;
    }
}

TEST(Windows1250, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // The size is passed along, so byte 0 does not end the text. Equality needs all 256 bytes to
    // decode to different characters.
    EXPECT_EQ(toWindows1250(decode(all)), all);
}

TEST(Windows1250, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    // The expected literal is split after \x80 because the hex escape would otherwise take in the
    // digit 5.
    EXPECT_EQ(toWindows1250(QStringLiteral("Zażółć €5 ☺ 日本")),
              QByteArray("Za\xbf\xf3\xb3\xe6 \x80"
                         "5 ? ??"));
    // A character beyond the 16-bit range is still one character.
    EXPECT_EQ(toWindows1250(QString::fromUcs4(U"a\U0001F600b")), QByteArray("a?b"));
    EXPECT_FALSE(fitsWindows1250(QStringLiteral("/home/użytkownik/日本")));
    EXPECT_TRUE(fitsWindows1250(QStringLiteral("/home/użytkownik/dane")));
}

TEST(Windows1250, DecomposedLettersAreComposedFirst)
{
    // U+0328 is the combining ogonek: with the a before it, it composes to ą, byte 185.
    EXPECT_EQ(toWindows1250(QStringLiteral("a\u0328")), QByteArray(1, char(185)));
}

// As UTF-8: every byte alone, and texts of every length from every place in
// one that mixes ASCII runs with letters of two and three bytes, as the
// decoded text encodes them; nothing is written past three bytes a byte and
// eight more.
TEST(Windows1250, Utf8OfEveryByteAndOfRunsAtAnyOffset)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QByteArray mixed =
        "Zak\263ad us\263ug komunalnych 12345678 \200\231 \204cudzys\263\363w\224 abcdefghijklmnop\234";
    for (const QByteArray &text : {all, mixed}) {
        for (qsizetype from = 0; from < text.size(); ++from) {
            for (qsizetype length = 0; from + length <= text.size() && length <= 40; ++length) {
                // For length 40 the buffer has 136 bytes: 120 for the text, 8 that may be
                // overwritten and 8 that must still be # afterwards.
                QByteArray out(length * 3 + 16, '#');
                const char *end = windows1250ToUtf8(out.data(), text.constData() + from, length);
                const QByteArray expected = decode(text.mid(from, length)).toUtf8();
                ASSERT_EQ(QByteArray(out.constData(), end - out.constData()), expected) << from << " " << length;
                EXPECT_EQ(out.mid(length * 3 + 8), QByteArray(8, '#')) << from << " " << length;
            }
        }
    }
    for (int b = 0; b < 256; ++b) {
        // The one-byte overload gets no spare room, so it may write three bytes at most.
        char out[3];
        const char *end = windows1250ToUtf8(out, char(b));
        EXPECT_EQ(QByteArray(out, end - out), decode(QByteArray(1, char(b))).toUtf8()) << "byte " << b;
    }
}
