/*
 * Keeps a print font read from a one-record file and lets the user change it in the font dialog.
 * ZapiszFonty() moves the file's values into the dialog's font and colour, and carries back to the
 * file the fields the user altered. It finds them by comparing two results of wybor(), one from
 * before the dialog and one from after. m_kroj and m_rozmiar repeat the face and size of
 * m_czcionka for use after a load or a save.
 */
#include "rachunek/czcionki.h"

#include "ui_czcionki.h"

#include "data/data_path.h"
#include "data/one_record_file.h"
#include "gui/guarded.h"
#include "gui/user_dialogs.h"

#include <QDir>

Tfont_f::Tfont_f(UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tfont_f>())
    , m_dialogs(dialogs)
{
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, &Tfont_f::Button1Click);
}

Tfont_f::~Tfont_f() = default;

QString Tfont_f::sciezka(const QString &nazwa) const
{
    return dataPath(QDir::currentPath(), QStringLiteral("FONT\\") + nazwa);
}

void Tfont_f::CzytajFonty(const QString &nazwa)
{
    const QString plik = sciezka(nazwa);
    if (!fileExists(plik))
        return;
    readRecordFile(plik, m_czcionka);
    m_kroj = m_czcionka.czcionka.text();
    m_rozmiar = m_czcionka.rozmiar;
}

// The record of the dialog's choice.
TCzcionka Tfont_f::wybor() const
{
    TCzcionka c{};
    // Red goes in the lowest byte and blue in the third: pure blue (0, 0, 255) is stored as
    // 0xFF0000.
    c.kolor = qint32(m_kolorDialogu.red() | (m_kolorDialogu.green() << 8) | (m_kolorDialogu.blue() << 16));
    c.czcionka.setText(m_fontDialogu.family());
    c.rozmiar = m_fontDialogu.pointSize();
    c.styl = (m_fontDialogu.bold() ? TCzcionka::Pogrubiona : 0) | (m_fontDialogu.italic() ? TCzcionka::Pochylona : 0)
        | (m_fontDialogu.underline() ? TCzcionka::Podkreslona : 0)
        | (m_fontDialogu.strikeOut() ? TCzcionka::Przekreslona : 0);
    return c;
}

void Tfont_f::ZapiszFonty(const QString &nazwa)
{
    const QString plik = sciezka(nazwa);
    const bool byl = fileExists(plik);
    if (byl) {
        readRecordFile(plik, m_czcionka);
        const quint32 kolor = quint32(qint32(m_czcionka.kolor));
        // The reverse of the packing in wybor(); a top byte set in the file is dropped.
        m_kolorDialogu = QColor(int(kolor & 0xff), int((kolor >> 8) & 0xff), int((kolor >> 16) & 0xff));
        m_fontDialogu.setFamily(m_czcionka.czcionka.text());
        // QFont takes a point size above zero, so for other values the dialog keeps its earlier
        // size.
        if (m_czcionka.rozmiar > 0)
            m_fontDialogu.setPointSize(m_czcionka.rozmiar);
        m_fontDialogu.setBold(m_czcionka.styl & TCzcionka::Pogrubiona);
        m_fontDialogu.setItalic(m_czcionka.styl & TCzcionka::Pochylona);
        m_fontDialogu.setUnderline(m_czcionka.styl & TCzcionka::Podkreslona);
        m_fontDialogu.setStrikeOut(m_czcionka.styl & TCzcionka::Przekreslona);
    }
    // Taken once the file's values are in the dialog's font, so a value the font could not take,
    // such as size 0, does not count as the user's change and stays in the file.
    const TCzcionka pokazana = wybor();
    if (!m_dialogs.chooseFont(this, m_fontDialogu, m_kolorDialogu))
        return;

    // What the user changed in the dialog goes onto the file as it is now:
    // a change another workstation saved meanwhile stays.
    const TCzcionka wybrana = wybor();
    m_czcionka = changeRecordFile<TCzcionka>(plik, [&](TCzcionka &c) {
        // There were no saved values to compare with, so the whole choice is written.
        if (!byl) {
            c = wybrana;
            return;
        }
        if (wybrana.kolor != pokazana.kolor)
            c.kolor = wybrana.kolor;
        if (wybrana.czcionka.text() != pokazana.czcionka.text())
            c.czcionka = wybrana.czcionka;
        if (wybrana.rozmiar != pokazana.rozmiar)
            c.rozmiar = wybrana.rozmiar;
        // The four style flags are compared and written together: turning on bold alone also
        // writes the italic, underline and strikeout shown in the dialog.
        if (wybrana.styl != pokazana.styl)
            c.styl = wybrana.styl;
    });
    m_kroj = m_czcionka.czcionka.text();
    m_rozmiar = m_czcionka.rozmiar;
}

void Tfont_f::Button1Click()
{
    guarded(this, m_dialogs, [this] { ZapiszFonty(QStringLiteral("44.abc")); });
}
