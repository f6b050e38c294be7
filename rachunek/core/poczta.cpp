/*
 * Prepares a bill or a reminder for sending by e-mail: the subject, the buyer's address, the path
 * of the PDF file and the hand-over to the mail program. The path functions create the folder but
 * not the file, so the caller makes the PDF at that path before passing it to otworzWiadomosc().
 * Failures come back as text for the user, naming the file so that it can be sent by hand.
 */
#include "rachunek/core/poczta.h"

#include "rachunek/core/wydruk.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

QString tematRachunku(const TDokument &dokument)
{
    return (dokument.isKorekta() ? QStringLiteral("Rachunek korygujący nr ") : QStringLiteral("Rachunek nr "))
        + numerDokumentu(dokument);
}

QString adresNabywcy(const TDokument &dokument)
{
    static const QRegularExpression adres(QStringLiteral(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"));
    // The lines are tried in this order and the first match wins; text around the address in the
    // same line is dropped.
    for (const auto *linia : {&dokument.odbiorca1, &dokument.odbiorca2, &dokument.odbiorca3, &dokument.odbiorca4}) {
        if (const QRegularExpressionMatch m = adres.match(linia->text()); m.hasMatch())
            return m.captured();
    }
    return QString();
}

namespace {

// Where the PDF files to be sent are made: "Rachunki do wysłania" in the
// user's documents, where they find them again should the mail program not
// attach them.
QString folderDoWyslania()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    folder += QStringLiteral("/Rachunki do wysłania");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString plikDoWyslania(const TDokument &dokument)
{
    // Only the file name of the print path is kept; the folder is replaced by the one for sending.
    const QString nazwa =
        QFileInfo(plikWydrukuRachunku(dokument.numerator.text(), dokument.rozszerzenie.text(), dokument.isKorekta()))
            .fileName();
    return QDir(folderDoWyslania()).filePath(nazwa);
}

QString plikWezwaniaDoWyslania(const QString &nabywca, const QDate &dzien)
{
    QString nazwa = nabywca.trimmed();
    // Each run of characters other than ASCII letters, digits, "_" and "-" becomes one "_", so a
    // slash in the name cannot point to another folder: "Firma ABC, Opole" gives
    // "Firma_ABC_Opole".
    nazwa.replace(QRegularExpression(QStringLiteral("[^\\w-]+")), QStringLiteral("_"));
    return QDir(folderDoWyslania())
        .filePath(QStringLiteral("Wezwanie_%1_%2.pdf").arg(nazwa.left(40), dzien.toString(Qt::ISODate)));
}

QString otworzWiadomosc(const QString &zalacznik, const QString &temat, const QString &adres)
{
    const QString plik = QDir::toNativeSeparators(zalacznik);
    const QString email = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    const QString ustawienia = QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
    if (email.isEmpty() || ustawienia.isEmpty())
        return QStringLiteral("Nie znaleziono poleceń xdg-email i xdg-settings (pakiet xdg-utils), przez które "
                              "otwiera się program pocztowy. Plik rachunku do wysłania: %1")
            .arg(plik);
    // The mail program the desktop opens "mailto:" links with.
    QProcess pytanie;
    pytanie.start(ustawienia,
                  {QStringLiteral("get"), QStringLiteral("default-url-scheme-handler"), QStringLiteral("mailto")});
    // Blocks the caller for up to 15 seconds. A command that did not start, ran too long, failed
    // or printed nothing counts as no mail program set.
    const bool ustawiony = pytanie.waitForFinished(15000) && pytanie.exitStatus() == QProcess::NormalExit
        && pytanie.exitCode() == 0 && !pytanie.readAllStandardOutput().trimmed().isEmpty();
    if (!ustawiony)
        return QStringLiteral("Nie ustawiono programu pocztowego (programu do otwierania adresów e-mail). Ustaw go w "
                              "ustawieniach pulpitu albo wyślij rachunek ręcznie – plik rachunku: %1")
            .arg(plik);
    // Each item is an argument of its own, with no shell between, so blanks in the path or the
    // subject need no quoting.
    QStringList argumenty{QStringLiteral("--attach"), zalacznik, QStringLiteral("--subject"), temat};
    if (!adres.isEmpty())
        argumenty << adres;
    // Left running: the mail program may stay in front until it is closed.
    if (!QProcess::startDetached(email, argumenty))
        return QStringLiteral("Nie udało się uruchomić programu pocztowego. Plik rachunku do wysłania: %1").arg(plik);
    // Reached once xdg-email has started; what it does afterwards is not reported here.
    return QString();
}
