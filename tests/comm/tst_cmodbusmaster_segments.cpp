#include "cmodbusmaster.h"
#include "ctcpinterface.h"
#include "modbusframes.h"
#include "signalspies.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <functional>

// The master with its TCP interface against a raw peer on 127.0.0.1 that cuts its answers
// into segments the way gateways do: each piece is written on its own, a while after the
// one before.
namespace {

using ModbusFrames::bytes;
using ModbusFrames::tcp;

// Long enough for each piece to arrive as a segment of its own.
constexpr int PieceGapMs = 40;

// One connection on a loopback port; hands every complete request to the test.
class SegmentingPeer : public QObject
{
public:
    std::function<void(const QByteArray &request)> onRequest;

    bool listen() { return server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }

    SegmentingPeer()
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            client = server.nextPendingConnection();
            client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(client, &QTcpSocket::readyRead, this, &SegmentingPeer::readRequests);
        });
    }

    // Writes the pieces one after the other, PieceGapMs apart.
    void sendPieces(const QList<QByteArray> &pieces)
    {
        for (int i = 0; i < pieces.size(); ++i) {
            const QByteArray piece = pieces.at(i);
            QTimer::singleShot(i * PieceGapMs, this, [this, piece] {
                client->write(piece);
                client->flush();
            });
        }
    }

    // Transaction identifier of a request, for an answer to it.
    static quint16 transactionOf(const QByteArray &request)
    {
        return quint16(uchar(request.at(0)) << 8 | uchar(request.at(1)));
    }

    QList<QByteArray> requests;

private:
    void readRequests()
    {
        pending += client->readAll();
        while (pending.size() >= 6) {
            const int size = 6 + (uchar(pending.at(4)) << 8 | uchar(pending.at(5)));
            if (pending.size() < size)
                return;
            const QByteArray request = pending.left(size);
            pending.remove(0, size);
            requests << request;
            if (onRequest)
                onRequest(request);
        }
    }

    QTcpServer server;
    QTcpSocket *client = nullptr;
    QByteArray pending;
};

// A read of one register.
CRequest readRequest(ENUM_REQUEST_TYPE type, int address)
{
    return ModbusFrames::holdingRead(type, address, 2);
}

// Cuts the frame at the given positions.
QList<QByteArray> piecesOf(const QByteArray &frame, const QList<int> &cuts)
{
    QList<QByteArray> pieces;
    int from = 0;
    for (int cut : cuts) {
        pieces << frame.mid(from, cut - from);
        from = cut;
    }
    pieces << frame.mid(from);
    return pieces;
}

} // namespace

class TestCModbusMasterSegments : public QObject
{
    Q_OBJECT

private:
    SegmentingPeer *peer = nullptr;
    CTcpInterface *interface = nullptr;
    CModbusMaster *master = nullptr;

private slots:
    void init()
    {
        peer = new SegmentingPeer;
        QVERIFY(peer->listen());
        master = new CModbusMaster(PROTOCOL_MODBUS_TCP);
        interface = new CTcpInterface;
        interface->setPortName(QStringLiteral("127.0.0.1:%1").arg(peer->port()));
        connect(master, &CProtocolMaster::write, interface, &CBaseInterface::sendData);
        connect(interface, &CBaseInterface::dataRead, master, &CModbusMaster::resolveResponse);
        connect(master, &CModbusMaster::resetInterfaceInitiated, master, &CModbusMaster::resetInterfaceFinished);
        QVERIFY(interface->openPort());
    }
    void cleanup()
    {
        delete master;
        delete interface;
        delete peer;
    }

    // Every answer arrives in pieces and is taken at once: no reset, no second send.
    void splitAnswerIsTaken_data()
    {
        QTest::addColumn<QList<int>>("cuts");
        QTest::newRow("header, then PDU") << QList<int>{7};
        QTest::newRow("split inside the header") << QList<int>{4};
        QTest::newRow("three pieces") << QList<int>{2, 9};
    }
    void splitAnswerIsTaken()
    {
        QFETCH(QList<int>, cuts);
        QSignalSpy data(master, &CProtocolMaster::dataResponse);
        QSignalSpy resets(master, &CModbusMaster::resetInterfaceInitiated);
        QSignalSpy logs(master, &CMessageSender::logMessage);
        peer->onRequest = [&](const QByteArray &request) {
            const QByteArray answer = tcp(SegmentingPeer::transactionOf(request), "01 03 02 abcd");
            peer->sendPieces(piecesOf(answer, cuts));
        };

        master->buildRequest(readRequest(REQUEST_READ_PARA, 0x0400));

        QVERIFY(data.wait(2000));
        QCOMPARE(data.first().at(0).toByteArray(), bytes("0400 abcd"));
        // Each piece came on its own.
        QCOMPARE(texts(logs).filter(QStringLiteral("Rx: ")).size(), cuts.size() + 1);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(peer->requests.size(), 1);
    }

    // A segment that holds the late answer to a cyclic read given up and the answer to the
    // read that waits: the late one is dropped, the other taken; nothing is reset.
    void twoAnswersInOneSegment()
    {
        QSignalSpy data(master, &CProtocolMaster::dataResponse);
        QSignalSpy resets(master, &CModbusMaster::resetInterfaceInitiated);
        QSignalSpy logs(master, &CMessageSender::logMessage);
        QByteArray late;
        peer->onRequest = [&](const QByteArray &request) {
            const QByteArray answer = tcp(SegmentingPeer::transactionOf(request),
                                          peer->requests.size() == 1 ? "01 03 02 1111" : "01 03 02 2222");
            if (late.isEmpty())
                late = answer;
            else
                peer->sendPieces({late + answer});
        };

        master->buildRequests({readRequest(REQUEST_READ_PAB, 0x0100), readRequest(REQUEST_READ_PARA, 0x0200)});

        QVERIFY(data.wait(3000));
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.first().at(0).toByteArray(), bytes("0200 2222"));
        QCOMPARE(texts(logs).filter(QStringLiteral("Rx: ")).size(), 1);
        QCOMPARE(texts(logs).count(QStringLiteral("Answer to another telegram dropped.")), 1);
        QCOMPARE(resets.count(), 0);
    }

    // The start of an answer and then silence: the read times out as usual, the rest is
    // forgotten, and the second send is answered whole.
    void partialAnswerEndsInTimeoutAndRetry()
    {
        QSignalSpy data(master, &CProtocolMaster::dataResponse);
        QSignalSpy resets(master, &CModbusMaster::resetInterfaceInitiated);
        peer->onRequest = [&](const QByteArray &request) {
            const QByteArray answer = tcp(SegmentingPeer::transactionOf(request), "01 03 02 abcd");
            peer->sendPieces({peer->requests.size() == 1 ? answer.left(9) : answer});
        };

        master->buildRequest(readRequest(REQUEST_READ_PARA, 0x0400));

        QVERIFY(data.wait(5000));
        QCOMPARE(data.first().at(0).toByteArray(), bytes("0400 abcd"));
        QCOMPARE(peer->requests.size(), 2);
        QCOMPARE(peer->requests.at(1).mid(2), peer->requests.at(0).mid(2));
        QCOMPARE(resets.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCModbusMasterSegments)
#include "tst_cmodbusmaster_segments.moc"
