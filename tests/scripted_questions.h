#pragma once

#include "data/user_questions.h"

#include <QStringList>

#include <deque>

// Answers the questions of a command without a window from a script and
// records everything said ("Pytanie: …", "Informacja: …"); No once the
// answers run out.
class ScriptedQuestions : public UserQuestions
{
public:
    std::deque<bool> answers;
    QStringList said;

    bool ask(const QString &question) override
    {
        said << u"Pytanie: " + question;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void inform(const QString &text) override { said << u"Informacja: " + text; }
};
