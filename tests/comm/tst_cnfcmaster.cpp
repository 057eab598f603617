/*
 * Tests a CNfcMaster without a reader: requests go in, the telegrams they produce are compared
 * byte by byte, and made-up answers are handed back in the reader's place. A request is cut into
 * block telegrams that wait in a queue; with a tag present, the event loop sends one and the
 * master waits for its answer, a refusal or a time-out before the next. Requests at the address
 * behind the last block are served from the tag's NDEF records instead and bypass the queue.
 * ProbeMaster exposes queue and state, so tests can tell a queued telegram from a sent one.
 */
#include "cglobals.h"
#include "cnfcmaster.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Lets a CRequest travel in a QVariant, which the data columns of type CRequest need. It has to
// stand at global scope and before the first such column.
Q_DECLARE_METATYPE(CRequest)

namespace {

QByteArray hex(const char *text)
{
    // Spaces in the literals are skipped by fromHex; they separate status word, data, CRC and fill
    // for the reader's eye.
    return QByteArray::fromHex(text);
}

// A master whose queue and state the test can see, with the telegrams it sent.
class ProbeMaster : public CNfcMaster
{
public:
    ProbeMaster()
    {
        // The bytes are copied as they leave, so sent is the full history of telegrams in sending
        // order, re-sends included.
        connect(this, &CProtocolMaster::write,
                [this](const char *data, int size) { sent << QByteArray(data, size); });
    }

    QList<QByteArray> queuedTelegrams() const
    {
        QList<QByteArray> telegrams;
        // The second half of each queue entry is the telegram. The list shows only what has not
        // left yet; a telegram in flight is in sent, not here.
        for (const auto &entry : queue)
            telegrams << entry.second;
        return telegrams;
    }
    ENUM_STATE currentState() const { return state; }
    CRequest current() const { return currentRequest; }
    bool isEnabled() const { return enabled; }

    // An answer as the reader adapter hands it on: status word first. The copy is exact, so
    // that a read behind its end is seen by the sanitizer.
    void deliver(const QByteArray &answer)
    {
        // An empty answer still gets one byte of storage, so there is a valid pointer to go with
        // the size 0.
        std::unique_ptr<char[]> exact(new char[size_t(qMax(1, answer.size()))]);
        memcpy(exact.get(), answer.constData(), size_t(answer.size()));
        resolveResponse(exact.get(), answer.size());
    }

    QList<QByteArray> sent;
};

CRequest makeRequest(int type, int readAddress, int readLength, int writeAddress = 0,
                     const QByteArray &data = QByteArray())
{
    CRequest r;
    // The type comes in as an int so that a test can also build a request with a value outside the
    // enumeration, such as -1.
    r.type = ENUM_REQUEST_TYPE(type);
    r.readAddress = quint16(readAddress);
    r.readLength = quint16(readLength);
    r.writeAddress = quint16(writeAddress);
    // The write length is derived from the data, so the two agree in every request built here; a
    // request without data has write length 0.
    r.writeLength = quint16(data.size());
    r.data = data;
    return r;
}

// The request's telegram has left and the master waits for its answer.
bool sendAndWait(ProbeMaster &master, const CRequest &request)
{
    // Reporting the tag again is harmless, because a repeated true is ignored. The request itself
    // is only queued by buildRequest and leaves while qWaitFor runs the event loop. The check is
    // for one more telegram than before, so the queue should be empty on entry; otherwise the one
    // that leaves may belong to an older request. False means that nothing left within 2 seconds
    // or that the master is not waiting afterwards.
    const int before = master.sent.size();
    master.targetConnected(true);
    master.buildRequest(request);
    return QTest::qWaitFor([&] { return master.sent.size() > before; }, 2000)
           && master.currentState() == CProtocolMaster::STATE_WAITING;
}

// The argument picks the signal's parameter: 0 for the line of logMessage, 1 for the text of
// warningMessage, whose parameter 0 is the title.
QStringList texts(const QSignalSpy &spy, int argument)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list << args.at(argument).toString();
    return list;
}

// The device information record: order number 987202 in bytes 4 to 7, and its CRC.
const QByteArray DevInfoPayload = hex("0000000042100f00000000000000000022f8");
const QString DevInfoType = QStringLiteral("morvane.org:devinfo");
// Blocks 32 and 33: parameter version 105 in bytes 4 and 5, and the CRC.
const QByteArray VersionAnswer = hex("9000 000000006900 2e4b");

} // namespace

class TestCNfcMaster : public QObject
{
    Q_OBJECT

private slots:
    // The backend and the plug-ins find the master by name and connect by these strings.
    void construction()
    {
        ProbeMaster master;
        QCOMPARE(master.objectName(), CGlobals::NfcMaster);
        QVERIFY(!master.isEnabled());
        const QMetaObject *meta = master.metaObject();
        QVERIFY(meta->indexOfSignal("readNdefMessages()") >= 0);
        QVERIFY(meta->indexOfSignal("targetConnectionChanged(bool)") >= 0);
        QVERIFY(meta->indexOfSlot("targetConnected(bool)") >= 0);
        QVERIFY(meta->indexOfSlot("ndefRecordsRead(NdefRecordList)") >= 0);
        QVERIFY(meta->indexOfSlot("buildRequest(CRequest)") >= 0);
        QVERIFY(meta->indexOfSlot("resolveResponse(const char*,int)") >= 0);
        // Addresses count bytes and a block holds 4, so 1024 is the first address behind blocks 0
        // to 255. A block number has one byte in a telegram, hence the limit.
        QCOMPARE(CNfcMaster::maxAddress(), 1024);
    }

    void blockArithmetic_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("blocksMinusOne");
        // The result is the number of blocks less one, as the read telegram carries it. Zero
        // blocks less one wraps to 255, so a caller must not pass length 0 and expect a small
        // read.
        QTest::newRow("none") << 0 << 255;
        QTest::newRow("one byte") << 1 << 0;
        QTest::newRow("one block") << 4 << 0;
        QTest::newRow("five bytes") << 5 << 1;
        QTest::newRow("two blocks") << 8 << 1;
        // 22 bytes need 6 blocks, the last one half used, which gives 5. This is the length a 20
        // byte read has together with its CRC.
        QTest::newRow("22 bytes") << 22 << 5;
    }
    void blockArithmetic()
    {
        QFETCH(int, length);
        QFETCH(int, blocksMinusOne);
        QCOMPARE(int(CNfcMaster::convertDataLengthToBlockNumbers(quint16(length))), blocksMinusOne);
    }

    void chopResponseLength_data()
    {
        QTest::addColumn<int>("response");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("chopped");
        // Whole blocks come from the tag, so up to 3 bytes too many are fill and are cut: 8 for 6
        // becomes 6, and 8 for 5 becomes 5. A surplus of a full block cannot be fill and is left
        // alone, so 8 for 4 stays 8.
        QTest::newRow("block fill dropped") << 8 << 6 << 6;
        QTest::newRow("one byte of a block") << 8 << 5 << 5;
        QTest::newRow("whole blocks kept") << 8 << 4 << 8;
        QTest::newRow("not longer") << 6 << 6 << 6;
    }
    void chopResponseLength()
    {
        QFETCH(int, response);
        QFETCH(int, requested);
        QFETCH(int, chopped);
        QCOMPARE(CNfcMaster::chopResponseLength(response, requested), chopped);
    }

    void addCrc_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("framed");
        // Each register is turned from high byte first to low byte first before the CRC is
        // appended: 1234 goes out as 3412, followed by 977d.
        QTest::newRow("one word") << hex("1234") << hex("3412 977d");
        QTest::newRow("two words") << hex("1234abcd") << hex("3412cdab bb3e");
        QTest::newRow("single final byte") << hex("12") << hex("0000 01b0");
        // The CRC over no data is ffff. The completeness check below relies on the same value when
        // it accepts 9000 ffff.
        QTest::newRow("nothing") << QByteArray() << hex("ffff");
    }
    void addCrc()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, framed);
        QCOMPARE(CNfcMaster::add_crc(data), framed);
    }

    void answerComplete_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("complete");
        // Two bytes are complete without a CRC, since a refusal or a write acknowledgement is a
        // status word alone. With anything behind the status word, the CRC must match.
        QTest::newRow("status word alone") << hex("6a82") << true;
        QTest::newRow("one byte") << hex("90") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("three bytes") << hex("900001") << false;
        QTest::newRow("data and CRC") << hex("9000 3412 977d") << true;
        QTest::newRow("CRC mismatch") << hex("9000 3412 977e") << false;
        QTest::newRow("CRC of nothing") << hex("9000 ffff") << true;
    }
    void answerComplete()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, complete);
        // This overload only judges whether an answer is complete. The one that deliver calls
        // takes pointer and size and acts on the waiting request.
        QCOMPARE(CNfcMaster::resolveResponse(answer), complete);
    }

    void ndefRecordCrc_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("valid");
        QTest::newRow("device information") << DevInfoPayload << true;
        // Unlike a tag answer, a record needs data in front of its CRC: ffff alone has a matching
        // CRC but says nothing.
        QTest::newRow("CRC alone") << hex("ffff") << false;
        QTest::newRow("CRC mismatch") << hex("3412 977e") << false;
    }
    void ndefRecordCrc()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, valid);
        QCOMPARE(CNfcMaster::resolveNdefRecord(payload), valid);
    }

    void scanTexts_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("version");
        // Both texts start at byte 4. The order number takes four bytes, low byte first, and the
        // version the first two of them: 42 10 is 0x1042, or 4162, shown as 41.62.
        QTest::newRow("device") << DevInfoPayload.left(16) << "987202" << "41.62";
        QTest::newRow("version area") << hex("000000006900") << "105" << "1.05";
        QTest::newRow("largest") << hex("00000000ffffffff") << "4294967295" << "655.35";
        // Missing bytes count as zero, so the single byte 42 gives 66 and 0.66. Reading on to byte
        // 7 regardless would run past the end of the data.
        QTest::newRow("short") << hex("0000000042") << "66" << "0.66";
        QTest::newRow("empty") << QByteArray() << "0" << "0.00";
    }
    void scanTexts()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, orderNumber);
        QFETCH(QString, version);
        QCOMPARE(CNfcMaster::handleScanDataResponse(data.constData(), data.size()), orderNumber);
        QCOMPARE(CNfcMaster::handleScanVersionResponse(data.constData(), data.size()), version);
    }

    void registerLayout()
    {
        // The result starts with the register address, high byte first, and then holds each
        // register turned back to high byte first: 3412 becomes 1234. The fifth byte is half a
        // register and is dropped.
        const QByteArray data = hex("3412785699");
        QCOMPARE(CNfcMaster::handleReadResponse(data.constData(), data.size(), 0x0102),
                 hex("0102 1234 5678"));
    }

    void telegrams_data()
    {
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<QList<QByteArray>>("telegrams");
        // Address 128 divided by 4 is block 32, or 0x20. The 6 bytes and 2 of CRC fill two blocks,
        // and the last telegram byte is that count less one.
        QTest::newRow("version, blocks 32 and 33") << makeRequest(REQUEST_SCAN, 128, 6)
                                                   << QList<QByteArray>{hex("232001")};
        // Two bytes and the CRC fit one block, so the single block command 20 is used, which has
        // no count byte. Address 16 is block 4.
        QTest::newRow("one register, single block") << makeRequest(REQUEST_READ_PARA, 16, 2)
                                                    << QList<QByteArray>{hex("2004")};
        // 20 bytes and the CRC make 22, which takes 6 blocks and gives the count byte 05.
        QTest::newRow("20 bytes from 0") << makeRequest(REQUEST_READ_GENERIC, 0, 20)
                                         << QList<QByteArray>{hex("230005")};
        QTest::newRow("4 bytes at 20") << makeRequest(REQUEST_READ_PARA, 20, 4)
                                       << QList<QByteArray>{hex("230501")};
        QTest::newRow("device info in the block area") << makeRequest(REQUEST_READ_DEVICE_INFO, 0, 6)
                                                       << QList<QByteArray>{hex("230001")};
        // 294 and 2 of CRC are 296 bytes, exactly 74 blocks, hence 0x49 for 73. With the status
        // word the answer has 298 bytes and stays within the reader's 300.
        QTest::newRow("largest read fits the answer") << makeRequest(REQUEST_READ_PROGRAM, 0, 294)
                                                      << QList<QByteArray>{hex("230049")};
        // 1016 is block 254 (fe). Data and CRC take 8 bytes and end exactly with block 255, the
        // last one that can be addressed.
        QTest::newRow("read reaching block 255") << makeRequest(REQUEST_READ_PARA, 1016, 6)
                                                 << QList<QByteArray>{hex("23fe01")};
        // A write names the block (40 / 4 is 0a) and carries its 4 bytes: the register low byte
        // first, then the CRC.
        QTest::newRow("register 0x1234 at 40") << makeRequest(REQUEST_WRITE_PARA, 0, 0, 40, hex("1234"))
                                               << QList<QByteArray>{hex("210a3412977d")};
        // 8 bytes and the CRC make 10, spread over blocks 25, 26 and 27 (19, 1a, 1b), one telegram
        // each. The CRC falls into the last block, and its unused half is filled with ffff.
        QTest::newRow("four registers at 100")
            << makeRequest(REQUEST_WRITE_PARA, 0, 0, 100, hex("0001000200030004"))
            << QList<QByteArray>{hex("211901000200"), hex("211a03000400"), hex("211b82a1ffff")};
        // The value 1, low byte first, lies on the tag low byte first.
        QTest::newRow("single register value 1")
            << makeRequest(REQUEST_WRITE_GENERIC_SINGLE, 0, 0, 200, hex("0100"))
            << QList<QByteArray>{hex("213201000020")};
        // Same bytes as the single register write above: the data is sent as given, without the
        // exchange of high and low byte that the other writes get.
        QTest::newRow("error log erase") << makeRequest(REQUEST_CLEAR_ERROR_LOG, 0, 0, 200, hex("0100"))
                                         << QList<QByteArray>{hex("213201000020")};
        // The 4 data bytes fill block 254 and the CRC still finds room in block 255. Four bytes
        // more in address or data would be refused.
        QTest::newRow("write ending in block 255")
            << makeRequest(REQUEST_WRITE_GENERIC, 0, 0, 1016, hex("12345678"))
            << QList<QByteArray>{hex("21fe34127856"), hex("21ff0c2fffff")};
    }
    void telegrams()
    {
        QFETCH(CRequest, request);
        QFETCH(QList<QByteArray>, telegrams);
        ProbeMaster master;
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        // No tag has been reported, so nothing leaves and the queue still holds every telegram of
        // the request in order.
        master.buildRequest(request);
        QCOMPARE(master.queuedTelegrams(), telegrams);
        QCOMPARE(logs.count(), 0);
    }

    // Nothing of a refused request reaches the tag, above all nothing wrapped onto block 0.
    void refused_data()
    {
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<QString>("logLine");
        // 1020 is block 255. The 4 data bytes fill it, so the CRC would need block 256, which as a
        // single byte is block 0.
        QTest::newRow("write past block 255")
            << makeRequest(REQUEST_WRITE_PARA, 0, 0, 1020, hex("12345678"))
            << "Write Para: Request not sent! Register 0x03fc, 4 bytes and their CRC run past the last block";
        // The data alone would fit block 255, but a read fetches the CRC with it and is bound by
        // the same limit as a write.
        QTest::newRow("read past block 255")
            << makeRequest(REQUEST_READ_PARA, 1020, 4)
            << "Read Para: Request not sent! Register 0x03fc, 4 bytes and their CRC run past the last block";
        // One byte more than the largest read: 297 bytes with CRC round up to 75 blocks, which is
        // 300 bytes, and the status word makes 302.
        QTest::newRow("read longer than the reader's answer")
            << makeRequest(REQUEST_READ_PROGRAM, 0, 295)
            << "Read Program: Request not sent! Register 0x0000, 295 bytes to read exceed the reader's "
               "answer of at most 300 bytes";
        // Registers have 2 bytes, so 3 bytes cannot be split into registers.
        QTest::newRow("odd write") << makeRequest(REQUEST_WRITE_GENERIC, 0, 0, 40, hex("123456"))
                                   << "Write Generic: Request not sent! Register 0x0028, odd number of "
                                      "bytes to write (3)";
        QTest::newRow("single register of 4 bytes")
            << makeRequest(REQUEST_CLEAR_ERROR_LOG, 0, 0, 40, hex("01000200"))
            << "Clear ErrorLog: Request not sent! Register 0x0028, one register takes 2 bytes of data, not 4";
        QTest::newRow("nothing to write") << makeRequest(REQUEST_WRITE_PARA, 0, 0, 40)
                                          << "Write Para: Request not sent! Register 0x0028, no data to write";
        // From here on the expected line is empty: these requests are dropped without a log line,
        // either because the address lies outside the blocks or because the type is not served
        // here.
        QTest::newRow("write beyond the block area")
            << makeRequest(REQUEST_WRITE_PARA, 0, 0, 1024, hex("1234")) << QString();
        QTest::newRow("read beyond the block area") << makeRequest(REQUEST_READ_PARA, 1024, 2) << QString();
        QTest::newRow("device id") << makeRequest(REQUEST_READ_DEVICE_ID, 0, 2) << QString();
        QTest::newRow("read-write setup") << makeRequest(REQUEST_READ_WRITE_SETUP, 0, 2) << QString();
        QTest::newRow("bootloader") << makeRequest(REQUEST_GOTO_BOOTLOADER, 0, 0, 0, hex("0100")) << QString();
        QTest::newRow("no type") << makeRequest(-1, 0, 2) << QString();
    }
    void refused()
    {
        QFETCH(CRequest, request);
        QFETCH(QString, logLine);
        ProbeMaster master;
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy polls(&master, &CNfcMaster::readNdefMessages);
        master.buildRequest(request);
        QVERIFY(master.queuedTelegrams().isEmpty());
        // A refused request must not fall through to the record poll either, although 1024 is the
        // address at which other types are read from the records.
        QCOMPARE(polls.count(), 0);
        QCOMPARE(texts(logs, 0), logLine.isEmpty() ? QStringList() : QStringList{logLine});
    }

    // Requests built while no tag is there leave, in order, once one arrives, behind the scan
    // that its arrival starts.
    void sentOnlyWithTag()
    {
        ProbeMaster master;
        QSignalSpy presence(&master, &CNfcMaster::targetConnectionChanged);
        // The scan is built inside the presence signal, as a backend would do it. It is the last
        // request to be built, yet it is expected in front of the two reads already queued.
        connect(&master, &CNfcMaster::targetConnectionChanged, [&](bool connected) {
            if (connected)
                master.buildRequest(makeRequest(REQUEST_SCAN, 128, 6));
        });
        master.buildRequest(makeRequest(REQUEST_READ_PARA, 16, 2));
        master.buildRequest(makeRequest(REQUEST_READ_PARA, 20, 4));
        // The wait is meant to fail: 300 ms of running event loop must not send a telegram while
        // no tag is present.
        QVERIFY(!QTest::qWaitFor([&] { return !master.sent.isEmpty(); }, 300));
        QCOMPARE(master.queuedTelegrams().size(), 2);

        master.targetConnected(true);
        // The second report of the same state must not signal again. Otherwise the handler would
        // queue a second scan.
        master.targetConnected(true);
        QCOMPARE(presence.count(), 1);
        QCOMPARE(presence.at(0).at(0).toBool(), true);
        QCOMPARE(master.queuedTelegrams(), (QList<QByteArray>{hex("232001"), hex("2004"), hex("230501")}));
        QTRY_COMPARE_WITH_TIMEOUT(master.sent, QList<QByteArray>{hex("232001")}, 2000);
        // One telegram is in flight at a time: the next leaves only after the previous one is
        // answered, so each deliver releases exactly one.
        master.deliver(VersionAnswer);
        QTRY_COMPARE_WITH_TIMEOUT(master.sent.size(), 2, 2000);
        master.deliver(hex("9000 3412 977d"));
        QTRY_COMPARE_WITH_TIMEOUT(master.sent, (QList<QByteArray>{hex("232001"), hex("2004"), hex("230501")}), 2000);

        master.targetConnected(false);
        QCOMPARE(presence.count(), 2);
        QCOMPARE(presence.at(1).at(0).toBool(), false);
    }

    // What was queued for a tag leaves with it: nothing reaches the next tag, and every
    // write among it is refused once, the one in flight included.
    void departureDropsQueue()
    {
        ProbeMaster master;
        QSignalSpy acks(&master, &CProtocolMaster::ack);
        QSignalSpy nacks(&master, &CProtocolMaster::nack);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        // Three blocks at 100; the first is in flight when the tag leaves.
        QVERIFY(sendAndWait(master, makeRequest(REQUEST_WRITE_PARA, 0, 0, 100, hex("1234567800010002"))));
        // Behind the write come a normal read, a cyclic read and a second write with the same
        // content, because each kind is dropped in its own way.
        master.buildRequest(makeRequest(REQUEST_READ_PARA, 20, 4));
        master.buildRequest(makeRequest(REQUEST_READ_PAB, 20, 4));
        master.buildRequest(makeRequest(REQUEST_WRITE_PARA, 0, 0, 100, hex("1234567800010002")));
        // Two blocks left of the first write, one telegram for each read, and three blocks of the
        // second write.
        QCOMPARE(master.queuedTelegrams().size(), 2 + 1 + 1 + 3);
        logs.clear();

        master.targetConnected(false);
        QVERIFY(master.queuedTelegrams().isEmpty());
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_IDLE);
        // One refusal for each write, not for each block. The reads get none, as nack is the
        // answer to a write here.
        QCOMPARE(nacks.count(), 2);
        QCOMPARE(acks.count(), 0);
        // One line for each dropped request in queue order, starting with the one in flight. The
        // cyclic read is left out of the log.
        QCOMPARE(texts(logs, 0), (QStringList{"Write Para: No answer from device!", "Read Para: No answer from device!",
                                              "Write Para: No answer from device!"}));
        QCOMPARE(warnings.count(), 0);

        // No time-out follows, and the next tag hears only what is asked of it.
        master.targetConnected(true);
        // 3500 ms is longer than the 3000 ms allowed for an answer, so a timer left running from
        // the first tag would show itself as a third nack or a further telegram.
        QVERIFY(!QTest::qWaitFor([&] { return master.sent.size() > 1 || nacks.count() > 2; }, 3500));
        master.buildRequest(makeRequest(REQUEST_READ_PARA, 16, 2));
        // The first telegram belongs to the old tag. Of its write nothing but block 0x19 ever
        // left, and the new read follows directly.
        QTRY_COMPARE_WITH_TIMEOUT(master.sent, (QList<QByteArray>{hex("2119 3412 7856"), hex("2004")}), 2000);
    }

    // A departure while a read waits for its re-send: the read is not sent to the next tag.
    void departureDropsResend()
    {
        ProbeMaster master;
        QVERIFY(sendAndWait(master, makeRequest(REQUEST_READ_PARA, 20, 4)));
        // After the time-out the read is either queued again (one sent, one queued) or already
        // sent a second time (two sent). Both add up to 2, so the test does not depend on which
        // moment it catches.
        QTRY_COMPARE_WITH_TIMEOUT(master.queuedTelegrams().size() + master.sent.size(), 2, 5000);
        // Counted before the tag leaves, as the second send may or may not have happened by now.
        const int sends = master.sent.size();
        master.targetConnected(false);
        master.targetConnected(true);
        QVERIFY(!QTest::qWaitFor([&] { return master.sent.size() > sends; }, 500));
        QVERIFY(master.queuedTelegrams().isEmpty());
    }

    void readAnswer_data()
    {
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QByteArray>("registers");
        // Status word, 4 data bytes, CRC and the fill of the last block.
        QTest::newRow("parameters at 20") << makeRequest(REQUEST_READ_PARA, 20, 4)
                                          << hex("9000 34127856 0c2f ffff") << "dataResponse"
                                          << hex("0014 1234 5678");
        // A cyclic read is answered through the same signal as a parameter read; it differs in its
        // time-out and in what is logged or shown on failure.
        QTest::newRow("cyclic read") << makeRequest(REQUEST_READ_PAB, 20, 4) << hex("9000 34127856 0c2f ffff")
                                     << "dataResponse" << hex("0014 1234 5678");
        QTest::newRow("program") << makeRequest(REQUEST_READ_PROGRAM, 20, 4) << hex("9000 34127856 0c2f ffff")
                                 << "programDataResponse" << hex("0014 1234 5678");
        QTest::newRow("device record") << makeRequest(REQUEST_READ_DEVICE_RECORD, 20, 4)
                                       << hex("9000 34127856 0c2f ffff") << "recordResponse"
                                       << hex("0014 1234 5678");
        // Below 1024 the device information is an ordinary block read. Two data bytes and the CRC
        // fill one block, so this answer has no fill; address 40 appears as 0028.
        QTest::newRow("device info in the block area") << makeRequest(REQUEST_READ_DEVICE_INFO, 40, 2)
                                                       << hex("9000 3412 977d") << "dataResponse"
                                                       << hex("0028 1234");
    }
    void readAnswer()
    {
        QFETCH(CRequest, request);
        QFETCH(QByteArray, answer);
        QFETCH(QString, signal);
        QFETCH(QByteArray, registers);
        ProbeMaster master;
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy program(&master, &CProtocolMaster::programDataResponse);
        QSignalSpy record(&master, &CProtocolMaster::recordResponse);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        QVERIFY(sendAndWait(master, request));
        master.deliver(answer);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_IDLE);
        // A reference, because a spy cannot be copied and has to go on counting the signal it was
        // built for.
        QSignalSpy &expected = signal == QLatin1String("dataResponse") ? data
                               : signal == QLatin1String("programDataResponse") ? program
                                                                                 : record;
        QCOMPARE(expected.count(), 1);
        QCOMPARE(expected.at(0).at(0).toByteArray(), registers);
        // The sum shows that the answer came out once and through no other of the three signals.
        QCOMPARE(data.count() + program.count() + record.count(), 1);
        QCOMPARE(warnings.count(), 0);
    }

    // A write of several blocks is one request: acknowledged once, when its last block is.
    void writeAnswer()
    {
        ProbeMaster master;
        QSignalSpy acks(&master, &CProtocolMaster::ack);
        QVERIFY(sendAndWait(master, makeRequest(REQUEST_WRITE_PARA, 0, 0, 100, hex("0001000200030004"))));
        // The same write again is a request of its own.
        master.buildRequest(makeRequest(REQUEST_WRITE_PARA, 0, 0, 100, hex("0001000200030004")));
        // Number of acks after each block: the third block ends the first write and the sixth the
        // second.
        const QList<int> expected{0, 0, 1, 1, 1, 2};
        for (int block = 0; block < 6; ++block) {
            // The next block leaves from the event loop. Delivering before the master waits again
            // would hand it an answer to nothing.
            QTRY_COMPARE_WITH_TIMEOUT(master.currentState(), CProtocolMaster::STATE_WAITING, 2000);
            master.deliver(hex("9000"));
            QCOMPARE(acks.count(), expected.at(block));
        }
        QCOMPARE(master.sent.size(), 6);
    }

    // A refused block ends its write: the blocks behind it are not sent, the caller hears once.
    void refusedBlockEndsWrite()
    {
        ProbeMaster master;
        QSignalSpy acks(&master, &CProtocolMaster::ack);
        QSignalSpy nacks(&master, &CProtocolMaster::nack);
        QVERIFY(sendAndWait(master, makeRequest(REQUEST_WRITE_PARA, 0, 0, 100, hex("0001000200030004"))));
        master.buildRequest(makeRequest(REQUEST_READ_PARA, 16, 2));
        // The first block is accepted and the second refused, so the refusal meets a write that is
        // half done with one block still queued.
        master.deliver(hex("9000"));
        QTRY_COMPARE_WITH_TIMEOUT(master.sent.size(), 2, 2000);
        master.deliver(hex("6581"));
        QCOMPARE(nacks.count(), 1);
        // Only the blocks of the refused write are removed; the read of another request keeps its
        // place and is sent next.
        QCOMPARE(master.queuedTelegrams(), QList<QByteArray>{hex("2004")});
        QTRY_COMPARE_WITH_TIMEOUT(master.sent.size(), 3, 2000);
        QCOMPARE(master.sent.last(), hex("2004"));
        QCOMPARE(acks.count(), 0);
    }

    void deniedAnswer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("box");
        QTest::newRow("parameters") << int(REQUEST_READ_PARA) << true;
        // Cyclic reads repeat, so a box for each failure would bury the user. Their refusals go to
        // the log alone.
        QTest::newRow("cyclic read, log only") << int(REQUEST_READ_PAB) << false;
        QTest::newRow("write") << int(REQUEST_WRITE_PARA) << true;
    }
    void deniedAnswer()
    {
        QFETCH(int, type);
        QFETCH(bool, box);
        ProbeMaster master;
        QSignalSpy nacks(&master, &CProtocolMaster::nack);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        // Both the read and the write fields are filled, so one call serves every type in the
        // table. Each way it is a single telegram or block: 2 bytes written at 20 take one block
        // with their CRC.
        QVERIFY(sendAndWait(master, makeRequest(type, 20, 4, 20, hex("1234"))));
        master.deliver(hex("6a82"));
        // A refused read gives a nack as well as a refused write, unlike a time-out, after which a
        // read gives none.
        QCOMPARE(nacks.count(), 1);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_IDLE);
        const QString text = QStringLiteral("%1: Function denied! Error code 0x6a82")
                                 .arg(CProtocolMaster::requestTypeText(ENUM_REQUEST_TYPE(type)));
        // Contained, not equal, since the log may hold other lines besides this one.
        QVERIFY(texts(logs, 0).contains(text));
        QCOMPARE(warnings.count(), box ? 1 : 0);
        if (box) {
            QCOMPARE(warnings.at(0).at(0).toString(), QStringLiteral("Device communication"));
            QCOMPARE(warnings.at(0).at(1).toString(), text);
        }
    }

    // Incomplete answers are left to the time-out; answers of the wrong size are reported.
    void unusableAnswer_data()
    {
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<QString>("warning");
        QTest::newRow("three bytes") << makeRequest(REQUEST_READ_PARA, 20, 4) << hex("900012") << true
                                     << QString();
        // The last CRC byte is 2e instead of 2f. The answer counts as incomplete, so the master
        // goes on waiting and reports nothing yet.
        QTest::newRow("CRC mismatch") << makeRequest(REQUEST_READ_PARA, 20, 4) << hex("9000 34127856 0c2e ffff")
                                      << true << QString();
        // The CRC matches, but 2 data bytes arrive where 4 were asked for. Waiting longer cannot
        // improve a complete answer, so the request ends with a warning.
        QTest::newRow("too short for the request") << makeRequest(REQUEST_READ_PARA, 20, 4)
                                                   << hex("9000 3412 977d") << false
                                                   << "Read Para: No valid answer from device!";
        QTest::newRow("status word only to a read") << makeRequest(REQUEST_READ_GENERIC, 20, 4) << hex("9000")
                                                    << false << "Read Generic: No valid answer from device!";
        QTest::newRow("short scan data") << makeRequest(REQUEST_SCAN, 128, 6) << hex("9000 3412 977d") << false
                                         << "Scan: No valid answer from device!";
    }
    void unusableAnswer()
    {
        QFETCH(CRequest, request);
        QFETCH(QByteArray, answer);
        QFETCH(bool, waiting);
        QFETCH(QString, warning);
        ProbeMaster master;
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        QVERIFY(sendAndWait(master, request));
        master.deliver(answer);
        // Waiting means the request is still open and its time-out decides; idle means it has been
        // given up and the next may leave.
        QCOMPARE(master.currentState(), waiting ? CProtocolMaster::STATE_WAITING : CProtocolMaster::STATE_IDLE);
        QCOMPARE(data.count(), 0);
        QCOMPARE(texts(warnings, 1), warning.isEmpty() ? QStringList() : QStringList{warning});
    }

    // The backend's scan: the order number from the record, the version from the blocks.
    void scan()
    {
        ProbeMaster master;
        // The unrelated record comes first, so the right one has to be found by its type and not
        // by its position.
        NdefRecordList records{{QStringLiteral("morvane.org:other"), hex("0102")}, {DevInfoType, DevInfoPayload}};
        // Stands in for the interface: the poll is answered from inside the signal, before the
        // emitting call goes on.
        connect(&master, &CNfcMaster::readNdefMessages, [&] { master.ndefRecordsRead(records); });
        QSignalSpy scans(&master, &CProtocolMaster::scanResponse);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        // A scan has two halves. The one at 1024 asks for the record with its 16 data bytes, the
        // other reads the version at 128 from the blocks. The result is signalled once both are
        // in.
        const QList<CRequest> scan{makeRequest(REQUEST_SCAN, CNfcMaster::maxAddress(), 16),
                                   makeRequest(REQUEST_SCAN, 128, 6)};

        master.targetConnected(true);
        master.buildRequests(scan);
        // The record half leaves no telegram; the single one sent belongs to the version.
        QTRY_COMPARE_WITH_TIMEOUT(master.sent, QList<QByteArray>{hex("232001")}, 2000);
        master.deliver(VersionAnswer);
        QCOMPARE(scans.count(), 1);
        // The number comes from the record. The version comes from the block answer: 69 00 is 105,
        // shown as 1.05, and not the 41.62 that the record's bytes would give.
        QCOMPARE(scans.at(0).at(0).toStringList(), (QStringList{"987202", "1.05"}));

        // The same device again is no news, until a reset.
        master.buildRequests(scan);
        QTRY_COMPARE_WITH_TIMEOUT(master.sent.size(), 2, 2000);
        master.deliver(VersionAnswer);
        // The tag was read again, as the second telegram shows, but an unchanged result is not
        // signalled. reset() forgets the last device, so the same values count as new.
        QCOMPARE(scans.count(), 1);
        master.reset();
        master.buildRequests(scan);
        QTRY_COMPARE_WITH_TIMEOUT(master.sent.size(), 3, 2000);
        master.deliver(VersionAnswer);
        QCOMPARE(scans.count(), 2);
        QCOMPARE(warnings.count(), 0);
    }

    void scanWithoutDeviceRecord_data()
    {
        const QString wrong = QStringLiteral("Scan: Scan for NFC device went wrong!");
        QTest::addColumn<NdefRecordList>("records");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("no record") << NdefRecordList() << QStringList{wrong};
        QTest::newRow("other record") << NdefRecordList{{QStringLiteral("morvane.org:other"), DevInfoPayload}}
                                      << QStringList{wrong};
        // The last CRC byte is f9 instead of f8, so the record is passed over as if it were not
        // there.
        QTest::newRow("CRC mismatch") << NdefRecordList{{DevInfoType, hex("0000000042100f00000000000000000022f9")}}
                                      << QStringList{wrong};
        // The type and the CRC are right, but there are 2 data bytes instead of 16. The wrong
        // length is reported first, then the scan as a whole, hence two boxes.
        QTest::newRow("short record") << NdefRecordList{{DevInfoType, hex("3412977d")}}
                                      << QStringList{"Scan: No valid answer from device!", wrong};
    }
    void scanWithoutDeviceRecord()
    {
        QFETCH(NdefRecordList, records);
        QFETCH(QStringList, boxes);
        ProbeMaster master;
        connect(&master, &CNfcMaster::readNdefMessages, [&] { master.ndefRecordsRead(records); });
        QSignalSpy scans(&master, &CProtocolMaster::scanResponse);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        // The record half is handled at once, even before a tag is reported; the version half then
        // goes out as a telegram.
        master.buildRequest(makeRequest(REQUEST_SCAN, CNfcMaster::maxAddress(), 16));
        QVERIFY(sendAndWait(master, makeRequest(REQUEST_SCAN, 128, 6)));
        master.deliver(VersionAnswer);
        // The version arrives in good order, yet without an order number there is no result to
        // signal.
        QCOMPARE(scans.count(), 0);
        QCOMPARE(texts(warnings, 1), boxes);
    }

    void deviceInfoFromRecord()
    {
        ProbeMaster master;
        NdefRecordList records{{DevInfoType, DevInfoPayload}};
        connect(&master, &CNfcMaster::readNdefMessages, [&] { master.ndefRecordsRead(records); });
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        master.buildRequest(makeRequest(REQUEST_READ_DEVICE_INFO, 1024, 16));
        // The data is there as soon as buildRequest returns: no tag was reported and the event
        // loop did not run.
        QCOMPARE(data.count(), 1);
        // 0400 is the address 1024, then come the record's 16 bytes as registers with high byte
        // first: 4210 0f00 becomes 1042 000f. The CRC is not passed on.
        QCOMPARE(data.at(0).at(0).toByteArray(), hex("0400 0000 0000 1042 000f 0000 0000 0000 0000"));
        // A length that does not match is no answer.
        master.buildRequest(makeRequest(REQUEST_READ_DEVICE_INFO, 1024, 14));
        // The record holds 16 data bytes and 14 were asked for. Nothing is cut to size; the count
        // stays and a warning follows.
        QCOMPARE(data.count(), 1);
        QCOMPARE(texts(warnings, 1), QStringList{"Read DeviceInfo: No valid answer from device!"});
        QVERIFY(master.queuedTelegrams().isEmpty());
    }

    // The record poll answers in between; the block read that waits keeps its request.
    void recordPollKeepsWaitingRequest()
    {
        ProbeMaster master;
        NdefRecordList records{{DevInfoType, DevInfoPayload}};
        connect(&master, &CNfcMaster::readNdefMessages, [&] { master.ndefRecordsRead(records); });
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy scans(&master, &CProtocolMaster::scanResponse);
        QVERIFY(sendAndWait(master, makeRequest(REQUEST_READ_PARA, 20, 4)));
        master.buildRequest(makeRequest(REQUEST_SCAN, 1024, 16));
        // The poll is answered while the block read is in flight. If it replaced the current
        // request, the read's answer below would be taken for scan data.
        QCOMPARE(master.current().type, REQUEST_READ_PARA);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_WAITING);
        master.deliver(hex("9000 34127856 0c2f ffff"));
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.at(0).at(0).toByteArray(), hex("0014 1234 5678"));

        // Records nobody polled for are no answer to anything.
        QVERIFY(sendAndWait(master, makeRequest(REQUEST_READ_DEVICE_INFO, 40, 16)));
        // This request is of a type that records can answer, but address 40 sent it to the blocks.
        // The master must tell by its own poll, not by the type of the request that waits.
        master.ndefRecordsRead(records);
        QCOMPARE(data.count(), 1);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_WAITING);
        QCOMPARE(scans.count(), 0);
    }

    // Uses the master's own time-outs: 3000 ms per send, 1000 ms for cyclic reads.
    void timeouts_data()
    {
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<int>("sends");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<int>("nacks");
        // Three sends of 3000 ms each give 9000 ms, and only then comes the box. A read may be
        // repeated without harm to the tag.
        QTest::newRow("read, three sends") << makeRequest(REQUEST_READ_PARA, 20, 4) << 3 << 9000
                                           << "Read Para: No answer from device!" << true << 0;
        // The next cycle asks again anyway, so there is one send with the short time-out, a log
        // line and no box.
        QTest::newRow("cyclic read, once") << makeRequest(REQUEST_READ_PAB, 20, 4) << 1 << 1000 << QString()
                                           << true << 0;
        // The blocks behind the unanswered one are not sent; the caller is told once.
        QTest::newRow("write of three blocks, refused") << makeRequest(REQUEST_WRITE_PARA, 0, 0, 100,
                                                                       hex("1234567800010002"))
                                                        << 1 << 3000 << QString() << true << 1;
    }
    void timeouts()
    {
        QFETCH(CRequest, request);
        QFETCH(int, sends);
        QFETCH(int, waitMs);
        QFETCH(QString, warning);
        QFETCH(bool, logged);
        QFETCH(int, nacks);
        ProbeMaster master;
        QSignalSpy nackSpy(&master, &CProtocolMaster::nack);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        QElapsedTimer clock;
        // Started before the request leaves, so the time measured can only be longer than the
        // time-outs themselves, and the lower limit below holds.
        clock.start();
        QVERIFY(sendAndWait(master, request));
        // Between the sends of a read the master is idle for a tick; only the last wait counts.
        QTRY_VERIFY_WITH_TIMEOUT(master.sent.size() == sends && master.currentState() == CProtocolMaster::STATE_IDLE
                                     && master.queuedTelegrams().isEmpty(),
                                 waitMs + 2000);
        // Coarse timers may fire up to 5 % early.
        QVERIFY(clock.elapsed() >= waitMs * 95 / 100 - 50);
        // Nothing further leaves, and no box follows when none is due.
        QVERIFY(!QTest::qWaitFor([&] { return master.sent.size() > sends; }, 500));
        QCOMPARE(master.sent.size(), sends);
        QCOMPARE(warnings.count(), warning.isEmpty() ? 0 : 1);
        const QString text = QStringLiteral("%1: No answer from device!")
                                 .arg(CProtocolMaster::requestTypeText(request.type));
        QCOMPARE(texts(logs, 0).count(text), logged ? 1 : 0);
        // Only a write is refused by a time-out, once for all its blocks. An unanswered read ends
        // without a nack.
        QCOMPARE(nackSpy.count(), nacks);
    }
};

// The main function comes with a core application and no GUI, which is enough for the timers and
// the event loop the master needs.
QTEST_GUILESS_MAIN(TestCNfcMaster)
#include "tst_cnfcmaster.moc"
