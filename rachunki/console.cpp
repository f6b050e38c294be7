/*
 * Turns a failed file operation into a Polish sentence for the user. describeError picks the words
 * by error code and adds the exception's own message in brackets; describeFileError puts the
 * file's path in front when the exception carries one.
 */
#include "rachunki/console.h"

QString describeError(const IoError &e)
{
    QString opis;
    switch (e.code()) {
    case IoError::FileNotFound:
        opis = QStringLiteral("nie ma takiego pliku");
        break;
    case IoError::PathNotFound:
        opis = QStringLiteral("nie ma takiego katalogu");
        break;
    case IoError::TooManyOpenFiles:
        opis = QStringLiteral("za dużo otwartych plików");
        break;
    case IoError::AccessDenied:
        opis = QStringLiteral("brak dostępu");
        break;
    case IoError::SharingViolation:
        opis = QStringLiteral("plik jest używany przez inny program");
        break;
    case IoError::ReadBeyondEnd:
        opis = QStringLiteral("plik jest za krótki");
        break;
    case IoError::DiskFull:
        opis = QStringLiteral("brak miejsca na dysku");
        break;
    case IoError::Unavailable:
        // Returns at once, so this text stands without the bracketed message that the other codes
        // get.
        return QStringLiteral(
            "chwilowo niedostępny (dysk sieciowy albo dysk nie odpowiada); spróbuj ponownie za chwilę");
    default:
        opis = QStringLiteral("błąd odczytu lub zapisu");
        break;
    }
    return opis + u" (" + e.message() + u')';
}

QString describeFileError(const IoError &e)
{
    // Without a path the text would otherwise begin with a bare colon.
    if (e.path().isEmpty())
        return describeError(e);
    return QDir::toNativeSeparators(e.path()) + u": " + describeError(e);
}
