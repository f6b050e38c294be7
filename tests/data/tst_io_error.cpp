/*
 * Checks the two steps from a failed file operation to the text a user sees: an errno becomes an
 * error code, and the code becomes a message. The file's path matters too, because it is named in
 * the message and because a missing file is judged by whether it really exists.
 */
#include "data/io_error.h"
#include "tests/test_support.h"

#include <cerrno>

TEST(IoError, MessagesAreTheSuitesTextsWithAFullStop)
{
    // Codes without a text of their own, here 32 and 131, fall back to the number.
    const struct
    {
        int code;
        const char *text;
    } cases[] = {
        {2, "File not found."},     {3, "Invalid filename."},          {4, "Too many open files."},
        {5, "File access denied."}, {100, "Read beyond end of file."}, {101, "Disk full."},
        {32, "I/O error 32."},      {131, "I/O error 131."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IoError(c.code).message(), QString::fromUtf8(c.text));
}

TEST(IoError, PlatformErrorsMapToTheTextsThatSayTheSame)
{
    // Several errno values share one code, and one with no counterpart is kept as 1000 plus errno.
    // ENOENT is not in this table because its result depends on the file.
    const struct
    {
        int err;
        int code;
    } cases[] = {
        {EACCES, 5},
        {EPERM, 5},
        {EROFS, 5},
        {EISDIR, 5},
        {ENOTDIR, 3},
        {ENAMETOOLONG, 3},
        {EMFILE, 4},
        {ENFILE, 4},
        {ENOSPC, 101},
        {EDQUOT, 101},
        {EFBIG, 101},
        {EIO, IoError::Unavailable},
        {ETIMEDOUT, IoError::Unavailable},
        {ESTALE, IoError::Unavailable},
        {EBADMSG, 1000 + EBADMSG},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IoError::fromErrno(c.err, QStringLiteral("/tmp/x")).code(), c.code) << "errno " << c.err;
}

// After a stall a share answers "I/O error", or "no such file" for a file
// that is there: said in Polish, naming the file, never as a bare code.
TEST(IoError, AFileTheServerDidNotAnswerForIsNamedInPolish)
{
    QTemporaryDir dir;
    const QString there = dir.filePath(QStringLiteral("rachunek.dat"));
    putFile(there, "x");
    const QString text = QStringLiteral("Plik %1 jest chwilowo niedostępny (dysk sieciowy albo dysk nie odpowiada). "
                                        "Spróbuj ponownie za chwilę.")
                             .arg(QDir::toNativeSeparators(there));
    EXPECT_EQ(IoError::fromErrno(EIO, there).message(), text);
    // The same ENOENT gives two answers: the file exists here, so the server is blamed, while
    // brak.dat below is really absent.
    EXPECT_EQ(IoError::fromErrno(ENOENT, there).message(), text);
    EXPECT_EQ(IoError::fromErrno(ENOENT, dir.filePath(QStringLiteral("brak.dat"))).message(),
              QStringLiteral("File not found."));
}
