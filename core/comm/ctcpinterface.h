#pragma once

#include "cbaseinterface.h"
#include "kelvara_global.h"

#include <QAbstractSocket>

class QEventLoop;
class QTcpSocket;
class QTimer;

// Modbus TCP to "host" or "host:port" (port 502 unless given). A connection lost with an
// error is tried again until it comes back or the port is closed.
class KELVARA_EXPORT CTcpInterface : public CBaseInterface
{
    Q_OBJECT

public:
    explicit CTcpInterface(QObject *parent = nullptr);

    void setPortName(const QString &name) override;
    void setPort(int port);
    // Waits at most 3 s for the connection; a refusal or other error ends the wait at once.
    bool openPort() override;
    bool closePort() override;
    int configurePort() override;
    bool isPortOpen() const override;
    // The host alone.
    QString portName() const override;
    // The connection dropped and is being restored.
    bool isReconnecting() const;

public slots:
    void sendData(const char *buffer, int byteCount) override;

private slots:
    void reconnect();
    void readAll();
    void readArrivedDuringHandling();
    void stateChanged(QAbstractSocket::SocketState state);
    void error(QAbstractSocket::SocketError error);
    void announceLink();

private:
    QTcpSocket *socket;
    QString host = QStringLiteral("127.0.0.1");
    int port = 502;
    QTimer *reconnectTimer;
    // The wait of the running openPort(), so that nothing starts a second one inside it.
    QEventLoop *openWait = nullptr;
    // Set by openPort(), cleared by closePort(): only a wanted connection is restored.
    bool connectWanted = false;
    // The connection dropped and is not back yet.
    bool linkDown = false;
    // What linkLost / linkRestored told last; both go out once the socket's state change is over.
    bool linkAnnouncedDown = false;
    // dataRead handlers under way; bytes arriving in a nested loop of one are read from there.
    int handlingData = 0;
};
