// Daily backups: one a day, kept 14 days and 12 months, on the
// workstation's own disk or where the office chose, a failure said once.

#include "data/kopie_codzienne.h"
#include "tests/rachunki/narzedzie_test.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

class KopieCodzienne : public NarzedzieTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(narzedzie({"zaloz", path("dane")}).status, 0);
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("dom/dane")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("dom/ustawienia"));
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    Wynik codzienna(const QStringList &opcje = {}) const
    {
        return narzedzie(QStringList{"--katalog", path("dane"), "kopia", "--automatyczna"} + opcje);
    }
};

TEST_F(KopieCodzienne, OneADayInAFolderOfTheDataFolderOnTheWorkstationsDisk)
{
    const QString folder = kopie::katalog(path("dane"));
    EXPECT_TRUE(folder.startsWith(path("dom/dane/rachunek/kopie/dane-"))) << folder.toStdString();

    const Wynik pierwsza = codzienna();
    ASSERT_EQ(pierwsza.status, 0) << pierwsza;
    EXPECT_TRUE(pierwsza.out.contains(u"Zapisano codzienną kopię zapasową (odczytana i sprawdzona)"_s)) << pierwsza;
    ASSERT_EQ(kopie::archiwa(folder).size(), 1u);
    EXPECT_EQ(kopie::archiwa(folder).front().czas.date(), QDate::currentDate());

    const Wynik druga = codzienna();
    ASSERT_EQ(druga.status, 0) << druga;
    EXPECT_TRUE(druga.out.contains(u"Dzisiejsza kopia zapasowa już jest"_s)) << druga;
    EXPECT_EQ(kopie::archiwa(folder).size(), 1u);

    // The office's own folder from now on.
    const Wynik gdzie = codzienna({"--do", path("biuro/kopie")});
    ASSERT_EQ(gdzie.status, 0) << gdzie;
    const QString wybrany = kopie::katalog(path("dane"));
    EXPECT_TRUE(wybrany.startsWith(path("biuro/kopie/dane-"))) << wybrany.toStdString();
    EXPECT_EQ(kopie::archiwa(wybrany).size(), 1u);
    kopie::wybierzKatalog({});
}

TEST_F(KopieCodzienne, TheLast14DaysAndTheLastOfEach12MonthsAreKept)
{
    std::vector<kopie::Archiwum> archiwa;
    // Two a day over 500 days, the newest first.
    const QDateTime teraz(QDate(2026, 12, 18), QTime(12, 0));
    for (int i = 0; i < 1000; ++i)
        archiwa.push_back({QString::number(i), teraz.addSecs(-qint64(i) * 12 * 3600), 0});
    QSet<QString> usuwane;
    for (const kopie::Archiwum &a : kopie::doUsuniecia(archiwa))
        usuwane.insert(a.plik);
    QList<QDateTime> zostaja;
    for (const kopie::Archiwum &a : archiwa) {
        if (!usuwane.contains(a.plik))
            zostaja << a.czas;
    }
    // 14 days (the later of each day), then the last of each month before
    // December 2026's first 14 days, back to January 2026.
    ASSERT_EQ(zostaja.size(), 14 + 11) << zostaja.size();
    for (int d = 0; d < 14; ++d)
        EXPECT_EQ(zostaja[d], teraz.addDays(-d));
    for (int m = 1; m <= 11; ++m) {
        const QDate koniec = QDate(2026, 12, 1).addMonths(-m).addMonths(1).addDays(-1);
        EXPECT_EQ(zostaja[13 + m], QDateTime(koniec, QTime(12, 0))) << m;
    }
}

TEST_F(KopieCodzienne, AFailureIsSaidOnceWithWhatToDo)
{
    // A link in the data folder that leads nowhere: no backup can hold it.
    ASSERT_EQ(::symlink("/nie/ma/takiego", QFile::encodeName(path("dane/Uslugi/zgubiony.kli")).constData()), 0);
    const Wynik nieudana = codzienna();
    EXPECT_EQ(nieudana.status, 1) << nieudana;
    EXPECT_TRUE(nieudana.err.contains(u"Nie udało się zrobić codziennej kopii zapasowej"_s)) << nieudana;
    const QString folder = kopie::katalog(path("dane"));
    EXPECT_TRUE(kopie::archiwa(folder).empty());

    // As the programs start, where the tests do not turn the backups off.
    qunsetenv("RACHUNEK_BEZ_KOPII");
    const QString tekst = kopie::codziennaWTle(path("dane"), path("dane"), u"/bin/true"_s);
    const QString potem = kopie::codziennaWTle(path("dane"), path("dane"), u"/bin/true"_s);
    qputenv("RACHUNEK_BEZ_KOPII", "1");
    EXPECT_TRUE(tekst.contains(u"zgubiony.kli"_s)) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"kopię można też zrobić poleceniem: rachunki --katalog "_s)) << tekst.toStdString();
    EXPECT_EQ(potem, QString()) << "said once";
}
