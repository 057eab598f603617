#include "ctcpinterface.h"

#include "cnestedloop.h"

#include <QEventLoop>
#include <QPointer>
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
    // readyRead is not emitted again while one of its handlers runs; channelReadyRead is.
    connect(socket, &QTcpSocket::channelReadyRead, this, &CTcpInterface::readArrivedDuringHandling);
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
    linkAnnouncedDown = false;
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
    const bool wasAnnounced = linkAnnouncedDown;
    closePort();
    linkDown = wasDown;
    linkAnnouncedDown = wasAnnounced;
    openPort();
}

void CTcpInterface::readAll()
{
    // Whatever arrived while a handler ran is handed over before this returns.
    QPointer<CTcpInterface> alive(this);
    ++handlingData;
    while (socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->readAll();
        emit dataRead(bytes.constData(), bytes.size());
        if (!alive)
            return;
    }
    --handlingData;
}

void CTcpInterface::readArrivedDuringHandling()
{
    // A handler of earlier bytes waits in a nested loop, perhaps for these very bytes: they are
    // read there, once the socket's own notification is over.
    if (handlingData > 0)
        QMetaObject::invokeMethod(this, &CTcpInterface::readAll, Qt::QueuedConnection);
}

void CTcpInterface::stateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::ConnectedState && linkDown) {
        linkDown = false;
        QMetaObject::invokeMethod(this, &CTcpInterface::announceLink, Qt::QueuedConnection);
        return;
    }
    if (state != QAbstractSocket::UnconnectedState || socket->error() == QAbstractSocket::UnknownSocketError)
        return;
    reconnectTimer->start();
    // Only a connection that was up counts as lost; a failed first attempt is openPort()'s.
    if (connectWanted && !openWait && !linkDown) {
        linkDown = true;
        QMetaObject::invokeMethod(this, &CTcpInterface::announceLink, Qt::QueuedConnection);
    }
}

void CTcpInterface::announceLink()
{
    // The socket has finished the state change that made the news; its receivers may now open
    // dialogs or talk to the device. A loss and return in between leave nothing to tell.
    if (linkDown == linkAnnouncedDown)
        return;
    linkAnnouncedDown = linkDown;
    if (linkDown)
        emit linkLost();
    else
        emit linkRestored();
}

void CTcpInterface::error(QAbstractSocket::SocketError)
{
    // A refused or failed attempt is over; the reconnection, if any, follows on its own.
    if (openWait)
        openWait->quit();
}
