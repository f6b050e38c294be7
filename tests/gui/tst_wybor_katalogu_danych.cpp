/*
 * Plays the choice of the data folder at program start, with scripted answers in place of the
 * dialogs and with settings and folders kept in a temporary folder. Each call of start() stands
 * for one start of the program; the settings object lives through the test, so a second call sees
 * what the first remembered. Answers are queued before the call, and what was asked and said is
 * examined after it, along with the files made. The last test leaves this flow and handles the
 * real window directly.
 */
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "gui/wybor_katalogu_danych.h"
#include "gui/wybor_katalogu_danych_okno.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed day keeps the results the same whenever the tests run; its year is what the new
// parameters are expected to hold as their extension.
const QDate dzisiaj(2026, 12, 15);

class FirstStart : public TempFolderTest
{
protected:
    // The settings go to an INI file inside the temporary folder, so the user's own are neither
    // read nor changed. The home folder is made empty, as at a first start.
    FirstStart()
        : settings(path(u"ustawienia.conf"_s), QSettings::IniFormat)
    {
        makeFolder(u"dom"_s);
    }
    // Gives the folder to work in, or an empty string when the user quits. With `zmien` the
    // question comes even if a folder is remembered.
    QString start(bool zmien = false) { return katalogDanychZMenu(dialogs, settings, path(u"dom"_s), dzisiaj, zmien); }

    ScriptedDialogs dialogs;
    QSettings settings;
};

} // namespace

TEST_F(FirstStart, NewFolderWorksAtOnceAndIsRememberedForTheNextStart)
{
    // The answer edits the question's data in place. The folder is left alone, so the path
    // expected below is the one the question itself proposed.
    dialogs.dataFolderAnswers.push_back([](WyborKataloguDanych &w) {
        w.dane.miejscowosc = u"Kraków"_s;
        w.dane.podpis = u"Anna Nowak"_s;
        w.dane.sprzedawca.sprzedawca1.setText(u"Zakład Fryzjerski Anna Nowak"_s);
        w.dane.sprzedawca.konto.setText(u"12 3456 7890"_s);
    });
    const QString folder = start();
    EXPECT_EQ(folder, path(u"dom/Rachunki"_s));
    // ASSERT rather than EXPECT, as the next lines index the list and must not run when it is
    // empty.
    ASSERT_EQ(dialogs.dataFolderAsked.size(), 1u);
    EXPECT_TRUE(dialogs.dataFolderAsked[0].nowy);
    EXPECT_TRUE(dialogs.dataFolderAsked[0].powod.isEmpty());

    TRachunekParam p{};
    readRecordFile(folder + u"/Admini/rachunek.dat", p);
    EXPECT_EQ(p.miejscowosc.text(), u"Kraków"_s);
    EXPECT_EQ(p.podpis.text(), u"Anna Nowak"_s);
    // Neither this nor the extension was given in the answer: a new folder gets them from the
    // program, one copy and the year of `dzisiaj`.
    EXPECT_EQ(p.kopie.text(), u"1"_s);
    EXPECT_EQ(p.rozszerzenie.text(), u"2026"_s);
    TFirma f{};
    readRecordFile(folder + u"/Admini/firma.dat", f);
    EXPECT_EQ(f.sprzedawca1.text(), u"Zakład Fryzjerski Anna Nowak"_s);
    EXPECT_EQ(f.konto.text(), u"12 3456 7890"_s);
    EXPECT_TRUE(f.sprzedawca2.isEmpty() && f.nip_sprzedawcy.isEmpty());
    TCzcionka c{};
    readRecordFile(folder + u"/FONT/font_kelvas.dat", c);
    EXPECT_GE(qint32(c.rozmiar), 8);
    EXPECT_FALSE(c.czcionka.text().isEmpty());

    // Cleared so that the check below sees only what the second start says; no answer is queued
    // for it either.
    dialogs.said.clear();
    EXPECT_EQ(start(), folder);
    EXPECT_TRUE(dialogs.said.isEmpty()) << "asked again: " << dialogs.said.join(u" | ").toStdString();
}

TEST_F(FirstStart, RememberedFolderGoneIsSaidAndAnotherCanBeChosen)
{
    // Uslugi alone, without Admini, is enough for a folder to count as holding data.
    makeFolder(u"wspolny/Uslugi"_s);
    settings.setValue(u"folder_danych"_s, path(u"odlaczony"_s));
    dialogs.dataFolderAnswers.push_back([&](WyborKataloguDanych &w) { w.folderIstniejacy = path(u"wspolny"_s); });
    EXPECT_EQ(start(), path(u"wspolny"_s));
    ASSERT_EQ(dialogs.dataFolderAsked.size(), 1u);
    // The question opens on the existing-folder answer with the lost path filled in and the reason
    // given, so the user sees what went missing.
    EXPECT_FALSE(dialogs.dataFolderAsked[0].nowy);
    EXPECT_EQ(dialogs.dataFolderAsked[0].folderIstniejacy, path(u"odlaczony"_s));
    EXPECT_TRUE(dialogs.dataFolderAsked[0].powod.contains(u"niedostępny"_s));
    EXPECT_EQ(settings.value(u"folder_danych"_s).toString(), path(u"wspolny"_s));
    EXPECT_FALSE(QFileInfo::exists(path(u"wspolny/Admini"_s))) << "an existing data folder is used as it is";
}

TEST_F(FirstStart, AnswersThatNeedAnotherQuestion)
{
    makeFolder(u"zwykly"_s);
    putFile(path(u"zwykly/list.txt"_s), "x");
    // An existing folder without data: No asks again; then a new folder in
    // a non-empty one, confirmed, keeps what was there.
    dialogs.dataFolderAnswers.push_back([&](WyborKataloguDanych &w) {
        w.nowy = false;
        w.folderIstniejacy = path(u"zwykly"_s);
    });
    dialogs.dataFolderAnswers.push_back([&](WyborKataloguDanych &w) {
        w.nowy = true;
        w.folderNowy = path(u"zwykly"_s);
    });
    // Taken in order: No to founding data in the existing folder, which brings the folder question
    // back, then Yes to using a folder that is not empty.
    dialogs.answers = {false, true};
    EXPECT_EQ(start(), path(u"zwykly"_s));
    EXPECT_EQ(dialogs.dataFolderAsked.size(), 2u);
    EXPECT_EQ(dialogs.said.filter(u"Pytanie"_s),
              (QStringList{
                  u"Pytanie: W folderze %1 nie ma danych programu (katalogów Admini i Uslugi). Założyć w nim "
                  u"nowy folder danych?"_s.arg(path(u"zwykly"_s)),
                  u"Pytanie: Folder %1 nie jest pusty. Założyć w nim folder danych (jego pliki zostaną, jak są)?"_s.arg(
                      path(u"zwykly"_s))}));
    EXPECT_EQ(fileBytes(path(u"zwykly/list.txt"_s)), "x");
    EXPECT_TRUE(fileExists(path(u"zwykly/Admini/rachunek.dat"_s)));
}

TEST_F(FirstStart, HomeFolderHoldingDataIsUsedWithoutAsking)
{
    makeFolder(u"dom/Uslugi"_s);
    EXPECT_EQ(start(), path(u"dom"_s));
    EXPECT_TRUE(dialogs.said.isEmpty());
}

TEST_F(FirstStart, QuittingRemembersNothingAndChangingAsksEvenWhenRemembered)
{
    // No folder answer is queued, which the scripted dialogs treat as quitting.
    EXPECT_EQ(start(), QString());
    EXPECT_FALSE(settings.contains(u"folder_danych"_s));
    EXPECT_EQ(entries(u"dom"_s), QStringList()) << "nothing made on quitting";

    makeFolder(u"a/Admini"_s);
    settings.setValue(u"folder_danych"_s, path(u"a"_s));
    EXPECT_EQ(start(true), QString()) << "asked, then quit";
    // One question from each of the two starts: the remembered folder did not spare the second.
    EXPECT_EQ(dialogs.dataFolderAsked.size(), 2u);
    EXPECT_EQ(settings.value(u"folder_danych"_s).toString(), path(u"a"_s)) << "quitting a change keeps the old one";
}

TEST_F(FirstStart, FolderThatCannotBeMadeIsReportedAndAskedAgain)
{
    // A plain file stands where a parent folder would be needed, so creating plik/Rachunki must
    // fail for any user.
    putFile(path(u"plik"_s), "x");
    dialogs.dataFolderAnswers.push_back([&](WyborKataloguDanych &w) { w.folderNowy = path(u"plik/Rachunki"_s); });
    EXPECT_EQ(start(), QString());
    // The first question got the queued answer; the second found the queue empty and so quit,
    // which ends the asking.
    EXPECT_EQ(dialogs.dataFolderAsked.size(), 2u) << "asked again after the failure";
    ASSERT_EQ(dialogs.said.filter(u"Błąd"_s).size(), 1);
    EXPECT_TRUE(dialogs.said.filter(u"Błąd"_s)[0].contains(u"Nie udało się utworzyć katalogu"_s));
    EXPECT_FALSE(settings.contains(u"folder_danych"_s));
}

// The new-folder page asks for the seller's data too, each field as long as
// the record holds, and off with the rest of the page for an existing folder.
TEST(WyborKataloguDanychOkno, SellerDataAreAskedWithTheNewFolder)
{
    WyborKataloguDanych wybor;
    wybor.folderNowy = u"/tmp/Rachunki"_s;
    Twybor_katalogu_danych_f okno(wybor);
    const QStringList nazwy = {u"sprzedawca1"_s,    u"sprzedawca2"_s, u"sprzedawca3"_s,
                               u"nip_sprzedawcy"_s, u"bank"_s,        u"konto"_s};
    for (const QString &nazwa : nazwy) {
        auto *pole = okno.findChild<QLineEdit *>(nazwa);
        ASSERT_NE(pole, nullptr) << nazwa.toStdString();
        EXPECT_EQ(pole->maxLength(), 50);
        // Each field gets its own name as text, so two fields swapped on the way to the record
        // would show; the Polish letters check that they survive the record's encoding.
        pole->setText(nazwa + u" ąę"_s);
    }
    okno.odczytaj(wybor);
    EXPECT_EQ(wybor.dane.sprzedawca.sprzedawca1.text(), u"sprzedawca1 ąę"_s);
    EXPECT_EQ(wybor.dane.sprzedawca.konto.text(), u"konto ąę"_s);
    // Checking the other radio button is enough to switch the new-folder fields off; no key or
    // click is needed.
    okno.findChild<QRadioButton *>(u"istniejacy"_s)->setChecked(true);
    EXPECT_FALSE(okno.findChild<QLineEdit *>(u"sprzedawca1"_s)->isEnabled());
}
