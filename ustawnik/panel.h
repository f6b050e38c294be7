#pragma once

#include "data/parametry.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class UserDialogs;

namespace Ui {
class Tpanel_f;
}

// The control panel: the bill parameters and the captions of the extra
// client fields, edited and saved.
class Tpanel_f : public QWidget
{
    Q_OBJECT

public:
    Tpanel_f(UserDialogs &dialogs, const QString &folderStartowy, std::function<void()> zakoncz,
             QWidget *parent = nullptr);
    ~Tpanel_f() override;

    void SpeedButton2Click();
    void SpeedButton12Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton13Click();
    void SpeedButton7Click();
    void SpeedButton1Click();
    void Timer1Timer();
    // "Kopie zapasowe…": the daily backups, and one restored.
    void pokazKopieZapasowe();
    // "Ewidencja przychodów…": the income record saved as a file.
    void pokazEwidencjePrzychodow();

    const QString &katalogDanych() const { return m_katalog_danych; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate(const QString &folderStartowy);
    // Shows the record and remembers it as the base of the next save.
    void pokazParametry(const TRachunekParam &p);
    void pokazPola(const TInfoPola &i);
    // The cursor goes into the panel's first field, and back to the panel's
    // button when it closes.
    void otworzPanel(QWidget *panel, QWidget *pierwszePole);
    void zamknijPanel(QWidget *panel, QWidget *przyciskPanelu);

    std::unique_ptr<Ui::Tpanel_f> ui;
    UserDialogs &m_dialogs;
    std::function<void()> m_zakoncz;
    QString m_katalog_danych;
    QString m_plik_rachunku; // <data root>\ADMINI\rachunek.dat
    QString m_plik_info; // <data root>\ADMINI\info.dat
    QTimer Timer1{this};
    qint64 m_sekunda_zegara = -1;
};
