#pragma once

#include <QString>
#include <QStringList>

// Where the data files lie: below the data root, or, for the network pointer
// and the font settings, below the folder the program starts in. Written as
// the suite's other modules write them; `dataPath` matches each part without
// regard to case.
namespace pliki {

inline const QString siec = QStringLiteral("\\Admini\\siec.dat");
inline const QString rachunek = QStringLiteral("\\ADMINI\\rachunek.dat");
inline const QString info = QStringLiteral("\\ADMINI\\info.dat");
inline const QString firma = QStringLiteral("\\ADMINI\\firma.dat");
inline const QString ewidencja = QStringLiteral("\\Admini\\ewidencja.dat");
inline const QString rejestr = QStringLiteral("\\Uslugi\\dokumenty_r.dat");
inline const QString uslugi = QStringLiteral("\\Uslugi\\uslugi.dat");
inline const QString klienci = QStringLiteral("\\Uslugi\\klienci.dat");
// The lists a new data folder starts with, of the kinds the bill window's
// list dialogs offer.
inline const QString nowa_lista_klientow = QStringLiteral("\\Uslugi\\klienci.kli");
inline const QString nowa_lista_uslug = QStringLiteral("\\Uslugi\\uslugi.usl");
// The lump-sum tax rates of the services and the taxpayer's data for the
// income record: a file of this product's own beside the service lists.
inline const QString stawki_ryczaltu = QStringLiteral("\\Uslugi\\stawki_ryczaltu.txt");
// The font settings the bill is printed with, and the file the font window writes.
inline const QString czcionka = QStringLiteral("\\FONT\\font_kelvas.dat");
inline const QString czcionka_zapisywana = QStringLiteral("\\FONT\\44.abc");

// The folders of a data folder: parameters, lists and register, templates, fonts.
inline const QString folder_list = QStringLiteral("Uslugi");
inline const QString folder_szablonow = QStringLiteral("Szablony");
inline const QStringList foldery = {QStringLiteral("Admini"), folder_list, folder_szablonow, QStringLiteral("FONT")};

} // namespace pliki
