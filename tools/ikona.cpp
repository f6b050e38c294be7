// Renders a program's SVG icon into a PNG of one size, for the icon theme
// folders of the package: ikona ZRODLO.svg ROZMIAR CEL.png

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = QGuiApplication::arguments();
    bool liczba = false;
    const int rozmiar = a.value(2).toInt(&liczba);
    if (a.size() != 4 || !liczba || rozmiar < 1) {
        std::fprintf(stderr, "Użycie: ikona ZRODLO.svg ROZMIAR CEL.png\n");
        return 2;
    }
    const QPixmap obraz = QIcon(a[1]).pixmap(rozmiar, rozmiar);
    if (obraz.isNull() || obraz.width() != rozmiar || !obraz.save(a[3], "PNG")) {
        std::fprintf(stderr, "ikona: nie udało się narysować %s w rozmiarze %d\n", qPrintable(a[1]), rozmiar);
        return 1;
    }
    return 0;
}
