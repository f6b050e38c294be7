// Workstations at work on one register at once, as whole programs on the
// local disk.

#include "data/rejestr.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/test_support.h"

#include <QProcess>

namespace {


class Stacje : public TempFolderTest
{
protected:
    void SetUp() override
    {
        putFile(register_(), bytesOf(startOfPadRecord(QDate(2009, 3, 7))));
    }
    QString register_() const { return path(QStringLiteral("dokumenty_r.dat")); }
};

} // namespace

// Two workstations append while a third saves in place and deletes bills of
// its own: no appended bill is lost or doubled, whatever the rebuilds.
TEST_F(Stacje, ConcurrentAppendsDeletesAndSavesKeepEveryAppendedBill)
{
    const int each = 2000;
    for (int i = 1; i <= 200; ++i)
        rejestr::dopisz(register_(), rachunekNr(QStringLiteral("C-%1").arg(i)));
    QProcess a, b, c;
    const QString helper = QStringLiteral(HELPER_DIR "/stacja");
    c.start(helper, {QStringLiteral("zmien"), register_(), QStringLiteral("400")});
    a.start(helper, {QStringLiteral("dopisz"), register_(), QString::number(each), QStringLiteral("A")});
    b.start(helper, {QStringLiteral("dopisz"), register_(), QString::number(each), QStringLiteral("B")});
    // A bound against hanging only: on a busy machine the stations take
    // minutes.
    for (QProcess *p : {&a, &b, &c}) {
        ASSERT_TRUE(p->waitForFinished(600000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    const QStringList stored = numeryRejestru(register_());
    EXPECT_EQ(stored.size() - stored.filter(QStringLiteral("C-")).size(), 1 + 2 * each);
    EXPECT_EQ(fileBytes(register_()).size() % sizeof(TDokument), 0u);
    EXPECT_LT(stored.filter(QStringLiteral("C-")).size(), 200) << "the third process did delete";
    for (const char *tag : {"A", "B"}) {
        for (int i = 1; i <= each; ++i)
            EXPECT_EQ(stored.count(QString::fromLatin1(tag) + u'-' + QString::number(i)), 1) << tag << i;
    }
}
