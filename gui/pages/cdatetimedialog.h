#pragma once

#include "cfunctionalfeature.h"
#include "crequest.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>

class QTimer;

namespace Ui {
class CDateTimeDialog;
}

// Shows the PC's clock and the device's, reads the device clock and sets it to the PC's time.
class CDateTimeDialog : public QDialog
{
    Q_OBJECT

public:
    CDateTimeDialog(const CFunctionalFeature &rtcFeature, QWidget *parent = nullptr);
    ~CDateTimeDialog() override;

    // 2000 when the format keeps the year in two digits ("yy"), else 0.
    static int yearBase(const QString &format);
    // The 8-byte clock frame of a moment.
    static QByteArray encode(const QDateTime &dt, int yearBase);

    void showPcDateTime(const QDateTime &dt);
    void showDeviceDateTime(const QDateTime &dt);
    // The device fields say that the device's clock holds no valid date and time.
    void showDeviceClockInvalid();
    // Reading and setting the device clock only while the device can be reached.
    void setConnected(bool connected);

signals:
    void buildRequest(CRequest request);

public slots:
    void readDateTime();
    void decodeData(QByteArray data);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void setPcDateTime();
    void writeDateTime();

private:
    quint8 functionCode(const QString &attribute) const;
    quint16 readAddress() const;
    quint16 writeAddress() const;

    Ui::CDateTimeDialog *ui;
    QTimer *timer;
    CFunctionalFeature rtcFeature;
};
