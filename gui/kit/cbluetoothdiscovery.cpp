/*
 * Fills combo boxes with the results of Bluetooth LE scans and with serial ports. A scan is one
 * short-lived object: start creates it as a child of the receiver, which is how stopAll finds it
 * again, and its slots forward the agent's end or error before scheduling its deletion. The port
 * functions keep no state but share one separator, which fillSerialPorts writes and serialPortName
 * splits at.
 */
#include "cbluetoothdiscovery.h"

#include <QComboBox>
#include <QSerialPortInfo>
#include <QStringList>

namespace {

const QString PORT_SEPARATOR = QStringLiteral(" - ");

// The Bluetooth class-of-device layout: service classes, major class, minor class.
quint32 classOfDevice(const QBluetoothDeviceInfo &info)
{
    // Each part is shifted to its own bits: service value 1, major 1 and minor 3 give 0x2000 |
    // 0x100 | 0x0C = 0x210C, stored in the item as the text "8460".
    const quint32 services = (quint32(info.serviceClasses()) << 13) & 0x1FFFE000u;
    const quint32 major = (quint32(info.majorDeviceClass()) << 8) & 0xFFFFu;
    const quint32 minor = quint32(info.minorDeviceClass() & 0xFF) << 2;
    return services | major | minor;
}

} // namespace

CBluetoothDiscovery::CBluetoothDiscovery(QComboBox *combo, QObject *parent)
    : QObject(parent)
    , m_agent(new QBluetoothDeviceDiscoveryAgent(this))
    , m_combo(combo)
{
    connect(m_agent, SIGNAL(deviceDiscovered(QBluetoothDeviceInfo)), this,
            SLOT(deviceDiscovered(QBluetoothDeviceInfo)));
    connect(m_agent, SIGNAL(error(QBluetoothDeviceDiscoveryAgent::Error)), this,
            SLOT(deviceScanError(QBluetoothDeviceDiscoveryAgent::Error)));
    connect(m_agent, SIGNAL(finished()), this, SLOT(discoveryFinished()));
}

CBluetoothDiscovery::~CBluetoothDiscovery()
{
    if (m_agent->isActive())
        m_agent->stop();
}

void CBluetoothDiscovery::start(QComboBox *combo, QObject *receiver)
{
    stopAll(receiver);
    auto *discovery = new CBluetoothDiscovery(combo, receiver);
    connect(discovery, SIGNAL(error(QBluetoothDeviceDiscoveryAgent::Error)), receiver,
            SLOT(deviceScanError(QBluetoothDeviceDiscoveryAgent::Error)));
    connect(discovery, SIGNAL(finished()), receiver, SLOT(discoveryFinished()));
    connect(discovery, SIGNAL(message(QString)), receiver, SIGNAL(bt_message(QString)));
    // Comes after the connections, because without a combo box startAgent emits finished() at
    // once.
    discovery->startAgent();
}

void CBluetoothDiscovery::stopAll(QObject *parent)
{
    if (!parent)
        return;
    const QList<CBluetoothDiscovery *> all = parent->findChildren<CBluetoothDiscovery *>();
    for (CBluetoothDiscovery *discovery : all)
        delete discovery;
}

void CBluetoothDiscovery::startAgent()
{
    if (!m_combo) {
        emit finished();
        deleteLater();
        return;
    }
    m_combo->clear();
    m_agent->start();
}

void CBluetoothDiscovery::deviceScanError(QBluetoothDeviceDiscoveryAgent::Error error)
{
    // The parameter hides the signal of the same name, hence this->. Deletion is deferred because
    // the agent, a child of this object, is still emitting.
    emit this->error(error);
    deleteLater();
}

void CBluetoothDiscovery::deviceDiscovered(QBluetoothDeviceInfo deviceInfo)
{
    // The pointer turns null when the box is destroyed during a scan. The flag test also admits
    // devices that offer classic Bluetooth besides low energy.
    if (!m_combo || deviceInfo.name().isEmpty()
        || !(deviceInfo.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    m_combo->addItem(deviceInfo.name(),
                     QStringList{deviceInfo.address().toString(),
                                 QString::number(classOfDevice(deviceInfo), 10)});
}

void CBluetoothDiscovery::discoveryFinished()
{
    emit finished();
    deleteLater();
}

void fillSerialPorts(QComboBox *combo, const QString &selected, bool namesOnly)
{
    QList<QPair<QString, QString>> ports;
    const QList<QSerialPortInfo> available = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : available)
        ports.append(qMakePair(info.portName(), info.description()));
    fillSerialPorts(combo, selected, namesOnly, ports);
}

void fillSerialPorts(QComboBox *combo, const QString &selected, bool namesOnly,
                     const QList<QPair<QString, QString>> &ports)
{
    if (!combo)
        return;
    for (const auto &port : ports) {
        if (port.first.isEmpty() || port.second.isEmpty())
            continue;
        // The three-argument arg() replaces all markers in one pass, so a "%3" inside a
        // description stays as it is.
        combo->addItem(namesOnly ? port.first
                                 : QStringLiteral("%1%2%3").arg(port.second, PORT_SEPARATOR,
                                                                 port.first));
    }
    // The stored name is compared whole: "ttyUSB1" must not pick "... - ttyUSB10".
    for (int index = 0; index < combo->count(); ++index) {
        // Entries that were in the box before the call are compared too, and the first match wins.
        const QString text = combo->itemText(index);
        if ((namesOnly ? text : serialPortName(text)) == selected) {
            combo->setCurrentIndex(index);
            return;
        }
    }
}

QString serialPortName(const QString &itemText)
{
    // The last separator counts, since a description may contain one: in "USB - Serial - COM3" it
    // is at 12, so the name starts at 12 + 3 = 15.
    const int cut = itemText.lastIndexOf(PORT_SEPARATOR);
    return (cut < 0 ? itemText : itemText.mid(cut + PORT_SEPARATOR.size())).trimmed();
}

int defaultInterfaceType()
{
    return 0;
}
