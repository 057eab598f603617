#include "cmodbusmaster.h"
#include "modbusframes.h"
#include "signalspies.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

// The retry policy with the master's own tick and time-outs, against a line that never
// answers unless a test answers a telegram itself.
namespace {

struct SentTelegram
{
    QByteArray bytes;
    qint64 atMs;
};

class Line : public QObject
{
public:
    explicit Line(CModbusMaster *master)
    {
        clock.start();
        connect(master, &CProtocolMaster::write, this,
                [this](const char *data, int size) { sent.append({QByteArray(data, size), clock.elapsed()}); });
    }
    // Function code and first register of each telegram sent, e.g. "03:0100".
    QStringList summary() const
    {
        QStringList list;
        for (const SentTelegram &t : sent)
            list << QStringLiteral("%1:%2").arg(QString::fromLatin1(t.bytes.mid(1, 1).toHex()),
                                                QString::fromLatin1(t.bytes.mid(2, 2).toHex()));
        return list;
    }

    QElapsedTimer clock;
    QList<SentTelegram> sent;
};

CRequest makeRequest(int type, int functionCode, int address, int length, const QByteArray &data = QByteArray())
{
    CRequest r;
    r.type = ENUM_REQUEST_TYPE(type);
    r.functionCode = quint8(functionCode);
    if (data.isEmpty()) {
        r.readAddress = quint16(address);
        r.readLength = quint16(length);
    } else {
        r.writeAddress = quint16(address);
        r.writeLength = quint16(length);
        r.data = data;
    }
    return r;
}

// Silence an RTU master keeps after a time-out before its next telegram.
constexpr int LineGuardMs = 300;
// Scheduling delay allowed on a loaded machine for a timer or a tick.
constexpr int LateMs = 250;

QStringList linesContaining(const QSignalSpy &spy, const QString &part)
{
    return texts(spy, 0).filter(part);
}

} // namespace

Q_DECLARE_METATYPE(CRequest)

class TestModbusMasterTiming : public QObject
{
    Q_OBJECT

private slots:
    void unansweredReadIsSentThreeTimesThenWarned()
    {
        CModbusMaster master;
        Line line(&master);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        master.buildRequest(makeRequest(REQUEST_READ_GENERIC, 3, 0x0100, 2));

        QVERIFY(warnings.wait(12000));

        const QString text = QStringLiteral(
            "Read Generic: No answer from device (device address: 1)! Function code 3, Register 0x0100");
        QCOMPARE(line.sent.size(), 3);
        QCOMPARE(warnings.first().at(0).toString(), QStringLiteral("Device communication"));
        QCOMPARE(warnings.first().at(1).toString(), text);
        QCOMPARE(linesContaining(logs, QStringLiteral("No answer")), QStringList{text});
        // Each send waited the full time-out and the silence behind it.
        for (int i = 1; i < line.sent.size(); ++i)
            QVERIFY(line.sent.at(i).atMs - line.sent.at(i - 1).atMs >= 3000 + LineGuardMs);
        QCOMPARE(warnings.count(), 1);
    }

    // Sends: the read, the two requests queued meanwhile (each once), the read again and a
    // third time, answered at last.
    void resentReadGoesBehindQueuedRequests()
    {
        CModbusMaster master;
        Line line(&master);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy ack(&master, &CProtocolMaster::ack);
        QSignalSpy nack(&master, &CProtocolMaster::nack);
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        connect(&master, &CProtocolMaster::write, &master, [&] {
            if (line.sent.size() == 5)
                QTimer::singleShot(0, &master, [&] {
                    const ModbusFrames::ExactBuffer answer(ModbusFrames::rtu("01 03 02 1234"));
                    master.resolveResponse(answer.data(), answer.size());
                });
        });

        master.buildRequest(makeRequest(REQUEST_READ_GENERIC, 3, 0x0100, 2));
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 1, 1000);
        master.buildRequests({makeRequest(REQUEST_READ_PAB, 3, 0x0200, 2),
                              makeRequest(REQUEST_WRITE_PARA, 16, 0x0300, 2, QByteArray::fromHex("0001"))});

        QVERIFY(data.wait(15000));

        QCOMPARE(line.summary(), (QStringList{"03:0100", "03:0200", "10:0300", "03:0100", "03:0100"}));
        QCOMPARE(data.first().at(0).toByteArray(), QByteArray::fromHex("01001234"));
        // The cyclic read and the write time out once each; only the lost write is told to
        // the user, once the read under way has ended.
        QCOMPARE(linesContaining(logs, QStringLiteral("No answer")),
                 (QStringList{"Read Process Data: No answer from device (device address: 1)! Function code 3, "
                              "Register 0x0200",
                              "Write Para: No answer from device (device address: 1)! Function code 16, "
                              "Register 0x0300"}));
        QCOMPARE(warnings.count(), 1);
        QCOMPARE(warnings.first().at(1).toString(),
                 QStringLiteral("Write Para: No answer from device (device address: 1)! Function code 16, "
                                "Register 0x0300"));
        QCOMPARE(ack.count(), 0);
        QCOMPARE(nack.count(), 0);
        QVERIFY(line.sent.at(1).atMs - line.sent.at(0).atMs >= 3000 + LineGuardMs);
        QVERIFY(line.sent.at(2).atMs - line.sent.at(1).atMs >= 1000 + LineGuardMs);
    }

    // The wait for an answer ends no earlier than its time-out, measured from the telegram
    // leaving to the time-out's log line.
    void timeoutsAreNotEarly_data()
    {
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<int>("timeoutMs");
        QTest::newRow("cyclic read, 1000 ms") << makeRequest(REQUEST_READ_PAB, 3, 0x0200, 2) << 1000;
        QTest::newRow("bootloader switch, 2000 ms")
            << makeRequest(REQUEST_GOTO_BOOTLOADER, 0x57, 0x5000, 2, QByteArray::fromHex("0100")) << 2000;
        QTest::newRow("write, 3000 ms")
            << makeRequest(REQUEST_WRITE_PARA, 16, 0x0300, 2, QByteArray::fromHex("0001")) << 3000;
    }
    void timeoutsAreNotEarly()
    {
        QFETCH(CRequest, request);
        QFETCH(int, timeoutMs);
        CModbusMaster master;
        Line line(&master);
        QElapsedTimer waited;
        qint64 loggedAfter = -1;
        connect(&master, &CProtocolMaster::write, &master, [&] { waited.start(); });
        connect(&master, &CMessageSender::logMessage, &master, [&](const QString &text) {
            if (text.contains(QLatin1String("No answer")))
                loggedAfter = waited.elapsed();
        });
        master.buildRequest(request);

        QTRY_VERIFY_WITH_TIMEOUT(loggedAfter >= 0, timeoutMs + 2000);

        qInfo("time-out of %d ms ended after %lld ms", timeoutMs, loggedAfter);
        QVERIFY2(loggedAfter >= timeoutMs, qPrintable(QString::number(loggedAfter)));
        QVERIFY2(loggedAfter <= timeoutMs + LateMs, qPrintable(QString::number(loggedAfter)));
        QCOMPARE(line.sent.size(), 1);
    }

    // After a time-out an RTU master keeps the line quiet before it sends again: a frame
    // that comes meanwhile is dropped and starts the silence anew. TCP tells late answers by
    // their transaction identifier and sends at once.
    void silenceAfterTimeout_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QByteArray>("late");
        QTest::addColumn<int>("silenceMs");
        QTest::newRow("rtu") << int(PROTOCOL_MODBUS_RTU) << ModbusFrames::rtu("01 03 02 1111") << LineGuardMs;
        QTest::newRow("tcp") << int(PROTOCOL_MODBUS_TCP) << ModbusFrames::tcp(1, "01 03 02 1111") << 0;
    }
    void silenceAfterTimeout()
    {
        QFETCH(int, protocol);
        QFETCH(QByteArray, late);
        QFETCH(int, silenceMs);
        CModbusMaster master{ENUM_PROTOCOL_TYPE(protocol)};
        Line line(&master);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        qint64 lateAtMs = -1;
        // The late answer comes 200 ms after the time-out of the cyclic read.
        connect(&master, &CMessageSender::logMessage, &master, [&](const QString &text) {
            if (!text.contains(QLatin1String("No answer")))
                return;
            QTimer::singleShot(200, &master, [&] {
                lateAtMs = line.clock.elapsed();
                const ModbusFrames::ExactBuffer buffer(late);
                master.resolveResponse(buffer.data(), buffer.size());
            });
        });
        master.buildRequests({makeRequest(REQUEST_READ_PAB, 3, 0x0100, 2), makeRequest(REQUEST_READ_PARA, 3, 0x0200, 2)});

        QTRY_VERIFY_WITH_TIMEOUT(line.sent.size() == 2 && lateAtMs >= 0, 3000);

        // First register of the second telegram, behind the function code.
        const int registerAt = protocol == PROTOCOL_MODBUS_TCP ? 8 : 2;
        QCOMPARE(line.sent.at(1).bytes.mid(registerAt, 2), QByteArray::fromHex("0200"));
        QCOMPARE(data.count(), 0);
        QVERIFY(logged(logs, QStringLiteral("Answer to another telegram dropped.")));
        const qint64 timedOutAtMs = line.sent.at(0).atMs + 1000;
        if (silenceMs > 0) {
            QVERIFY(line.sent.at(1).atMs >= lateAtMs + silenceMs);
        } else {
            QVERIFY(line.sent.at(1).atMs < lateAtMs);
            QVERIFY(line.sent.at(1).atMs <= timedOutAtMs + LateMs);
        }
    }

    // Writes are never repeated: the device may have carried one out and lost the answer.
    // The user is told that the device did not answer it.
    void writeTimeoutIsNotRepeated()
    {
        CModbusMaster master;
        Line line(&master);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        QSignalSpy ack(&master, &CProtocolMaster::ack);
        QSignalSpy nack(&master, &CProtocolMaster::nack);
        master.buildRequest(
            makeRequest(REQUEST_WRITE_GENERIC_SINGLE, 6, 0x0040, 2, QByteArray::fromHex("0100")));
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 1, 1000);

        QTRY_COMPARE_WITH_TIMEOUT(linesContaining(logs, QStringLiteral("No answer")).size(), 1, 5000);

        QCOMPARE(linesContaining(logs, QStringLiteral("No answer")),
                 QStringList{"Write Generic: No answer from device (device address: 1)! Function code 6, "
                             "Register 0x0040"});
        // Given up for good: a later request is the next thing on the line.
        master.buildRequest(makeRequest(REQUEST_READ_PARA, 3, 0x0400, 2));
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 2, 1000);
        QCOMPARE(line.summary().last(), QStringLiteral("03:0400"));
        QCOMPARE(warnings.count(), 1);
        QCOMPARE(warnings.first().at(1).toString(),
                 QStringLiteral("Write Generic: No answer from device (device address: 1)! Function code 6, "
                                "Register 0x0040"));
        QCOMPARE(ack.count(), 0);
        QCOMPARE(nack.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestModbusMasterTiming)
#include "tst_cmodbusmaster_timing.moc"
