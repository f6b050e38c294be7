#pragma once

#include <QString>

#include <exception>

// A command that stops for a reason the user should read as a notice
// ("Informacja"), not as an I/O failure.
class Notice : public std::exception
{
public:
    explicit Notice(QString text)
        : m_text(std::move(text))
        , m_what(m_text.toUtf8())
    {}
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_text;
    QByteArray m_what;
};
