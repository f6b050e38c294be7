// The bill window explored as people use it, not only along the paths we
// thought of: seeded random sequences of the window's keys, moves, typing and
// clicks anywhere in the window, with questions answered at random. After
// every step:
// - the register changed only by a save answered "Tak", in place on the bill
//   the window shows or at its end, or by a delete answered "Tak";
// - what was typed into a field or a cell is in it;
// - no button acted that was hidden, off or covered by a panel;
// - the panels, the command bar and the bill are in a state the window allows.
// RACH_ZIARNO repeats a run, RACH_KROKI sets its length.

#include "data/listy.h"
#include "tests/rachunek/okno_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace zwiedzanie {

struct Klawisz
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The window's keys and the keys people move and type with.
const Klawisz klawisze[] = {
    {Qt::Key_N, Qt::ControlModifier},      {Qt::Key_S, Qt::ControlModifier},
    {Qt::Key_O, Qt::ControlModifier},      {Qt::Key_K, Qt::ControlModifier},
    {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_M, Qt::ControlModifier},
    {Qt::Key_E, Qt::ControlModifier},      {Qt::Key_B, Qt::ControlModifier},
    {Qt::Key_U, Qt::ControlModifier},      {Qt::Key_D, Qt::ControlModifier},
    {Qt::Key_1, Qt::ControlModifier},      {Qt::Key_2, Qt::ControlModifier},
    {Qt::Key_L, Qt::ControlModifier},      {Qt::Key_F1, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier},      {Qt::Key_Return, Qt::ControlModifier},
    {Qt::Key_Return, Qt::NoModifier},      {Qt::Key_Tab, Qt::NoModifier},
    {Qt::Key_Tab, Qt::ShiftModifier},      {Qt::Key_Tab, Qt::ControlModifier},
    {Qt::Key_Home, Qt::NoModifier},        {Qt::Key_End, Qt::NoModifier},
    {Qt::Key_Left, Qt::NoModifier},        {Qt::Key_Right, Qt::NoModifier},
    {Qt::Key_Up, Qt::NoModifier},          {Qt::Key_Down, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},       {Qt::Key_F2, Qt::NoModifier},
    {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier},
};

const char *const slowa[] = {"Jan", "Kowalski", "12", "3.50", "Mycie okien", "szt", "7", "ul Polna 4", "x"};

class Zwiedzanie : public RachTest
{
protected:
    void SetUp() override
    {
        RachTest::SetUp();
        klienci = path(u"Uslugi/klienci.kli"_s);
        UtworzListeKlientow(klienci);
        auto k = CzytajListeKlientow(klienci);
        k->odbiorca1[0].setText(u"Anna Nowak"_s);
        k->nip_odbiorcy[0].setText(u"123-456-32-18"_s);
        writeRecordFile(klienci, *k);
        uslugi = path(u"Uslugi/uslugi.usl"_s);
        UtworzListeUslug(uslugi);
        auto u = CzytajListeUslug(uslugi);
        u->nazwa[0].setText(u"Strzyzenie"_s);
        u->jm[0].setText(u"szt."_s);
        u->brutto[0].setText(u"45.00"_s);
        writeRecordFile(uslugi, *u);
        szablon = path(u"Szablon.sza"_s);
        dialogs.previewPdf = path(u"podglad.pdf"_s);
    }

    // The window as a person meets it; programs it would start are only noted.
    void startShown()
    {
        okno = std::make_unique<Tfaktura_f>(
            dialogs, Tfaktura_f::Uruchomienie{dzien, root(), [this] { ++zakonczenia; },
                                              [this](const QString &program, const QStringList &, const QString &) {
                                                  uruchomione << program;
                                                  return false;
                                              },
                                              QString()});
        okno->Timer2Timer();
        okno->show();
        QApplication::setActiveWindow(okno.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
        // A menu that opens (the calendar's months, say) waits for its own
        // answer: a person closes it, as Esc would.
        zamykaczMenu.callOnTimeout([] {
            if (QWidget *menu = QApplication::activePopupWidget())
                menu->close();
        });
        zamykaczMenu.start(50);
        for (QAbstractButton *b : okno->findChildren<QAbstractButton *>())
            QObject::connect(b, &QAbstractButton::pressed, okno.get(), [this, b] { sprawdzKlikniecie(b); });
    }

    // A button acts only while a person could press it: shown, on, and not
    // under a panel laid over it.
    void sprawdzKlikniecie(QAbstractButton *b)
    {
        const QPoint srodek = b->mapTo(okno.get(), b->rect().center());
        QWidget *naWierzchu = okno->childAt(srodek);
        if (!b->isVisible() || !b->isEnabled() || !(naWierzchu == b || b->isAncestorOf(naWierzchu)))
            naruszenia << u"przycisk "_s + b->objectName() + u" zadziałał, choć "_s
                    + (!b->isVisible()   ? u"nie było go widać"_s
                       : !b->isEnabled() ? u"był wyłączony"_s
                                         : u"przykrywał go "_s + (naWierzchu ? naWierzchu->objectName() : u"?"_s));
    }

    QWidget *fokus() const { return QApplication::focusWidget(); }

    // One step at random; returns what it was.
    QString krok()
    {
        const quint32 rodzaj = los.bounded(100);
        if (rodzaj < 55) {
            const Klawisz &k = klawisze[los.bounded(quint32(std::size(klawisze)))];
            QTest::keyClick(fokus() ? fokus() : okno.get(), k.key, k.modifiers);
            return u"klawisz "_s + QKeySequence(k.key | k.modifiers).toString();
        }
        if (rodzaj < 80)
            return pisz(QString::fromLatin1(slowa[los.bounded(quint32(std::size(slowa)))]));
        // A click, sometimes double, wherever it lands.
        const QPoint p(int(los.bounded(quint32(okno->width()))), int(los.bounded(quint32(okno->height()))));
        QWidget *cel = okno->childAt(p);
        if (!cel)
            cel = okno.get();
        const QPoint tam = cel->mapFrom(okno.get(), p);
        // Named before the click, which may close what it lands on.
        const QString opis =
            u"klik "_s + cel->objectName() + u" "_s + QString::number(p.x()) + u","_s + QString::number(p.y());
        if (rodzaj < 95)
            QTest::mouseClick(cel, Qt::LeftButton, {}, tam);
        else
            QTest::mouseDClick(cel, Qt::LeftButton, {}, tam);
        return opis;
    }

    // Types a word where the keyboard is; a field or a cell one can type in
    // must hold it afterwards.
    QString pisz(const QString &slowo)
    {
        // The control may go while it is typed in (a cell's editor closes).
        const QPointer<QWidget> przed = fokus();
        // The bill's number is typed only by those who mean to renumber: the
        // check of saving in place goes by it.
        if (przed && (przed->objectName() == u"numerator"_s || przed->objectName() == u"rozszerzenie"_s))
            return u"(bez pisania w numerze)"_s;
        auto *tabela = w<Siatka>("tabela");
        const bool wTabeli = przed == tabela;
        const QModelIndex komorka = wTabeli ? tabela->currentIndex() : QModelIndex();
        const bool doPisania = tabela->model()->flags(komorka) & Qt::ItemIsEditable;
        for (const QChar c : slowo)
            QTest::keyClick(fokus() ? fokus() : okno.get(), c.toLatin1());
        const QString opis = u"pisanie „"_s + slowo + u"” w "_s + (przed ? przed->objectName() : u"?"_s);
        if (wTabeli && komorka.isValid() && !doPisania)
            naruszenia << opis + u": komórka tylko do odczytu ma klawiaturę, napisane przepadło"_s;
        if (wTabeli && komorka.isValid() && doPisania) {
            auto *edycja = qobject_cast<QLineEdit *>(fokus());
            if (!edycja || !edycja->text().contains(slowo))
                naruszenia << opis + u": w komórce nie ma tego, co napisano"_s;
        }
        auto *pole = qobject_cast<QLineEdit *>(przed.data());
        if (pole && !wTabeli && pole->isEnabled() && !pole->isReadOnly() && !pole->validator()
            && pole->inputMask().isEmpty() && pole->text().size() < pole->maxLength() && !pole->text().contains(slowo)
            && fokus() == pole)
            naruszenia << opis + u": w polu jest „"_s + pole->text() + u"”"_s;
        return opis;
    }

    // The register changed only as a question answered "Tak" allowed.
    void sprawdzRejestr(const QByteArray &przed, const QByteArray &po, const QStringList &pytaniaTak,
                        qint64 pozycja, const QString &numerWOknie)
    {
        if (przed == po)
            return;
        constexpr qsizetype r = sizeof(TDokument);
        const auto numer = [](const QByteArray &rejestr, qint64 p) -> QString {
            TDokument d{};
            std::memcpy(&d, rejestr.constData() + (p - 1) * r, sizeof d);
            return d.numerator.text().trimmed() + u'/' + d.rozszerzenie.text().trimmed();
        };
        const auto tak = [&](const char16_t *pytanie) {
            return std::ranges::any_of(pytaniaTak, [&](const QString &q) { return q.startsWith(QString::fromUtf16(pytanie)); });
        };
        if ((tak(u"Zapisać nowy rachunek") || tak(u"Rachunek nr")) && po.size() > przed.size() && po.startsWith(przed))
            return;
        if (tak(u"Zapisać zmiany w rachunku") && po.size() == przed.size() && pozycja >= 1 && pozycja * r <= po.size()) {
            QByteArray reszta = po;
            reszta.replace((pozycja - 1) * r, r, przed.mid((pozycja - 1) * r, r));
            if (reszta == przed && numer(przed, pozycja) == numerWOknie)
                return;
            naruszenia << u"zapis w miejscu zmienił inny rachunek niż pokazany (pokazany "_s + numerWOknie
                    + u", w rejestrze na pozycji "_s + QString::number(pozycja) + u": "_s + numer(przed, pozycja)
                    + u")"_s;
            return;
        }
        if (tak(u"Usunąć dokument") && po.size() == przed.size() - r && pozycja >= 1) {
            QByteArray bez = przed;
            bez.remove((pozycja - 1) * r, r);
            if (bez == po)
                return;
        }
        naruszenia << u"rejestr zmieniony bez zapisu ani usunięcia potwierdzonego „Tak”"_s;
    }

    void sprawdzStan()
    {
        // The list and the monthly summary take the command bar off.
        const bool bezPolecen = shown("Panel3") || shown("Panel5");
        const bool panel = bezPolecen || shown("Panel4") || shown("Panel6");
        if (enabled("Panel1") == bezPolecen)
            naruszenia << u"pasek poleceń włączony razem z listą albo podliczeniem, albo wyłączony bez nich"_s;
        if (enabled("Panel2") == panel)
            naruszenia << u"rachunek pod panelem przyjmuje klawisze albo bez panelu ich nie przyjmuje"_s;
        static const QStringList stany{u"Edycja nowego rachunku"_s,
                                       u"Edycja korygowanego rachunku"_s,
                                       u"Edycja wczytanego rachunku"_s,
                                       u"Edycja wczytanego rachunku korygującego"_s,
                                       u"Wczytany ostatnio wystawiony dokument"_s,
                                       u""_s};
        if (!stany.contains(text("Label22")))
            naruszenia << u"stan okna „"_s + text("Label22") + u"” spoza tabeli stanów"_s;
    }

    QRandomGenerator los;
    QTimer zamykaczMenu;
    QString klienci, uslugi, szablon;
    QStringList naruszenia;
};

TEST_F(Zwiedzanie, RandomKeysClicksAndTypingKeepEveryRuleOfTheWindow)
{
    const int kroki = qEnvironmentVariableIsSet("RACH_KROKI") ? qEnvironmentVariableIntValue("RACH_KROKI") : 1500;
    const quint32 ziarno =
        ziarnoTestu("RACH_ZIARNO", QStringLiteral("window exploration, %1 steps").arg(kroki).toUtf8().constData());
    los.seed(ziarno);
    startShown();

    QStringList historia;
    int zapisy = 0;
    for (int i = 0; i < kroki && naruszenia.isEmpty(); ++i) {
        // What a person would answer and choose if asked during this step.
        dialogs.answers.clear();
        for (int a = 0; a < 3; ++a)
            dialogs.answers.push_back(los.bounded(3) != 0);
        const QString pliki[] = {klienci, uslugi, szablon, QString()};
        dialogs.files = {pliki[los.bounded(4u)]};
        const std::deque<bool> odpowiedzi = dialogs.answers;
        const qsizetype powiedziane = dialogs.said.size();
        const QByteArray przed = fileBytes(path("Uslugi/dokumenty_r.dat"));
        const qint64 pozycja = okno->stan().pozycja_dokumentu;
        const QString numerWOknie = text("numerator").trimmed() + u'/' + text("rozszerzenie").trimmed();

        historia << krok();
        QCoreApplication::processEvents();
        okno->Timer2Timer();

        QStringList pytaniaTak;
        size_t odpowiedz = 0;
        for (qsizetype s = powiedziane; s < dialogs.said.size(); ++s) {
            if (!dialogs.said[s].startsWith(u"Pytanie: "_s))
                continue;
            if (odpowiedz < odpowiedzi.size() && odpowiedzi[odpowiedz++])
                pytaniaTak << dialogs.said[s].mid(9);
        }
        const QByteArray po = fileBytes(path("Uslugi/dokumenty_r.dat"));
        zapisy += przed != po;
        sprawdzRejestr(przed, po, pytaniaTak, pozycja, numerWOknie);
        sprawdzStan();
    }
    std::printf("window exploration: %lld steps, %d changes of the register\n", qint64(historia.size()), zapisy);
    EXPECT_TRUE(naruszenia.isEmpty()) << "seed " << ziarno << ", step " << historia.size() << ": "
                                      << qPrintable(naruszenia.join(u"; "_s)) << "\nlast steps:\n"
                                      << qPrintable(historia.mid(std::max<qsizetype>(0, historia.size() - 15))
                                                        .join(u'\n'));
}

} // namespace zwiedzanie
