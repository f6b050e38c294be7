#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the data layer tells the user in passing, without stopping the
// command: a bill put back into the register, a write that landed after the
// lock was taken over. A program that has somewhere to say it sets a
// receiver (the tool: its error stream); otherwise the texts wait until the
// window that ran the command takes them (see guarded()).
namespace ostrzezenia {

void zglos(const QString &tekst);
// Receives every text from now on; an empty function makes them wait again.
void ustawOdbiorce(std::function<void(const QString &)> odbiorca);
// The texts waiting, in order; they wait no more.
QStringList odbierz();

} // namespace ostrzezenia
