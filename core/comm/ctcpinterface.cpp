#include "ctcpinterface.h"

#include "cnestedloop.h"

#include <QEventLoop>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int ConnectWaitMs = 3000;
constexpr int ReconnectDelayMs = 100;

} // namespace

CTcpInterface::CTcpInterface(QObject *parent)
    : CBaseInterface(INTERFACE_TCP, parent),
      socket(new QTcpSocket(this)),
      reconnectTimer(new QTimer(this))
{
    reconnectTimer->setSingleShot(true);
    reconnectTimer->setInterval(ReconnectDelayMs);
    connect(reconnectTimer, &QTimer::timeout, this, &CTcpInterface::reconnect);
    connect(socket, &QTcpSocket::readyRead, this, &CTcpInterface::readAll);
    connect(socket, &QTcpSocket::bytesWritten, this, &CTcpInterface::dataWritten);
    connect(socket, &QTcpSocket::stateChanged, this, &CTcpInterface::stateChanged);
    connect(socket, &QTcpSocket::errorOccurred, this, &CTcpInterface::error);
}

void CTcpInterface::setPortName(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char(':'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    host = parts.first();
    if (parts.size() == 2)
        port = parts.at(1).toInt(nullptr, 10);
}

void CTcpInterface::setPort(int port)
{
    this->port = port;
}

bool CTcpInterface::openPort()
{
    // Called again from inside its own wait: the attempt under way decides.
    if (openWait)
        return false;
    connectWanted = true;
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    reconnectTimer->stop();

    QEventLoop loop;
    connect(socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    connect(socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(ConnectWaitMs, &loop, &QEventLoop::quit);
    socket->connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (socket->state() != QAbstractSocket::UnconnectedState
        && socket->state() != QAbstractSocket::ConnectedState) {
        openWait = &loop;
        CNestedLoop::exec(loop, this);
        openWait = nullptr;
    }
    return isPortOpen();
}

bool CTcpInterface::closePort()
{
    connectWanted = false;
    linkDown = false;
    reconnectTimer->stop();
    socket->disconnectFromHost();
    if (openWait)
        openWait->quit();
    return true;
}

int CTcpInterface::configurePort()
{
    return 0;
}

bool CTcpInterface::isPortOpen() const
{
    return socket->state() == QAbstractSocket::ConnectedState;
}

QString CTcpInterface::portName() const
{
    return host;
}

bool CTcpInterface::isReconnecting() const
{
    return linkDown && connectWanted && !isPortOpen();
}

void CTcpInterface::sendData(const char *buffer, int byteCount)
{
    if (isPortOpen() && buffer && byteCount > 0)
        socket->write(buffer, byteCount);
}

void CTcpInterface::reconnect()
{
    // A deliberate close, an attempt in progress or a connection that came back need none.
    if (!connectWanted || openWait || isPortOpen())
        return;
    // closePort() forgets the wanted connection; the loss is still to be reported as over.
    const bool wasDown = linkDown;
    closePort();
    linkDown = wasDown;
    openPort();
}

void CTcpInterface::readAll()
{
    const QByteArray bytes = socket->readAll();
    if (!bytes.isEmpty())
        emit dataRead(bytes.constData(), bytes.size());
}

void CTcpInterface::stateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::ConnectedState && linkDown) {
        linkDown = false;
        emit linkRestored();
        return;
    }
    if (state != QAbstractSocket::UnconnectedState || socket->error() == QAbstractSocket::UnknownSocketError)
        return;
    reconnectTimer->start();
    // Only a connection that was up counts as lost; a failed first attempt is openPort()'s.
    if (connectWanted && !openWait && !linkDown) {
        linkDown = true;
        emit linkLost();
    }
}

void CTcpInterface::error(QAbstractSocket::SocketError)
{
    // A refused or failed attempt is over; the reconnection, if any, follows on its own.
    if (openWait)
        openWait->quit();
}
