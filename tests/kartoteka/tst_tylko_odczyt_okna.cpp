// The three windows on a data folder this user may only read (here a
// read-only mount of it): each says so once when it opens, and a change is
// refused in Polish with nothing written.

#include "data/dokument.h"
#include "data/nowy_katalog_danych.h"
#include "data/one_record_file.h"
#include "data/pola.h"
#include "data/prawa_zapisu.h"
#include "kartoteka/kartoteka.h"
#include "rachunek/okno/rach.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"
#include "tests/typing.h"
#include "ustawnik/panel.h"

#include <QLineEdit>

#include <sys/mount.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A read-only view of a folder, mounted over an empty one (root only).
class ReadOnlyView
{
public:
    explicit ReadOnlyView(const QString &folder)
    {
        const QByteArray from = QFile::encodeName(folder);
        const QByteArray to = QFile::encodeName(m_dir.path());
        // Linux ignores the read-only flag when a bind mount is first made, so the folder is bound
        // here and made read-only by the second call.
        m_mounted = m_dir.isValid() && ::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr) == 0;
        // If the second call fails, the view is still writable; it is taken down and reported as
        // not mounted.
        if (m_mounted && ::mount(nullptr, to.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(to.constData(), MNT_DETACH);
            m_mounted = false;
        }
    }
    // Runs before `m_dir` is destroyed, so the folder is unmounted by the time QTemporaryDir
    // removes it. MNT_DETACH works even while a file in it is still open.
    ~ReadOnlyView()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    ReadOnlyView(const ReadOnlyView &) = delete;
    ReadOnlyView &operator=(const ReadOnlyView &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

class TylkoOdczytOkna : public TempFolderTest
{};

TEST_F(TylkoOdczytOkna, EachWindowSaysSoOnceAndRefusesChangesInPolish)
{
    // Everything the windows need is written through the writable path, before the read-only view
    // of it is made.
    zalozKatalogDanych(root(), {}, QDate(2026, 12, 15));
    writeRecordFile(path("Admini/firma.dat"), TFirma{});
    UtworzJesliBrak(path("Uslugi/dokumenty_r.dat"), startOfPadRecord(QDate(2026, 12, 15)));
    const ReadOnlyView view(root());
    if (!view.mounted())
        GTEST_SKIP() << "a read-only mount needs root";
    // Both messages must name the view's path, the one the windows were given, and not root().
    const QString once = u"Informacja: "_s + tekstTylkoDoOdczytu(view.path());
    const QString refused = u"Informacja: "_s + brakPrawaZapisu(view.path() + u"/Admini"_s, u"Nic nie zapisano."_s);
    QByteArray before;
    for (const char *plik : {"Admini/rachunek.dat", "Admini/firma.dat", "Uslugi/dokumenty_r.dat"})
        before += fileBytes(path(plik));

    {
        // New dialogs for each window, so that "once" is counted for that window alone.
        ScriptedDialogs dialogs;
        Tfaktura_f okno(dialogs,
                        {QDate(2026, 12, 15),
                         view.path(),
                         [] {},
                         [](const QString &, const QStringList &, const QString &) { return false; },
                         {}});
        EXPECT_EQ(dialogs.said, QStringList{once});
    }
    {
        ScriptedDialogs dialogs;
        Tpanel_f panel(dialogs, view.path(), [] {});
        EXPECT_EQ(dialogs.said, QStringList{once});
        // Something is changed before saving, so that there is a write to refuse.
        typeOver(panel.findChild<QLineEdit *>(u"miejscowosc"_s), u"Kraków"_s);
        panel.SpeedButton13Click();
        // The first message is the one from opening; exactly one refusal may follow.
        EXPECT_EQ(dialogs.said.mid(1), QStringList{refused});
    }
    {
        ScriptedDialogs dialogs;
        Tkartoteka_f kartoteka(dialogs, view.path());
        EXPECT_EQ(dialogs.said, QStringList{once});
    }
    QByteArray after;
    for (const char *plik : {"Admini/rachunek.dat", "Admini/firma.dat", "Uslugi/dokumenty_r.dat"})
        after += fileBytes(path(plik));
    // The three files are joined in the same order both times, so one comparison covers them.
    EXPECT_EQ(after, before);
}
