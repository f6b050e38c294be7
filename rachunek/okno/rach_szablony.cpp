// Templates: the picture of a bill kept under a name, to be put into a new bill.

#include "rachunek/okno/rach.h"

#include "data/data_path.h"
#include "data/pliki.h"
#include "gui/user_dialogs.h"

#include <QDir>

namespace {

// The last field is the file name to start with: none here, so each template is picked or named
// afresh.
FileDialogOptions oknoSzablonu(const QString &filtr)
{
    return {filtr, QStringLiteral("sza"), dataPath(QDir::currentPath(), pliki::folder_szablonow), QString()};
}

} // namespace

// An empty path means the dialog was cancelled, and the form is then left alone.
void Tfaktura_f::SpeedButton21Click()
{
    const QString plikSzablonu =
        m_dialogs.saveFileName(this, oknoSzablonu(QStringLiteral("Szablon dokumentów (*.sza)")));
    if (!plikSzablonu.isEmpty())
        wykonaj([&] { m_cykl.zapiszSzablon(formularz(), plikSzablonu); });
}

// Shares its dialog settings with SpeedButton23Click; only the call after the pick tells the two
// apart.
void Tfaktura_f::SpeedButton22Click()
{
    const QString plikSzablonu =
        m_dialogs.openFileName(this, oknoSzablonu(QStringLiteral("Szablony dokumentów (*.sza)")));
    if (!plikSzablonu.isEmpty())
        wykonaj([&] { m_cykl.wstawSzablon(formularz(), plikSzablonu); });
}

// Only the path is passed: the bill in the window takes no part in the removal.
void Tfaktura_f::SpeedButton23Click()
{
    const QString plikSzablonu =
        m_dialogs.openFileName(this, oknoSzablonu(QStringLiteral("Szablony dokumentów (*.sza)")));
    if (!plikSzablonu.isEmpty())
        wykonaj([&] { m_cykl.usunSzablon(plikSzablonu); });
}
