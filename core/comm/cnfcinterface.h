#pragma once

#include "cbaseinterface.h"
#include "cnfcadapter.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QString>

class CPCSCAdapter;
class QTimer;

// The NFC transport: opening the port starts the PC/SC reader adapter, and while no reader
// can be used it keeps trying quietly every 100 ms; each sendData is one tag command. It
// reports the device tag's arrival and departure and passes on its serial number and the
// accepted NDEF records.
class KELVARA_EXPORT CNfcInterface : public CBaseInterface
{
    Q_OBJECT

public:
    explicit CNfcInterface(QObject *parent = nullptr);
    ~CNfcInterface() override;

    // The adapter picks the reader itself.
    void setPortName(const QString &name) override;
    bool openPort() override;
    bool closePort() override;
    int configurePort() override;
    bool isPortOpen() const override;
    QString portName() const override;

    // Virtual so that the backend's tests can stand in a tag without a reader.
    virtual bool isTargetConnected() const;

signals:
    void adapterError();
    void targetConnectionChanged(bool connected);
    void targetSerialNumberChanged(QString serialNumber);
    void ndefRecordsRead(NdefRecordList records);
    void dataReceived(QByteArray data);

public slots:
    void readNdefMessages();
    void sendData(const char *buffer, int byteCount) override;

private slots:
    void waitForAdapter();
    void targetConnected();
    void targetLost();

private:
    void connectAdapterMessages(bool connected);

    CPCSCAdapter *adapter;
    bool portOpen = false;
    // The next quiet attempt to start the adapter while no reader can be used.
    QTimer *retryTimer;
};
