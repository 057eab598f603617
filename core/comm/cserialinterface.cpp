#include "cserialinterface.h"

#include <QTimer>

namespace {

// Devices leave at least this silence between frames; it ends a frame.
constexpr int FrameGapMs = 50;

} // namespace

CSerialInterface::CSerialInterface(QObject *parent)
    : CBaseInterface(INTERFACE_SERIAL, parent),
      port(new QSerialPort(this)),
      frameTimer(new QTimer(this))
{
    frameTimer->setSingleShot(true);
    connect(port, &QSerialPort::readyRead, this, &CSerialInterface::startRead);
    connect(port, &QSerialPort::bytesWritten, this, &CSerialInterface::dataWritten);
    connect(frameTimer, &QTimer::timeout, this, &CSerialInterface::readAll);
}

void CSerialInterface::setPortName(const QString &name)
{
    port->setPortName(name);
}

bool CSerialInterface::openPort()
{
    return openPort(QIODevice::ReadWrite);
}

bool CSerialInterface::openPort(QIODevice::OpenMode mode)
{
    return port->open(mode);
}

bool CSerialInterface::closePort()
{
    port->close();
    return true;
}

int CSerialInterface::configurePort()
{
    return 0;
}

bool CSerialInterface::isPortOpen() const
{
    return port->isOpen();
}

QString CSerialInterface::portName() const
{
    return port->portName();
}

void CSerialInterface::setBaudRate(QSerialPort::BaudRate baudRate)
{
    port->setBaudRate(baudRate, QSerialPort::AllDirections);
}

void CSerialInterface::setFlowControl(QSerialPort::FlowControl flowControl)
{
    port->setFlowControl(flowControl);
}

void CSerialInterface::setParity(QSerialPort::Parity parity)
{
    port->setParity(parity);
}

void CSerialInterface::setDataBits(QSerialPort::DataBits dataBits)
{
    port->setDataBits(dataBits);
}

void CSerialInterface::setStopBits(QSerialPort::StopBits stopBits)
{
    port->setStopBits(stopBits);
}

void CSerialInterface::sendData(const char *buffer, int byteCount)
{
    if (port->isOpen() && buffer && byteCount > 0)
        port->write(buffer, byteCount);
}

void CSerialInterface::startRead()
{
    frameTimer->start(FrameGapMs);
}

void CSerialInterface::readAll()
{
    if (!port->isOpen())
        return;
    const QByteArray frame = port->readAll();
    if (!frame.isEmpty())
        emit dataRead(frame.constData(), frame.size());
}
