#pragma once

#include <QLineEdit>

// What typing `text` over a field's whole content leaves: the text, and the
// field marked as changed by the user.
inline void typeOver(QLineEdit *field, const QString &text)
{
    field->selectAll();
    field->insert(text);
}
