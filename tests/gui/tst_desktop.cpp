/*
 * Checks the desktop helpers against real Qt widgets: Polish captions of standard buttons, the
 * fading of a window, the start folder taken from the program's arguments, and the font dialog.
 * The start-folder test changes the current directory of the whole process and puts it back at its
 * end. The font test has to answer modal dialogs from a timer, since the call under test returns
 * only once they are closed.
 */
#include "gui/desktop.h"
#include "gui/user_dialogs.h"
#include "tests/test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

TEST(Desktop, StandardButtonsSpeakPolish)
{
    installPolishTranslation(*qApp);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pytanie"), QStringLiteral("Koniec pracy ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The mnemonic ampersand is removed, so the caption matches whichever letter carries it.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Tak"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Nie"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Anuluj"));
}

TEST(Desktop, FadeOutEndsAlmostTransparent)
{
    QWidget window;
    window.show();
    Wygaszaj(&window);
    // 10 / 255 is about 0.039, so 0.029 to 0.049 passes. The opacity is read right after the call,
    // which must therefore have finished the fade.
    EXPECT_NEAR(window.windowOpacity(), 10 / 255.0, 0.01);
}

class StartFolderTest : public TempFolderTest
{};

TEST_F(StartFolderTest, NamedFolderBecomesTheCurrentOne)
{
    const QString before = QDir::currentPath();
    QString error;
    // With the program's name alone there is no folder to enter: that is success, and the current
    // directory stays.
    EXPECT_TRUE(enterStartFolder({QStringLiteral("rachunek")}, &error));
    EXPECT_EQ(QDir::currentPath(), before);

    EXPECT_TRUE(enterStartFolder({QStringLiteral("rachunek"), root()}, &error));
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link, which the current path shows resolved.
    EXPECT_EQ(QDir::currentPath(), QDir(root()).canonicalPath());

    EXPECT_FALSE(enterStartFolder({QStringLiteral("rachunek"), path("brak")}, &error));
    EXPECT_EQ(error, QStringLiteral("Nie można przejść do folderu %1.").arg(path("brak")));
    QDir::setCurrent(before);
}

// The font dialog shows a family the computer lacks as another one; confirmed
// without a change, the stored name stays (a Windows workstation knows it).
TEST(Desktop, FontDialogConfirmedUnchangedKeepsAFamilyTheComputerLacks)
{
    for (const char *rodzina : {"Arial", "Tahoma Nieistniejąca"}) {
        QFont font;
        font.setFamily(QString::fromUtf8(rodzina));
        font.setPointSize(10);
        QColor kolor(Qt::black);
        // Each dialog in turn (font, then colour) is confirmed as it opens.
        QTimer potwierdz;
        QObject::connect(&potwierdz, &QTimer::timeout, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->accept();
        });
        // Started before chooseFont, and repeating: a tick with no dialog open does nothing, and
        // later ticks reach the second dialog.
        potwierdz.start(50);
        QtUserDialogs dialogs;
        ASSERT_TRUE(dialogs.chooseFont(nullptr, font, kolor));
        EXPECT_EQ(font.family(), QString::fromUtf8(rodzina));
        EXPECT_EQ(font.pointSize(), 10);
    }
}
