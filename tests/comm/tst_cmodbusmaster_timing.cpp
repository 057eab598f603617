#include "cmodbusmaster.h"
#include "modbusframes.h"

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

QStringList texts(const QSignalSpy &spy, int argument)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list << args.at(argument).toString();
    return list;
}

// Qt's coarse timers may fire up to 5 % early.
qint64 earliest(int timeoutMs)
{
    return timeoutMs * 95 / 100;
}

QStringList linesContaining(const QSignalSpy &spy, const QString &part)
{
    return texts(spy, 0).filter(part);
}

} // namespace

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
        // Each send waited the full time-out.
        for (int i = 1; i < line.sent.size(); ++i)
            QVERIFY(line.sent.at(i).atMs - line.sent.at(i - 1).atMs >= earliest(3000));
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
        // The cyclic read and the write time out once each, with a log line only.
        QCOMPARE(linesContaining(logs, QStringLiteral("No answer")),
                 (QStringList{": No answer from device (device address: 1)! Function code 3, Register 0x0200",
                              "Write Para: No answer from device (device address: 1)! Function code 16, "
                              "Register 0x0300"}));
        QCOMPARE(warnings.count(), 0);
        QCOMPARE(ack.count(), 0);
        QCOMPARE(nack.count(), 0);
        QVERIFY(line.sent.at(1).atMs - line.sent.at(0).atMs >= earliest(3000));
        QVERIFY(line.sent.at(2).atMs - line.sent.at(1).atMs >= earliest(1000));
    }

    // Writes are never repeated: the device may have carried one out and lost the answer.
    void writeTimeoutIsLoggedOnly()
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
        QCOMPARE(warnings.count(), 0);
        QCOMPARE(ack.count(), 0);
        QCOMPARE(nack.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestModbusMasterTiming)
#include "tst_cmodbusmaster_timing.moc"
