#pragma once

#include "data/dokument.h"
#include "data/one_record_file.h"
#include "rachunek/rach.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QTableWidget>

#include <cstring>
#include <memory>

inline const QDate dzien(2009, 3, 7);

class RachTest : public TempFolderTest
{
protected:
    // The program starts in its data folder.
    void SetUp() override
    {
        makeFolder(QStringLiteral("Admini"));
        makeFolder(QStringLiteral("Uslugi"));
        QDir::setCurrent(root());
    }
    void TearDown() override { QDir::setCurrent(m_before); }

    Tfaktura_f &start()
    {
        const auto uruchom = [](const QString &program, const QStringList &argumenty, const QString &folder) {
            return QProcess::startDetached(program, argumenty, folder);
        };
        okno = std::make_unique<Tfaktura_f>(dialogs,
                                            Tfaktura_f::Uruchomienie{dzien, root(), [this] { ++zakonczenia; }, uruchom});
        okno->Timer2Timer();
        return *okno;
    }

    template<typename W = QWidget>
    W *w(const char *name) const
    {
        W *widget = okno->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString text(const char *name) const
    {
        if (auto *edit = okno->findChild<QLineEdit *>(QString::fromLatin1(name)))
            return edit->text();
        if (auto *box = okno->findChild<QComboBox *>(QString::fromLatin1(name)))
            return box->currentText();
        return w<QLabel>(name)->text();
    }
    QTableWidgetItem *cell(int c, int r) const { return w<QTableWidget>("tabela")->item(r, c); }
    void setCell(int c, int r, const QString &t) const { cell(c, r)->setText(t); }

    void writeRegister(const QList<TDokument> &records)
    {
        QByteArray bytes;
        for (const TDokument &d : records)
            bytes += bytesOf(d);
        putFile(path("Uslugi/dokumenty_r.dat"), bytes);
    }

    QList<TDokument> registerRecords() const
    {
        const QByteArray bytes = fileBytes(path("Uslugi/dokumenty_r.dat"));
        QList<TDokument> records;
        for (qsizetype at = 0; at + qsizetype(sizeof(TDokument)) <= bytes.size(); at += sizeof(TDokument)) {
            TDokument d;
            std::memcpy(&d, bytes.constData() + at, sizeof d);
            records << d;
        }
        return records;
    }

    void select(int line) const
    {
        auto *lista = w<QListView>("lista");
        lista->setCurrentIndex(lista->model()->index(line, 0));
    }
    bool shown(const char *name) const { return w(name)->isVisibleTo(okno.get()); }
    bool enabled(const char *name) const { return w(name)->isEnabled(); }

    const QString m_before = QDir::currentPath();
    ScriptedDialogs dialogs;
    std::unique_ptr<Tfaktura_f> okno;
    int zakonczenia = 0;
};

