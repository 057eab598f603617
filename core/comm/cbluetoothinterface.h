#pragma once

#include "cbaseinterface.h"
#include "kelvara_global.h"

#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QList>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>
#include <QMap>
#include <QString>

class QTimer;

// The serial settings of the bridge module's UART: a QSerialPort::Parity and a
// QSerialPort::FlowControl value beside the speed.
struct STRUCT_UART_CONFIG
{
    qint32 baudRate;
    qint32 parity;
    qint32 flowControl;
};

inline bool operator==(const STRUCT_UART_CONFIG &a, const STRUCT_UART_CONFIG &b)
{
    return a.baudRate == b.baudRate && a.parity == b.parity && a.flowControl == b.flowControl;
}

inline bool operator!=(const STRUCT_UART_CONFIG &a, const STRUCT_UART_CONFIG &b)
{
    return !(a == b);
}

// Modbus RTU through a Bluetooth LE serial bridge module. Every GATT value is a packet: data
// packets carry the serial bytes, command packets read and write the module's settings
// registers. The port name is "device name,address,device class".
class KELVARA_EXPORT CBluetoothInterface : public CBaseInterface
{
    Q_OBJECT

public:
    static constexpr uchar RF_HEADER_DATA = 0x01;
    static constexpr uchar RF_HEADER_CMD = 0x02;
    static constexpr int MAX_PAYLOAD_LENGTH = 243;
    static constexpr uchar CMD_HEADER_READ_REQUEST = 0x10;
    static constexpr uchar CMD_HEADER_WRITE_REQUEST = 0x11;
    static constexpr uchar CMD_HEADER_READ_RESPONSE = 0x50;
    static constexpr uchar CMD_HEADER_WRITE_RESPONSE = 0x51;
    static constexpr uchar CMD_HEADER_RESPONSE_OK = 0x00;
    static constexpr uchar CMD_HEADER_RESPONSE_FAILED = 0x01;
    static constexpr uchar CMD_HEADER_RESPONSE_DENIED = 0xFF;
    static constexpr uchar SETTINGS_INDEX_RF_DEVICE_NAME = 0x02;
    static constexpr uchar SETTINGS_INDEX_UART_CONFIG_INDEX = 0x0B;
    static constexpr uchar SETTINGS_INDEX_RF_STATIC_PASS_KEY = 0x12;
    static constexpr uchar SETTINGS_INDEX_RF_ADVERTISING_FLAGS = 0x1D;
    static const QByteArray ENABLE_NOTIFICATION;
    static const QByteArray DISABLE_NOTIFICATION;

    // The module's UART configuration index (settings register 0x0B) and what it selects.
    static const QMap<unsigned char, STRUCT_UART_CONFIG> UART_CONFIG_TABLE;

    explicit CBluetoothInterface(QObject *parent = nullptr);

    void setPortName(const QString &name) override;
    // Waits at most 30 s for the link with notifications switched on.
    bool openPort() override;
    bool closePort() override;
    // Makes the module's UART match the configuration given to setUartConfig.
    int configurePort() override;
    bool isPortOpen() const override;
    // The device name alone.
    QString portName() const override;

    void setUartConfig(const STRUCT_UART_CONFIG &config);
    QByteArray createDataPacket() const;
    QByteArray createCmdPacket() const;

public slots:
    void readRfDeviceName();
    void readUartConfigIndex();
    void readRfStaticPassKey();
    void readRfAdvertisingFlags();
    void writeRfDeviceName(QString name);
    void writeUartConfigIndex(uchar index);
    void writeRfStaticPassKey(QString key);
    void writeRfAdvertisingFlags(uchar flags);
    void sendData(const char *buffer, int byteCount) override;

signals:
    void connected();
    void disconnected();
    void configured();
    void error();
    void rfDeviceNameWritten(bool state);
    void uartConfigIndexWritten(bool state);
    void rfStaticPassKeyWritten(bool state);
    void rfAdvertisingFlagsWritten(bool state);
    void rfDeviceNameReceived(QString name);
    void uartConfigIndexReceived(int index);
    void rfStaticPassKeyReceived(QString key);
    void rfAdvertisingFlagsReceived(int flags);

protected:
    // The way to the module's write characteristic. Tests put a fake module here, since no
    // GATT service can be made without an adapter.
    virtual bool canWritePacket() const;
    virtual QLowEnergyService::WriteMode packetWriteMode() const;
    virtual void writePacket(const QByteArray &packet);

private slots:
    void connectDevice(QBluetoothDeviceInfo device);
    void connectDevice();
    void disconnectDevice();
    void checkUartConfigIndex(int index);
    void resetRfInteface(bool state);
    void deviceConnected();
    void deviceDisconnected();
    void controllerError(QLowEnergyController::Error error);
    void serviceScanDone();
    void serviceStateChanged(QLowEnergyService::ServiceState state);
    void serviceError(QLowEnergyService::ServiceError error);
    void characteristicChanged(const QLowEnergyCharacteristic &c, const QByteArray &value);
    void descriptorWritten(const QLowEnergyDescriptor &d, const QByteArray &value);
    void writeCmdData(QByteArray cmd);
    void waitForWrite();
    void dataReadFinished();
    void cmdReadFinished(QByteArray data);
    void cmdWriteFinished(QByteArray data);

private:
    void searchCharacteristic(QLowEnergyService *service);
    void sendBlock(const QByteArray &block);
    void releaseController();
    void releaseService(QLowEnergyService *service);
    void writeCommand(uchar header, uchar index, const QByteArray &value = QByteArray());

    QString deviceName;
    QString deviceAddress;
    quint32 deviceClass = 0;
    bool portOpen = false;
    QLowEnergyController *controller = nullptr;
    QLowEnergyService *activeService = nullptr;
    QLowEnergyCharacteristic writeCharacteristic;
    QLowEnergyCharacteristic notificationCharacteristic;
    QLowEnergyDescriptor notificationDescriptor;
    QLowEnergyService::WriteMode writeMode = QLowEnergyService::WriteWithResponse;
    QTimer *receiveTimer;
    QByteArray receiveBuffer;
    int configurationResult = 0;
    uchar pendingSettingsIndex = 0;
    // 255 is no key of the table: no configuration chosen yet.
    uchar wantedUartConfigIndex = 255;
    int firstServiceError = 0;
    // Blocks handed to sendData while an earlier block waits for a write confirmation; they
    // follow it in order instead of interleaving their packets with it.
    QList<QByteArray> pendingBlocks;
    bool sending = false;
};
