#pragma once

#include "rachunki/argumenty.h"
#include "rachunki/konsola.h"

#include <QStringList>

// The commands of the command-line tool, given the arguments after their
// name. Each returns the exit status; a failure throws Notice with the message
// for the user and leaves every file as it was.
int zaloz(const QStringList &argumenty, Konsola &k);
int firma(const QStringList &argumenty, Konsola &k);
int klienci(const QStringList &argumenty, Konsola &k);
int uslugi(const QStringList &argumenty, Konsola &k);
int lista(const QStringList &argumenty, Konsola &k);
int eksport(const QStringList &argumenty, Konsola &k);
int podliczenie(const QStringList &argumenty, Konsola &k);
int drukuj(const QStringList &argumenty, Konsola &k);
int sprawdz(const QStringList &argumenty, Konsola &k);
int kopia(const QStringList &argumenty, Konsola &k);
int odtworz(const QStringList &argumenty, Konsola &k);

// The whole tool: the arguments after the program name, the exit status. A
// failure is reported on `err` as "rachunki: <message>".
int rachunki(const QStringList &argumenty, Konsola &k);
