#include "cserialinterface.h"

#include <QTimer>

namespace {

// Devices leave at least this silence between frames; it ends a frame.
constexpr int FrameGapMs = 50;
// Read errors in a row, without a byte between them, that mean the line is gone.
constexpr int RepeatedReadErrors = 2;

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
    connect(port, &QSerialPort::errorOccurred, this, &CSerialInterface::portError);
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
    readErrors = 0;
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
    readErrors = 0;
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

void CSerialInterface::portError(QSerialPort::SerialPortError error)
{
    // An unplugged adapter or a hung-up line: the descriptor stays readable for ever, so it
    // is closed before its notifier spins; the owner hears of the loss.
    if (!port->isOpen())
        return;
    // A hung-up pty reads as end of file, reported as a read error on every turn of the
    // loop; a single read error between received bytes is left to the master's time-out.
    if (error == QSerialPort::ReadError && ++readErrors < RepeatedReadErrors)
        return;
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    frameTimer->stop();
    port->close();
    // Told once the port's own error handling has ended.
    QMetaObject::invokeMethod(this, &CBaseInterface::linkLost, Qt::QueuedConnection);
}
