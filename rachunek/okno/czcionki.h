#pragma once

#include "data/czcionka.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <memory>

class UserDialogs;

namespace Ui {
class Tfont_f;
}

// The font window: never shown, it keeps the print font read from a font
// settings file below "FONT\" in the current folder.
class Tfont_f : public QWidget
{
    Q_OBJECT

public:
    explicit Tfont_f(UserDialogs &dialogs, QWidget *parent = nullptr);
    ~Tfont_f() override;

    // Reads "FONT\<nazwa>" into the current settings; a missing file changes
    // nothing. Throws IoError.
    void CzytajFonty(const QString &nazwa);
    // Lets the user choose a font and writes it to "FONT\<nazwa>".
    void ZapiszFonty(const QString &nazwa);
    void Button1Click();

    const TCzcionka &czcionka() const { return m_czcionka; }
    const QString &kroj() const { return m_kroj; }
    qint32 rozmiar() const { return m_rozmiar; }

private:
    QString sciezka(const QString &nazwa) const;

    std::unique_ptr<Ui::Tfont_f> ui;
    UserDialogs &m_dialogs;
    TCzcionka m_czcionka{};
    QString m_kroj;
    qint32 m_rozmiar = 0;
    QFont m_fontDialogu{QStringLiteral("Tahoma"), 8}; // FontDialog1, as it was last left
    QColor m_kolorDialogu = Qt::black;
};
