#pragma once

#include <QString>

// What a command without a window asks of the person at one: the questions
// and notices of UserDialogs, without the window. A window answers through
// its dialogs (DialogQuestions), a test from a script.
class UserQuestions
{
public:
    virtual ~UserQuestions() = default;
    // A Yes/No question captioned "Pytanie"; true for Yes.
    virtual bool ask(const QString &question) = 0;
    // A notice captioned "Informacja".
    virtual void inform(const QString &text) = 0;
};
