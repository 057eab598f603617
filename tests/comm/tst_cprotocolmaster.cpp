/*
 * Checks the base protocol master through a minimal subclass: its texts and telegram traces, and
 * how its queue is sent, timed out, re-sent, cleared and reset. A test puts requests into the
 * queue, lets the event loop run so that the tick takes them out, and records what leaves through
 * the write signal. The subclass shares the base's queue, state, current request and timers, and
 * opens them to the checks. Nothing moves without the event loop, so plain comparisons straight
 * after a call see the queue before the next tick, while the QTRY macros let ticks pass.
 */
#include "cprotocolmaster.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A master that frames a request as the single byte of its type, takes any answer and asks
// for a re-send on every time-out, so that only the base's queue and tick are at work.
class TestMaster : public CProtocolMaster
{
public:
    // A tick of 20 ms fits about 50 times into the 1000 ms that most waits allow, so a slow
    // machine still passes.
    TestMaster() : CProtocolMaster(PROTOCOL_MODBUS_RTU) { tickTimer->start(20); }

    void buildRequest(const CRequest &request) override
    {
        // The entry goes to the end of the queue and is only sent by a later tick. Type 13, for
        // example, travels as the single byte 0x0d, which lets a test tell from the line which
        // request went out.
        queue.append(qMakePair(request, QByteArray(1, char(request.type))));
    }
    // Both arguments are ignored, so a test may end a wait with a null pointer and size 0.
    // Stopping the timer and going back to idle belong together: idle lets the tick send the next
    // entry, and a timer left running would fire into that request.
    void resolveResponse(const char *, int) override
    {
        responseTimer->stop();
        answered = true;
        state = STATE_IDLE;
    }
    void timeout() override
    {
        // Counted before the state is looked at, so that a time-out arriving when nothing is
        // waited for shows up in the count as well.
        ++timeouts;
        if (state != STATE_WAITING)
            return;
        // The count is raised on the current request itself, because the re-send is built from it.
        // That is how the rebuilt queue entry comes to carry 1 instead of 0.
        ++currentRequest.retries;
        state = STATE_RESEND;
    }
    // The time-out as the response timer would deliver it.
    void fireTimeout() { timeout(); }

    QList<int> queuedTypes() const
    {
        QList<int> types;
        for (const auto &entry : queue)
            types << entry.first.type;
        return types;
    }
    QList<int> queuedRetries() const
    {
        QList<int> retries;
        for (const auto &entry : queue)
            retries << entry.first.retries;
        return retries;
    }
    int currentType() const { return currentRequest.type; }
    void setCurrentType(int type) { currentRequest.type = ENUM_REQUEST_TYPE(type); }
    ENUM_STATE currentState() const { return state; }
    bool isAnswered() const { return answered; }
    // While switched off, the tick leaves the queue unsent, so a test can let ticks pass and still
    // inspect what is queued.
    void setEnabled(bool on) { enabled = on; }
    QTimer *responseTimerOf() const { return responseTimer; }
    QTimer *tickTimerOf() const { return tickTimer; }

    int timeouts = 0;
};

// Two calls with the same type give requests with the same function code, address and length. A
// test that needs two different reads of one type has to change a field itself.
CRequest request(int type)
{
    CRequest r;
    r.type = ENUM_REQUEST_TYPE(type);
    r.functionCode = 3;
    r.readAddress = 0x0100;
    r.readLength = 2;
    return r;
}

// Sent telegrams as the line sees them, copied during the emission.
struct Line
{
    // The connection captures this object and has no context object to end it, so it lasts as long
    // as the master. The recorder must therefore stay alive, and at the same place, for as long as
    // the master may still send.
    explicit Line(CProtocolMaster *master)
    {
        // Without a context object the lambda runs directly inside the emission, so the bytes are
        // recorded before the emission returns.
        QObject::connect(master, &CProtocolMaster::write,
                         [this](const char *data, int size) { sent << QByteArray(data, size); });
    }
    QList<QByteArray> sent;
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first
// to fill its table. Every test that needs a master creates its own, so no queue or timer state
// carries over from one row to the next.
class TestProtocolMaster : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("logText");
        QTest::newRow("0 scan") << 0 << "Scan" << "Scan for Device...";
        QTest::newRow("1 device info") << 1 << "Read DeviceInfo" << "Read Device Info...";
        QTest::newRow("2 device id") << 2 << "Read DeviceId" << "Read Device Identification...";
        QTest::newRow("3 read para") << 3 << "Read Para" << "Read Parameter...";
        QTest::newRow("4 cyclic read") << 4 << "Read Process Data" << "";
        QTest::newRow("5 read generic") << 5 << "Read Generic" << "";
        QTest::newRow("6 read date time") << 6 << "Read DateTime" << "Read DateTime...";
        QTest::newRow("7 read error log") << 7 << "Read ErrorLog" << "Read ErrorLog...";
        QTest::newRow("8 read io mapping") << 8 << "Read IO Mapping" << "Read IO Mapping...";
        QTest::newRow("9 read program") << 9 << "Read Program" << "Read Program...";
        QTest::newRow("10 read record") << 10 << "Read Device Record" << "";
        QTest::newRow("11 read write setup") << 11 << "" << "Read Write Inbetriebnahmedaten...";
        QTest::newRow("12 read write generic") << 12 << "Read Write Generic" << "";
        QTest::newRow("13 write para") << 13 << "Write Para" << "Write Parameter...";
        // Types 14 and 15 share one short text, so the short text alone does not identify a type.
        QTest::newRow("14 write single") << 14 << "Write Generic" << "";
        QTest::newRow("15 write generic") << 15 << "Write Generic" << "";
        QTest::newRow("16 write date time") << 16 << "Write DateTime" << "Write DateTime...";
        QTest::newRow("17 clear error log") << 17 << "Clear ErrorLog" << "Clear ErrorLog...";
        QTest::newRow("18 write io mapping") << 18 << "Write IO Mapping" << "Write IO Mapping...";
        QTest::newRow("19 write program") << 19 << "Write Program" << "Write Program...";
        QTest::newRow("20 bootloader") << 20 << "Go to Bootloader" << "Go to Bootloader...";
        QTest::newRow("21 application") << 21 << "Go to Application" << "Go to Application...";
        QTest::newRow("22 firmware") << 22 << "Firmware update" << "";
        QTest::newRow("23 unknown") << 23 << "" << "";
        QTest::newRow("-1 none") << -1 << "" << "";
    }
    void texts()
    {
        // The type is held as int and cast only at the call, which lets the table also hold -1.
        QFETCH(int, type);
        QFETCH(QString, shortText);
        QFETCH(QString, logText);
        QCOMPARE(CProtocolMaster::requestTypeText(ENUM_REQUEST_TYPE(type)), shortText);
        QCOMPARE(CProtocolMaster::requestToString(ENUM_REQUEST_TYPE(type)), logText);
    }

    void telegramToString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("text");
        // Each byte becomes 0x, two lower-case hex digits and a space, so the text ends in a space
        // after the last byte as well.
        QTest::newRow("received") << QByteArray::fromHex("01ab") << int(CProtocolMaster::LOG_RX)
                                  << "Rx: 0x01 0xab ";
        QTest::newRow("sent") << QByteArray::fromHex("00ff10") << int(CProtocolMaster::LOG_TX)
                              << "Tx: 0x00 0xff 0x10 ";
        QTest::newRow("nothing sent") << QByteArray() << int(CProtocolMaster::LOG_TX) << "Tx: ";
        // A direction that is neither received nor sent gives no text at all, not even the bytes.
        QTest::newRow("other direction") << QByteArray::fromHex("01") << 2 << "";
    }
    void telegramToString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, direction);
        QFETCH(QString, text);
        QCOMPARE(CProtocolMaster::telegramToString(bytes, CProtocolMaster::ENUM_LOG_TYPES(direction)), text);
    }

    void maskedTelegram_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("sensitive");
        QTest::addColumn<QString>("text");
        QTest::newRow("not sensitive") << QByteArray::fromHex("04d2") << false
                                       << "Tx: 0x01 0x10 0x08 0x00 0x00 0x01 0x02 0x04 0xd2 0xaa 0xbb ";
        // The data 04 d2 is first found at index 7 of the 11 bytes, so seven bytes stay readable
        // and the last four are masked, the checksum included.
        QTest::newRow("data and checksum") << QByteArray::fromHex("04d2") << true
                                           << "Tx: 0x01 0x10 0x08 0x00 0x00 0x01 0x02 0x** 0x** 0x** 0x** ";
        // Data that also stands in the header: masked from there, never later.
        QTest::newRow("data like the address") << QByteArray::fromHex("0800") << true
                                               << "Tx: 0x01 0x10 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** ";
        // With no data there is nothing to look for, so the telegram stays readable although the
        // request is marked sensitive.
        QTest::newRow("without data") << QByteArray() << true
                                      << "Tx: 0x01 0x10 0x08 0x00 0x00 0x01 0x02 0x04 0xd2 0xaa 0xbb ";
        // When the data cannot be found, no start for the mask is known, and the whole telegram is
        // masked from index 0.
        QTest::newRow("data not in the telegram") << QByteArray::fromHex("ffff") << true
                                                  << "Tx: 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** 0x** ";
    }
    // The trace of a sensitive request hides its data and everything after it.
    void maskedTelegram()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, sensitive);
        QFETCH(QString, text);
        const QByteArray telegram = QByteArray::fromHex("0110080000010204d2aabb");
        CRequest request;
        request.data = data;
        request.sensitive = sensitive;
        // The two functions work as a pair: maskStart finds the index of the first byte to hide,
        // and telegramToString masks from that index to the end.
        QCOMPARE(CProtocolMaster::telegramToString(telegram, CProtocolMaster::LOG_TX,
                                                   CProtocolMaster::maskStart(request, telegram)),
                 text);
        // Masking has to be asked for: a new request is not sensitive until the flag is set.
        QVERIFY(!CRequest().sensitive);
    }

    void idleTickForgetsCurrentRequest()
    {
        TestMaster master;
        master.setCurrentType(REQUEST_READ_PARA);
        // Nothing is queued here, so it is a tick with an empty queue that has to set the type
        // back to -1.
        QTRY_COMPARE_WITH_TIMEOUT(master.currentType(), -1, 1000);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_IDLE);
    }

    void disabledMasterSendsNothing()
    {
        TestMaster master;
        Line line(&master);
        master.setEnabled(false);
        master.buildRequests({request(REQUEST_READ_PARA), request(REQUEST_WRITE_PARA)});
        QSignalSpy ticks(master.tickTimerOf(), &QTimer::timeout);
        // Waiting for three ticks proves that the tick was running. Without it, an empty line
        // could just mean that no tick had come yet.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 2000);
        QVERIFY(line.sent.isEmpty());
        QCOMPARE(master.queuedTypes(), (QList<int>{REQUEST_READ_PARA, REQUEST_WRITE_PARA}));

        master.setEnabled(true);
        // Switching on again is enough, as the kept entries need no new call. The first one goes
        // out and the second has to wait, because no answer arrives in this test.
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 1, 1000);
        QCOMPARE(line.sent.first(), QByteArray(1, char(REQUEST_READ_PARA)));
    }

    // Each type waits for its answer as long as it is allowed; the log names the request
    // before the telegram trace.
    void sendStartsTimeoutOfType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("read para") << 3 << 3000 << QStringList{"Read Parameter...", "Tx: 0x03 "};
        QTest::newRow("cyclic read") << 4 << 1000 << QStringList{"Tx: 0x04 "};
        QTest::newRow("read generic") << 5 << 3000 << QStringList{"Tx: 0x05 "};
        QTest::newRow("setup read write")
            << 11 << 1000 << QStringList{"Read Write Inbetriebnahmedaten...", "Tx: 0x0b "};
        QTest::newRow("write para") << 13 << 3000 << QStringList{"Write Parameter...", "Tx: 0x0d "};
        QTest::newRow("bootloader") << 20 << 2000 << QStringList{"Go to Bootloader...", "Tx: 0x14 "};
        QTest::newRow("application") << 21 << 2000 << QStringList{"Go to Application...", "Tx: 0x15 "};
        QTest::newRow("firmware block") << 22 << 2000 << QStringList{"Tx: 0x16 "};
        // A type outside the known ones gets 3000 ms, and its number 40 is framed as 0x28.
        QTest::newRow("unknown type") << 40 << 3000 << QStringList{"Tx: 0x28 "};
    }
    void sendStartsTimeoutOfType()
    {
        QFETCH(int, type);
        QFETCH(int, timeoutMs);
        QFETCH(QStringList, log);
        TestMaster master;
        // The spy has to exist before the request is queued, as it records only what is emitted
        // after its creation.
        QSignalSpy logSpy(&master, &CMessageSender::logMessage);
        Line line(&master);
        master.buildRequest(request(type));
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 1, 1000);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_WAITING);
        QVERIFY(!master.isAnswered());
        QCOMPARE(master.currentType(), type);
        QVERIFY(master.responseTimerOf()->isActive());
        // The interval is compared, not the time left, so the exact value holds however long the
        // test took to get here.
        QCOMPARE(master.responseTimerOf()->interval(), timeoutMs);
        QStringList lines;
        for (const QList<QVariant> &args : qAsConst(logSpy))
            lines << args.at(0).toString();
        QCOMPARE(lines, log);
    }

    // A transport may deliver the answer inside the write emission: the wait must already
    // be running then, and nothing may restart it afterwards.
    void answerInsideWriteEndsTheWait()
    {
        TestMaster master;
        bool waitingDuringWrite = false;
        // This slot is connected before the recorder and so runs first. By the time the byte
        // appears in the recorder, the answer has already been handled.
        connect(&master, &CProtocolMaster::write, &master, [&](const char *data, int size) {
            // Must be read before the answer is resolved, since that stops the timer and sets the
            // state to idle. Starting the timer only after the emission would fail here and again
            // at the check that it is stopped.
            waitingDuringWrite = master.currentState() == CProtocolMaster::STATE_WAITING
                                 && master.responseTimerOf()->isActive();
            master.resolveResponse(data, size);
        });
        Line line(&master);
        master.buildRequest(request(REQUEST_READ_PARA));
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 1, 1000);
        QVERIFY(waitingDuringWrite);
        QVERIFY(!master.responseTimerOf()->isActive());
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_IDLE);
        QVERIFY(master.isAnswered());
    }

    void clearRequestsKeepsOthersInOrder()
    {
        TestMaster master;
        Line line(&master);
        master.buildRequest(request(REQUEST_READ_PAB));
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 1, 1000);
        // The first read is still unanswered, so these four stay in the queue. Clearing takes out
        // the first and third and leaves the second and fourth in their order.
        master.buildRequests({request(REQUEST_READ_PAB), request(REQUEST_READ_PARA),
                              request(REQUEST_READ_PAB), request(REQUEST_WRITE_PARA)});

        master.clearRequests(REQUEST_READ_PAB);

        QCOMPARE(master.queuedTypes(), (QList<int>{REQUEST_READ_PARA, REQUEST_WRITE_PARA}));
        // Clearing touches only the queue. The request already on the line has the same type, yet
        // it stays current and its answer is still awaited.
        QCOMPARE(master.currentType(), int(REQUEST_READ_PAB));
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_WAITING);
    }

    // A cycle of process-data reads asked for again while the last one still waits in the
    // queue is not queued twice, however often it is asked for; the other requests of the
    // same call are. Once the waiting reads have gone out, the next cycle is queued.
    void cyclicReadsDoNotPileUp()
    {
        TestMaster master;
        Line line(&master);
        CRequest measured = request(REQUEST_READ_PAB);
        CRequest counters = request(REQUEST_READ_PAB);
        counters.readAddress = 0x0200;
        // An unanswered parameter read keeps the master busy, so the queue below only grows.
        master.buildRequest(request(REQUEST_READ_PARA));
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 1, 1000);
        master.buildRequests({measured, counters});
        for (int cycle = 0; cycle < 3; ++cycle)
            master.buildRequests({measured, counters, request(REQUEST_READ_GENERIC)});
        // Two cyclic reads remain from the first call. Without the rule, the three further cycles
        // would bring them to eight, while the generic read is queued on each of the three passes.
        QCOMPARE(master.queuedTypes(), (QList<int>{REQUEST_READ_PAB, REQUEST_READ_PAB, REQUEST_READ_GENERIC,
                                                   REQUEST_READ_GENERIC, REQUEST_READ_GENERIC}));

        // The first read of the cycle has gone out, the second still waits.
        master.resolveResponse(nullptr, 0);
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 2, 1000);
        master.buildRequests({measured, counters});
        // One waiting read holds back the whole cycle: the first read is not queued again either,
        // although its own entry has already left the queue.
        QCOMPARE(master.queuedTypes().count(REQUEST_READ_PAB), 1);
        // Both have gone out: the next cycle is queued whole.
        master.resolveResponse(nullptr, 0);
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 3, 1000);
        master.setEnabled(false);
        master.buildRequests({measured, counters});
        // Only queued entries hold a cycle back. The second read is on the line and still
        // unanswered here, yet both reads are queued again, behind the generic ones.
        QCOMPARE(master.queuedTypes(), (QList<int>{REQUEST_READ_GENERIC, REQUEST_READ_GENERIC, REQUEST_READ_GENERIC,
                                                   REQUEST_READ_PAB, REQUEST_READ_PAB}));
    }

    // After a time-out with a re-send asked for, the next tick queues reads again, with
    // their count of time-outs, behind what was queued meanwhile; other types are dropped.
    void resendRebuildsOnlyReads_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("rebuilt");
        for (int type = 0; type <= 23; ++type) {
            // Ten of the 24 types are rebuilt: 0 to 3 and 5 to 10. The cyclic read, type 4, is
            // dropped although it is a read, and so are types 11 and 12, which both read and
            // write.
            const bool read = (type <= 3) || (type >= 5 && type <= 10);
            QTest::addRow("type %d", type) << type << read;
        }
    }
    void resendRebuildsOnlyReads()
    {
        QFETCH(int, type);
        QFETCH(bool, rebuilt);
        TestMaster master;
        Line line(&master);
        master.buildRequest(request(type));
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 1, 1000);
        master.buildRequest(request(REQUEST_WRITE_GENERIC));
        // Switched off so that the tick handling the re-send does not lead to the queue being sent
        // before it is compared. The re-send is still worked through in this state.
        master.setEnabled(false);

        // Calling the time-out directly saves waiting up to 3000 ms in each of the 24 rows.
        master.fireTimeout();
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_RESEND);
        QTRY_COMPARE_WITH_TIMEOUT(master.currentState(), CProtocolMaster::STATE_IDLE, 1000);

        if (rebuilt) {
            // The write was queued during the wait, so it comes first with 0 time-outs, and the
            // rebuilt read follows with 1.
            QCOMPARE(master.queuedTypes(), (QList<int>{REQUEST_WRITE_GENERIC, type}));
            QCOMPARE(master.queuedRetries(), (QList<int>{0, 1}));
        } else {
            QCOMPARE(master.queuedTypes(), (QList<int>{REQUEST_WRITE_GENERIC}));
        }
    }

    void resetWhileWaitingStopsTheTimeout()
    {
        TestMaster master;
        Line line(&master);
        // The first read goes out and the second stays queued, so the reset has both a running
        // wait and a filled queue to clear.
        master.buildRequests({request(REQUEST_READ_PAB), request(REQUEST_READ_PARA)});
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 1, 1000);

        master.reset();

        QVERIFY(!master.responseTimerOf()->isActive());
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_IDLE);
        QCOMPARE(master.currentType(), -1);
        QVERIFY(master.isAnswered());
        QVERIFY(master.queuedTypes().isEmpty());
        QSignalSpy timeouts(master.responseTimerOf(), &QTimer::timeout);
        // The cyclic read is allowed 1000 ms for its answer, so a timer that was still running
        // would fire within these 1500 ms.
        QVERIFY(!timeouts.wait(1500));
        QCOMPARE(master.timeouts, 0);

        // The tick goes on.
        master.buildRequest(request(REQUEST_WRITE_PARA));
        // The second telegram on the line is the new write, which shows that the parameter read
        // queued before the reset never went out.
        QTRY_COMPARE_WITH_TIMEOUT(line.sent.size(), 2, 1000);
        QCOMPARE(line.sent.last(), QByteArray(1, char(REQUEST_WRITE_PARA)));
    }
};

// Creates an application object without a GUI, which is enough for the event loop that the timers
// depend on.
QTEST_GUILESS_MAIN(TestProtocolMaster)
#include "tst_cprotocolmaster.moc"
