/*
 * Holds the print font in m_czcionka, with its face and size copied to m_kroj and m_rozmiar, and
 * sets the three together after a load or a save. The dialog and the writing are left to
 * zmienCzcionke(), which is handed the dialog's font and colour kept in this object between calls.
 */
#include "rachunek/okno/czcionki.h"

#include "ui_czcionki.h"

#include "data/data_path.h"
#include "data/one_record_file.h"
#include "gui/czcionka_wydruku.h"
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
    // One that cannot be read prints at the readable default size.
    m_czcionka = readOrDefault<TCzcionka>(plik);
    m_kroj = m_czcionka.czcionka.text();
    m_rozmiar = m_czcionka.rozmiar;
}

void Tfont_f::ZapiszFonty(const QString &nazwa)
{
    const auto zapisana = zmienCzcionke(m_dialogs, this, sciezka(nazwa), m_fontDialogu, m_kolorDialogu, m_czcionka);
    // No record came back, so there is nothing to take over and the face and size stay as they
    // were.
    if (!zapisana)
        return;
    m_czcionka = *zapisana;
    m_kroj = m_czcionka.czcionka.text();
    m_rozmiar = m_czcionka.rozmiar;
}

void Tfont_f::Button1Click()
{
    guarded(this, m_dialogs, [this] { ZapiszFonty(QStringLiteral("44.abc")); });
}
