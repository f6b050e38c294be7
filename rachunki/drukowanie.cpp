/*
 * Holds one set of printing functions for the whole program. ustawDrukowanie replaces the set and
 * drukowanie hands it out, throwing a Notice while drukuj is unset, so registration has to come
 * first.
 */
#include "rachunki/wydruk_pdf.h"

#include <algorithm>

namespace {

Drukowanie &zarejestrowane()
{
    static Drukowanie d;
    return d;
}

} // namespace

void ustawDrukowanie(const Drukowanie &d)
{
    zarejestrowane() = d;
}

const Drukowanie &drukowanie()
{
    if (!zarejestrowane().drukuj)
        throw Notice(QStringLiteral("Ten program nie drukuje; drukuje rachunki-druk."));
    return zarejestrowane();
}

bool wymagaDrukowania(const QStringList &argumenty)
{
    // The words are looked for anywhere in the unparsed list; "wystaw" counts only together with
    // --pdf.
    return argumenty.contains(QStringLiteral("drukuj")) || argumenty.contains(QStringLiteral("wyslij"))
        || argumenty.contains(QStringLiteral("wezwanie"))
        || (argumenty.contains(QStringLiteral("wystaw"))
            && std::any_of(argumenty.cbegin(), argumenty.cend(),
                           [](const QString &a) { return a == u"--pdf" || a.startsWith(u"--pdf="); }));
}
