#pragma once

#include "data/dokument.h"
#include "rachunki/console.h"
#include "rachunki/katalogi.h"

#include <QStringList>

// Printing needs Qt's GUI libraries, which the text commands must not load:
// it lives in the helper program rachunki-druk, which the tool runs in its
// place for "drukuj", "wyslij", "wezwanie" and "wystaw --pdf", and which
// registers it here.
struct Drukowanie
{
    int (*drukuj)(const QStringList &argumenty, Console &k) = nullptr;
    // A stored bill printed into the PDF file `cel`, with the data folder's
    // parameters, seller and print font; made aside and put in place whole.
    void (*zapiszPdf)(const Katalogi &kat, const TDokument &dokument, const QString &cel) = nullptr;
    int (*wyslij)(const QStringList &argumenty, Console &k) = nullptr; // "wyslij": the PDF by e-mail
    int (*wezwanie)(const QStringList &argumenty, Console &k) = nullptr; // "wezwanie": a reminder to pay
};

void ustawDrukowanie(const Drukowanie &d);
// What was registered; throws Notice in a program without printing.
const Drukowanie &drukowanie();

// Whether a command line asks for printing, and so for rachunki-druk.
bool wymagaDrukowania(const QStringList &argumenty);
