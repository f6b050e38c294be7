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
    EXPECT_EQ(toWindows1250(decode(all)), all);
}

TEST(Windows1250, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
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
    EXPECT_EQ(toWindows1250(QStringLiteral("a\u0328")), QByteArray(1, char(185)));
}
