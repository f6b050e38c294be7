#include "data/io_error.h"
#include "tests/test_support.h"

#include <cerrno>

TEST(IoError, MessagesAreTheSuitesTextsWithAFullStop)
{
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {2, "File not found."},         {3, "Invalid filename."},  {4, "Too many open files."},
        {5, "File access denied."},     {100, "Read beyond end of file."}, {101, "Disk full."},
        {32, "I/O error 32."},          {131, "I/O error 131."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IoError(c.code).message(), QString::fromUtf8(c.text));
}

TEST(IoError, PlatformErrorsMapToTheTextsThatSayTheSame)
{
    const struct {
        int err;
        int code;
    } cases[] = {
        {EACCES, 5}, {EPERM, 5}, {EROFS, 5}, {EISDIR, 5}, {ENOTDIR, 3}, {ENAMETOOLONG, 3},
        {EMFILE, 4}, {ENFILE, 4}, {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101}, {EIO, 1000 + EIO},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IoError::fromErrno(c.err, QStringLiteral("/tmp/x")).code(), c.code) << "errno " << c.err;
}
