#pragma once

// Registers of bills as a business fills them over two years: three service
// lines on every bill with their totals, place, dates, number, buyer's four
// lines and NIP, payment form and term, and one correcting bill in fifty.
// Every buyer different, or about a thousand clients coming back. Written
// from a template record with the changing fields put in, so that a million
// bills take seconds.

#include "data/dokument.h"
#include "data/windows1250.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

enum class Buyers {
    distinct, // every bill its own buyer
    repeating, // about a thousand clients
};

inline const char *buyersLabel(Buyers buyers)
{
    return buyers == Buyers::distinct ? "every buyer different" : "buyers repeating";
}

// The later of the register's two years; half of its bills fall in it.
inline int testRegisterYear()
{
    return QDate::currentDate().year() - 1;
}

namespace test_register {

struct Service
{
    const char *name, *pkwiu, *unit;
    qint64 priceGrosze; // even, so that a quantity in halves makes whole grosze
};

inline const Service services[] = {
    {"Malowanie ścian i sufitów", "43.34.10.0", "m2", 2500},
    {"Układanie płytek ceramicznych", "43.33.21.0", "m2", 9000},
    {"Strzyżenie damskie z modelowaniem", "96.02.11.0", "usł.", 8000},
    {"Naprawa instalacji elektrycznej", "43.21.10.0", "godz.", 12000},
    {"Przegląd techniczny samochodu", "45.20.11.0", "szt.", 25000},
    {"Prowadzenie księgi przychodów i rozchodów", "69.20.21.0", "mies.", 35000},
    {"Korepetycje z matematyki", "85.59.13.0", "godz.", 7000},
    {"Szycie sukienki na miarę", "14.13.31.0", "szt.", 45000},
    {"Transport materiałów budowlanych", "49.41.19.0", "km", 450},
    {"Montaż drzwi wewnętrznych", "43.32.10.0", "szt.", 30000},
    {"Czyszczenie dywanów i wykładzin", "96.01.19.0", "m2", 1500},
    {"Opieka nad dzieckiem", "88.91.11.0", "godz.", 3500},
};
inline const qint64 quantitiesHundredths[] = {100, 200, 150, 300, 1250, 400, 50, 1000, 2000, 250, 600};

inline const char *const firstNames[] = {
    "Anna",   "Jan",     "Piotr",    "Katarzyna", "Małgorzata", "Krzysztof", "Andrzej",  "Agnieszka",
    "Tomasz", "Barbara", "Paweł",    "Ewa",       "Michał",     "Magdalena", "Marcin",   "Joanna",
    "Łukasz", "Zofia",   "Grzegorz", "Dorota",    "Jerzy",      "Elżbieta",  "Wojciech", "Beata",
};
inline const char *const surnames[] = {
    "Nowak",     "Kowalski",   "Wiśniewski", "Wójcik",    "Kowalczyk", "Kamiński",   "Lewandowski", "Zieliński",
    "Szymański", "Woźniak",    "Dąbrowski",  "Kozłowski", "Jankowski", "Mazur",      "Kwiatkowski", "Krawczyk",
    "Kaczmarek", "Piotrowski", "Grabowski",  "Zając",     "Pawłowski", "Michalski",  "Król",        "Wieczorek",
    "Jabłoński", "Wróbel",     "Majewski",   "Olszewski", "Stępień",   "Malinowski", "Jaworski",    "Adamczyk",
};
inline const char *const firms[] = {
    "Zakład Usługowy",          "F.H.U.",           "Usługi Remontowo-Budowlane", "Pracownia Krawiecka",
    "Gabinet Kosmetyczny",      "Biuro Rachunkowe", "Warsztat Samochodowy",       "Sklep Spożywczy",
    "Przedszkole Niepubliczne", "Spółka Cywilna",
};
inline const char *const streets[] = {
    "ul. Długa",       "ul. Floriańska",    "ul. Grodzka",    "ul. Karmelicka",    "ul. Dietla",
    "ul. Starowiślna", "ul. Zwierzyniecka", "al. Pokoju",     "os. Złotego Wieku", "ul. Łobzowska",
    "ul. Wielicka",    "ul. Kalwaryjska",   "ul. Mogilska",   "ul. Bronowicka",    "ul. Armii Krajowej",
    "ul. Słowackiego", "ul. Królewska",     "ul. Józefińska", "ul. Zakopiańska",   "ul. Ćwiklińskiej",
};
inline const char *const cities[] = {
    "Kraków", "Wieliczka", "Skawina", "Niepołomice", "Myślenice", "Zabierzów", "Bochnia", "Olkusz",
};

// A text of the lists above, in the register's code page.
inline QByteArray cp1250(const char *utf8)
{
    return toWindows1250(QString::fromUtf8(utf8));
}

template<int N>
void put(ShortString<N> &field, const QByteArray &bytes)
{
    field.setBytes(bytes);
}

template<int N>
void put(ShortString<N> &field, const char *ascii, int length)
{
    const int n = std::min(length, N);
    field.length = static_cast<unsigned char>(n);
    std::memcpy(field.chars, ascii, n);
    std::memset(field.chars + n, 0, N - n);
}

// An amount in hundredths as a saved bill keeps it: two decimals, padded to `width`.
template<int N>
void putAmount(ShortString<N> &field, qint64 hundredths, int width)
{
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%*lld.%02lld", width - 3, static_cast<long long>(hundredths / 100),
                                static_cast<long long>(hundredths % 100));
    put(field, text, n);
}

// The n-th buyer: the firm, name and street come round, the number makes the
// name and the address its own.
struct Buyer
{
    QByteArray name, address, city, line4, nip;
};

inline Buyer buyer(qint64 n)
{
    static const auto encoded = [](const auto &list) {
        std::vector<QByteArray> out;
        for (const char *t : list)
            out.push_back(cp1250(t));
        return out;
    };
    static const std::vector<QByteArray> f = encoded(firms), first = encoded(firstNames), last = encoded(surnames),
                                         street = encoded(streets), city = encoded(cities);
    const auto at = [](const std::vector<QByteArray> &list, qint64 i) { return list[size_t(i % qint64(list.size()))]; };
    Buyer b;
    b.name = at(f, n) + ' ' + at(first, n / 3) + ' ' + at(last, n / 7) + " nr " + QByteArray::number(n + 1);
    b.address = at(street, n) + ' ' + QByteArray::number(n / 20 % 150 + 1) + '/' + QByteArray::number(n / 3000 + 1);
    char text[40];
    std::snprintf(text, sizeof text, "%02lld-%03lld ", static_cast<long long>(30 + n % 5),
                  static_cast<long long>(n * 37 % 1000));
    b.city = QByteArray(text) + at(city, n / 11);
    std::snprintf(text, sizeof text, "tel. 6%02lld %03lld %03lld", static_cast<long long>(n % 100),
                  static_cast<long long>(n / 100 % 1000), static_cast<long long>(n / 100000 % 1000));
    b.line4 = text;
    const qint64 nip = 6760000000LL + n * 7;
    std::snprintf(text, sizeof text, "%03lld-%03lld-%02lld-%02lld", static_cast<long long>(nip / 10000000),
                  static_cast<long long>(nip / 10000 % 1000), static_cast<long long>(nip / 100 % 100),
                  static_cast<long long>(nip % 100));
    b.nip = text;
    return b;
}

// Line `row` of bill `n`: its service and quantity.
inline const Service &serviceOf(qint64 n, int row)
{
    return services[size_t((n * 3 + row * 5) % std::size(services))];
}

inline qint64 quantityOf(qint64 n, int row)
{
    return quantitiesHundredths[size_t((n + row * 7) % std::size(quantitiesHundredths))];
}

// Fills the table of bill `n`; `halveFirst` halves the first quantity, as a
// correction does.
inline void fillTable(TDokument::Tabela &t, qint64 n, bool halveFirst)
{
    static const auto encoded = [] {
        std::vector<std::array<QByteArray, 3>> out;
        for (const Service &s : services)
            out.push_back({cp1250(s.name), cp1250(s.pkwiu), cp1250(s.unit)});
        return out;
    }();
    for (int row = 0; row < TDokument::wiersze; ++row) {
        const size_t s = size_t(&serviceOf(n, row) - services);
        qint64 quantity = quantityOf(n, row);
        if (halveFirst && row == 0)
            quantity = std::max<qint64>(50, quantity / 100 * 50);
        const qint64 price = services[s].priceGrosze;
        put(t[kolumna::nazwa][row], encoded[s][0]);
        put(t[kolumna::pkwiu][row], encoded[s][1]);
        put(t[kolumna::jm][row], encoded[s][2]);
        putAmount(t[kolumna::ilosc][row], quantity, 7);
        putAmount(t[kolumna::brutto][row], price, 8);
        putAmount(t[kolumna::razem][row], quantity * price / 100, 9);
    }
}

// Writes records to a file in large blocks.
class BlockWriter
{
public:
    explicit BlockWriter(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
    {
        if (m_fd < 0)
            throw std::runtime_error("cannot create " + path.toStdString());
        m_block.reserve(capacity);
    }
    ~BlockWriter() { ::close(m_fd); }

    TDokument &next(const TDokument &from)
    {
        if (m_block.size() == capacity)
            flush();
        m_block.push_back(from);
        return m_block.back();
    }
    void flush()
    {
        const char *p = reinterpret_cast<const char *>(m_block.data());
        size_t left = m_block.size() * sizeof(TDokument);
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, left);
            if (n <= 0)
                throw std::runtime_error("cannot write the test register");
            p += n;
            left -= size_t(n);
        }
        m_block.clear();
    }

private:
    static constexpr size_t capacity = 2048;
    int m_fd;
    std::vector<TDokument> m_block;
};

} // namespace test_register

// The first record of a new register, then `bills` bills in the order of
// their dates, spread evenly over testRegisterYear() and the year before.
// Ordinary bills are numbered "n/YEAR", correcting ones "n/K/YEAR", each from
// 1 every year.
inline void writeTestRegister(const QString &path, qint64 bills, Buyers buyers)
{
    using namespace test_register;
    const QDate first(testRegisterYear() - 1, 1, 1);
    const qint64 days = first.daysTo(QDate(testRegisterYear() + 1, 1, 1));
    std::vector<QByteArray> dates;
    for (qint64 d = 0; d < days + 14; ++d)
        dates.push_back(first.addDays(d).toString(Qt::ISODate).toLatin1());

    TDokument bill{};
    put(bill.miejscowosc, cp1250("Kraków"));
    put(bill.podpis, cp1250("Anna Nowak"));
    put(bill.rodzaj, "F", 1);
    const QByteArray cash = cp1250("Gotówka"), transfer = cp1250("Przelew");

    BlockWriter out(path);
    out.next(startOfPadRecord(first));
    int year = 0;
    qint64 number = 0, correction = 0;
    QByteArray extension, extensionK;
    for (qint64 n = 0; n < bills; ++n) {
        const qint64 day = n * days / std::max<qint64>(1, bills);
        const QByteArray &date = dates[size_t(day)];
        if (const int y = first.addDays(day).year(); y != year) {
            year = y;
            number = correction = 0;
            extension = QByteArray::number(y);
            extensionK = "K/" + extension;
        }
        TDokument &d = out.next(bill);
        const bool korekta = n % 50 == 25;
        put(d.data_wystawienia, date);
        put(d.data_uslugi, date);
        if (korekta) {
            put(d.numerator, QByteArray::number(++correction));
            put(d.rozszerzenie, extensionK);
            put(d.rodzaj, "K", 1);
            put(d.dotyczy, QByteArray::number(std::max<qint64>(1, number - 3)) + '/' + extension);
            fillTable(d.tabela_k, n, true);
        } else {
            put(d.numerator, QByteArray::number(++number));
            put(d.rozszerzenie, extension);
        }
        fillTable(d.tabela, n, false);
        const Buyer b = buyer(buyers == Buyers::distinct ? n : n * 7919 % 1000);
        put(d.odbiorca1, b.name);
        put(d.odbiorca2, b.address);
        put(d.odbiorca3, b.city);
        put(d.odbiorca4, b.line4);
        put(d.nip_odbiorcy, b.nip);
        const bool gotowka = n % 3 == 0;
        put(d.forma_zaplaty, gotowka ? cash : transfer);
        put(d.termin_zaplaty, gotowka ? date : dates[size_t(day + 14)]);
    }
    out.flush();
}

// Benchmarks draw their windows offscreen unless told otherwise.
inline void useOffscreenPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline QString registerPath(const QString &root)
{
    return root + QStringLiteral("/Uslugi/dokumenty_r.dat");
}

// A data folder with its two folders and a register of `bills` bills.
inline void prepareDataFolder(const QString &root, qint64 bills, Buyers buyers = Buyers::distinct)
{
    QDir(root).mkpath(QStringLiteral("Admini"));
    QDir(root).mkpath(QStringLiteral("Uslugi"));
    writeTestRegister(registerPath(root), bills, buyers);
}
