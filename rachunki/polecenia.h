#pragma once

#include "rachunki/arguments.h"
#include "rachunki/console.h"

#include <QStringList>

// The commands of the command-line tool, given the arguments after their
// name. Each returns the exit status; a failure throws Notice with the message
// for the user and leaves every file as it was.
int zaloz(const QStringList &argumenty, Console &k);
int firma(const QStringList &argumenty, Console &k);
int parametry(const QStringList &argumenty, Console &k);
int czcionka(const QStringList &argumenty, Console &k);
int klienci(const QStringList &argumenty, Console &k);
int uslugi(const QStringList &argumenty, Console &k);
int lista(const QStringList &argumenty, Console &k);
int eksport(const QStringList &argumenty, Console &k);
int podliczenie(const QStringList &argumenty, Console &k);
int wystaw(const QStringList &argumenty, Console &k);
int usun(const QStringList &argumenty, Console &k);
int zaplata(const QStringList &argumenty, Console &k);
int zalegle(const QStringList &argumenty, Console &k);
int ewidencja(const QStringList &argumenty, Console &k);
int stawki(const QStringList &argumenty, Console &k);
int sprawdz(const QStringList &argumenty, Console &k);
int kopia(const QStringList &argumenty, Console &k);
int odtworz(const QStringList &argumenty, Console &k);

// The whole tool: the arguments after the program name, the exit status. A
// failure is reported on `err` as "rachunki: <message>".
int rachunki(const QStringList &argumenty, Console &k);

// The program's whole run once its application object exists: the command
// line's command, on standard output and error.
int rachunkiNaKonsoli(const char *wersja);
