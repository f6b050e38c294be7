#pragma once

#include "data/io_error.h"
#include "data/notice.h"
#include "data/ostrzezenia.h"
#include "gui/user_dialogs.h"

#include <exception>

// Runs one command of a window. A failed file operation ends the command and
// is shown in the error box, a Notice as a notice; the window stays usable. No exception may cross
// Qt's event loop. What the command was told in passing (ostrzezenia) is
// shown as notices after it.
// Returns true when the command ran to its end.
template<typename Command>
bool guarded(QWidget *window, UserDialogs &dialogs, Command &&command)
{
    bool done = false;
    try {
        command();
        done = true;
    } catch (const IoError &e) {
        dialogs.showError(window, e.messageWithFile());
    } catch (const Notice &n) {
        dialogs.inform(window, n.text());
    } catch (const std::exception &e) {
        dialogs.showError(window, QString::fromLocal8Bit(e.what()));
    }
    for (const QString &text : ostrzezenia::odbierz())
        dialogs.inform(window, text);
    return done;
}
