#pragma once

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QComboBox;

// Lists the Bluetooth LE devices that a scan finds in a combo box: text the device name,
// item data the address text and the class-of-device number. It deletes itself after
// reporting that the scan finished or failed.
class CBluetoothDiscovery : public QObject
{
    Q_OBJECT

public:
    CBluetoothDiscovery(QComboBox *combo, QObject *parent);
    ~CBluetoothDiscovery() override;

    // Replaces any scan of the receiver by a new one. The receiver must offer the slots
    // deviceScanError(QBluetoothDeviceDiscoveryAgent::Error) and discoveryFinished()
    // and the signal bt_message(QString); they are connected by signature.
    static void start(QComboBox *combo, QObject *receiver);
    // Deletes every discovery below parent at once; no report reaches the receiver.
    static void stopAll(QObject *parent);

    void startAgent();

signals:
    void message(QString);
    void finished();
    void error(QBluetoothDeviceDiscoveryAgent::Error);

private slots:
    void deviceScanError(QBluetoothDeviceDiscoveryAgent::Error error);
    void deviceDiscovered(QBluetoothDeviceInfo deviceInfo);
    void discoveryFinished();

private:
    QBluetoothDeviceDiscoveryAgent *m_agent;
    QPointer<QComboBox> m_combo;
};

// Appends one item per serial port with a name and a description, "description - name" or
// the name alone, and makes the one holding selected current (names only: the same text;
// full texts: the text after the last " - "). Nothing is cleared first.
void fillSerialPorts(QComboBox *combo, const QString &selected, bool namesOnly);
// The same for a given list of (port name, description) pairs.
void fillSerialPorts(QComboBox *combo, const QString &selected, bool namesOnly,
                     const QList<QPair<QString, QString>> &ports);

// The port name of a serial item: the text after the last " - ", or the whole text.
QString serialPortName(const QString &itemText);

// The interface type used when the "Interface" setting is absent: 0, serial.
int defaultInterfaceType();
