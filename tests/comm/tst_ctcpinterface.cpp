/*
 * Exercises CTcpInterface over real loopback sockets, with a QTcpServer in the same process as the
 * remote side. Servers listen on port 0, so the system picks a free port and the tests read it
 * back, except where the default port itself is tested. Openings, retries and losses are observed
 * from outside, through the server's newConnection signal or the state changes of the interface's
 * own socket. Tests that expect silence wait a fixed time for a signal and require that it does
 * not come.
 */
#include "ctcpinterface.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

const QHostAddress Loopback(QHostAddress::LocalHost);

// A port on which nothing listens: bound, read back and released.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(Loopback, 0))
        return 0;
    // The port number is read before the probe's destructor stops listening. A return of 0 means
    // that no port could be had, which the caller checks.
    return probe.serverPort();
}

// The socket's states as the interface goes through them.
struct StateLog
{
    // Relies on the interface having created its socket as a child object by now. Build the log
    // before openPort(), or the first attempt goes unrecorded.
    explicit StateLog(CTcpInterface &iface)
    {
        QTcpSocket *socket = iface.findChild<QTcpSocket *>();
        QObject::connect(socket, &QAbstractSocket::stateChanged,
                         [this](QAbstractSocket::SocketState state) { states << state; });
    }
    // A connection attempt passes through ConnectingState once, so counting that state counts the
    // attempts.
    int attempts() const { return states.count(QAbstractSocket::ConnectingState); }
    // Every attempt ended before the next began.
    bool attemptsInSequence() const
    {
        // Connecting, Unconnected, Connecting passes; a second Connecting with neither Unconnected
        // nor Connected in between fails. Other states, such as the host lookup, leave the flag as
        // it is.
        bool connecting = false;
        for (QAbstractSocket::SocketState state : states) {
            if (state == QAbstractSocket::ConnectingState) {
                if (connecting)
                    return false;
                connecting = true;
            } else if (state == QAbstractSocket::UnconnectedState || state == QAbstractSocket::ConnectedState) {
                connecting = false;
            }
        }
        return true;
    }
    QList<QAbstractSocket::SocketState> states;
};

} // namespace

class TestTcpInterface : public QObject
{
    Q_OBJECT

private slots:
    void contract()
    {
        CTcpInterface iface;
        QCOMPARE(iface.type, INTERFACE_TCP);
        QCOMPARE(iface.portName(), QStringLiteral("127.0.0.1"));
        QVERIFY(!iface.isPortOpen());
        QCOMPARE(iface.configurePort(), 0);
        // Closing an interface that was never opened still counts as success.
        QVERIFY(iface.closePort());
    }

    // Which port a name selects shows in whether the interface reaches the listening server.
    void portNames_data()
    {
        QTest::addColumn<bool>("presetPort");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("reachesServer");
        // The %1 stands for the server's port, which is known only when the test runs.
        QTest::newRow("host and port") << false << "127.0.0.1:%1" << "127.0.0.1" << true;
        QTest::newRow("host alone keeps the port") << true << "127.0.0.1" << "127.0.0.1" << true;
        // The text after the colon is no number, so port 0 replaces the preset port and the server
        // is not reached.
        QTest::newRow("letters give port 0") << true << "127.0.0.1:abc" << "127.0.0.1" << false;
        // With more than one colon the port part is ignored as a whole: the preset port stays, and
        // the 1 and the 2 have no effect.
        QTest::newRow("two colons change only the host") << true << "127.0.0.1:1:2" << "127.0.0.1" << true;
    }
    void portNames()
    {
        QFETCH(bool, presetPort);
        QFETCH(QString, name);
        QFETCH(QString, host);
        QFETCH(bool, reachesServer);
        QTcpServer server;
        QVERIFY(server.listen(Loopback, 0));
        CTcpInterface iface;
        if (presetPort)
            iface.setPort(server.serverPort());
        // arg() is called only when the placeholder is present, since QString warns about an
        // argument it cannot place.
        iface.setPortName(name.contains(QLatin1String("%1")) ? name.arg(server.serverPort()) : name);
        QCOMPARE(iface.portName(), host);
        // openPort() can succeed although the server has not handled anything yet, because the
        // system completes the handshake for a listening socket by itself.
        QCOMPARE(iface.openPort(), reachesServer);
        // Also needed in the rows where opening failed, since a failed opening is followed by
        // retries until a deliberate close.
        iface.closePort();
    }

    void defaultPortIs502()
    {
        QTcpServer server;
        // Binding a port below 1024 often needs extra rights, and the port may be in use, so
        // failure here says nothing about the interface and skips the test.
        if (!server.listen(Loopback, 502))
            QSKIP("port 502 cannot be bound here");
        CTcpInterface iface;
        iface.setPortName(QStringLiteral("127.0.0.1"));
        QVERIFY(iface.openPort());
        // The pending connection proves that the interface reached this server on 502, not merely
        // that openPort() returned true.
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 2000);
        iface.closePort();
    }

    // The refusal ends the wait at once; the retries that follow run one after another and
    // stop with a deliberate close.
    void refusedConnection()
    {
        const quint16 port = closedPort();
        QVERIFY(port != 0);
        CTcpInterface iface;
        iface.setPortName(QStringLiteral("127.0.0.1:%1").arg(port));
        StateLog log(iface);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!iface.openPort());
        // At once, not after the 3 s the wait allows.
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        // Only the first attempt may have run by the time openPort() returns; retries belong to
        // the event loop afterwards.
        QCOMPARE(log.attempts(), 1);
        QVERIFY(!iface.isPortOpen());

        // Four attempts are the first one plus three retries, enough to show that retrying goes on
        // after a retry has failed too.
        QTRY_VERIFY_WITH_TIMEOUT(log.attempts() >= 4, 5000);
        QVERIFY(log.attemptsInSequence());

        iface.closePort();
        // The count is taken after the close, so an attempt made before it cannot be mistaken for
        // a new one.
        const int attempts = log.attempts();
        QSignalSpy states(iface.findChild<QTcpSocket *>(), &QAbstractSocket::stateChanged);
        // Any state change at all fails the test, so a host lookup that starts a new attempt is
        // noticed as well.
        QVERIFY(!states.wait(500));
        QCOMPARE(log.attempts(), attempts);
    }

    void exchangesBytes()
    {
        QTcpServer server;
        QVERIFY(server.listen(Loopback, 0));
        CTcpInterface iface;
        iface.setPortName(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
        QList<QByteArray> received;
        connect(&iface, &CBaseInterface::dataRead,
                [&](const char *data, int size) { received << QByteArray(data, size); });
        QSignalSpy written(&iface, &CBaseInterface::dataWritten);

        QVERIFY(iface.openPort());
        QVERIFY(iface.isPortOpen());
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 2000);
        // The server stays the owner of this socket and deletes it with itself, so the test must
        // not.
        QTcpSocket *peer = server.nextPendingConnection();

        const QByteArray telegram = QByteArray::fromHex("00010000000601030400000a");
        iface.sendData(telegram.constData(), telegram.size());
        QTRY_COMPARE_WITH_TIMEOUT(peer->bytesAvailable(), qint64(telegram.size()), 2000);
        QCOMPARE(peer->readAll(), telegram);
        QVERIFY(written.count() >= 1);

        const QByteArray answer = QByteArray::fromHex("0001000000050103020102");
        peer->write(answer);
        // TCP keeps no message boundaries: the answer may come in one piece or in several, so the
        // pieces are joined before comparing.
        QTRY_COMPARE_WITH_TIMEOUT(received.join(), answer, 2000);
    }

    void sendWithoutConnectionDoesNothing()
    {
        CTcpInterface iface;
        QSignalSpy written(&iface, &CBaseInterface::dataWritten);
        const QByteArray telegram = QByteArray::fromHex("0001");
        iface.sendData(telegram.constData(), telegram.size());
        // An empty write buffer shows that the telegram was dropped and not queued for a later
        // connection.
        QCOMPARE(iface.findChild<QTcpSocket *>()->bytesToWrite(), qint64(0));
        QCOMPARE(written.count(), 0);
    }

    void lostConnectionIsRestored()
    {
        QTcpServer server;
        QVERIFY(server.listen(Loopback, 0));
        CTcpInterface iface;
        iface.setPortName(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
        QVERIFY(iface.openPort());
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 2000);
        // Created only after the first connection has arrived, so the spy counts reconnections
        // alone and the final count must be 1.
        QSignalSpy connections(&server, &QTcpServer::newConnection);

        // Taking the socket from the queue also leaves the restored connection as the next pending
        // one below.
        server.nextPendingConnection()->close();

        QVERIFY(connections.wait(3000));
        // The server can report the new connection before the interface's socket has noticed it,
        // hence the polling.
        QTRY_VERIFY_WITH_TIMEOUT(iface.isPortOpen(), 2000);

        // The error of the lost connection does not bring back one closed on purpose.
        QTcpSocket *peer = server.nextPendingConnection();
        QVERIFY(iface.closePort());
        // Once the server side is unconnected, the close has travelled through, and the wait that
        // follows covers the time in which a reconnection would show.
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, 2000);
        QVERIFY(!connections.wait(500));
        QCOMPARE(connections.count(), 1);
    }

    void deliberateCloseIsNotUndone()
    {
        QTcpServer server;
        QVERIFY(server.listen(Loopback, 0));
        CTcpInterface iface;
        iface.setPortName(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
        QVERIFY(iface.openPort());
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 2000);
        QTcpSocket *peer = server.nextPendingConnection();
        QSignalSpy connections(&server, &QTcpServer::newConnection);

        QVERIFY(iface.closePort());
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, 2000);

        // The end of an intact connection must not start the retries that follow a loss.
        QVERIFY(!connections.wait(500));
        QVERIFY(!iface.isPortOpen());
    }
};

QTEST_GUILESS_MAIN(TestTcpInterface)
#include "tst_ctcpinterface.moc"
