#include "gui/desktop.h"
#include "tests/test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

TEST(Desktop, StandardButtonsSpeakPolish)
{
    installPolishTranslation(*qApp);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pytanie"), QStringLiteral("Koniec pracy ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Tak"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Nie"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Anuluj"));
}

TEST(Desktop, FadeOutEndsAlmostTransparent)
{
    QWidget window;
    window.show();
    Wygaszaj(&window);
    EXPECT_NEAR(window.windowOpacity(), 10 / 255.0, 0.01);
}

class StartFolderTest : public TempFolderTest
{
};

TEST_F(StartFolderTest, NamedFolderBecomesTheCurrentOne)
{
    const QString before = QDir::currentPath();
    QString error;
    EXPECT_TRUE(enterStartFolder({QStringLiteral("rachunek")}, &error));
    EXPECT_EQ(QDir::currentPath(), before);

    EXPECT_TRUE(enterStartFolder({QStringLiteral("rachunek"), root()}, &error));
    EXPECT_EQ(QDir::currentPath(), QDir(root()).canonicalPath());

    EXPECT_FALSE(enterStartFolder({QStringLiteral("rachunek"), path("brak")}, &error));
    EXPECT_EQ(error, QStringLiteral("Nie można przejść do folderu %1.").arg(path("brak")));
    QDir::setCurrent(before);
}
