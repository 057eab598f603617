#pragma once

#include "cbaseinterface.h"
#include "kelvara_global.h"

#include <QIODevice>
#include <QSerialPort>

class QTimer;

// Modbus RTU over a serial port. A frame is everything that arrives up to a pause of 50 ms.
class KELVARA_EXPORT CSerialInterface : public CBaseInterface
{
    Q_OBJECT

public:
    explicit CSerialInterface(QObject *parent = nullptr);

    void setPortName(const QString &name) override;
    bool openPort() override;
    bool openPort(QIODevice::OpenMode mode);
    bool closePort() override;
    int configurePort() override;
    bool isPortOpen() const override;
    QString portName() const override;

    // Line settings go straight to the port; set them before opening.
    void setBaudRate(QSerialPort::BaudRate baudRate);
    void setFlowControl(QSerialPort::FlowControl flowControl);
    void setParity(QSerialPort::Parity parity);
    void setDataBits(QSerialPort::DataBits dataBits);
    void setStopBits(QSerialPort::StopBits stopBits);

public slots:
    void sendData(const char *buffer, int byteCount) override;

private slots:
    void startRead();
    void readAll();
    void portError(QSerialPort::SerialPortError error);

private:
    QSerialPort *port;
    QTimer *frameTimer;
    int readErrors = 0;
};
