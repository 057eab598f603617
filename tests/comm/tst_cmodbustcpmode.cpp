/*
 * Checks CModbusTCPMode, which puts a 6-byte header with transaction identifier, protocol
 * identifier and length in front of the unit and function code and uses no CRC. Single frames are
 * tested and taken apart, telegrams are built, and answers are matched to telegrams by transaction
 * identifier. The mode object carries state between calls: the transaction counter, and the
 * received bytes that appendReceived() collects and takeFrame() cuts into frames. Tests that
 * depend on this state therefore use one object for the whole sequence of calls. tcp() builds a
 * frame with a fitting header, and bytes() is used where the header itself is wrong or of
 * interest.
 */
#include "cmodbustcpmode.h"
#include "modbusframes.h"

#include <QtTest>

using ModbusFrames::bodyOf;
using ModbusFrames::bytes;
using ModbusFrames::tcp;

class TestModbusTcpMode : public QObject
{
    Q_OBJECT

private slots:
    void frameCheck_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("valid");
        QTest::newRow("read answer") << tcp(1, "01 03 02 abcd") << true;
        QTest::newRow("exception answer, the shortest frame") << tcp(9, "01 83 02") << true;
        // resolveResponse() does not look at the protocol identifier: 0005 passes because the
        // length 3 fits the bytes 01 83 02. takeFrame() is stricter and rejects a value other than
        // 0, as the stream rows show.
        QTest::newRow("other protocol identifier") << bytes("0001 0005 0003 01 83 02") << true;
        QTest::newRow("length field one short") << bytes("0001 0000 0002 01 83 02") << false;
        QTest::newRow("length field one long") << bytes("0001 0000 0004 01 83 02") << false;
        // The length fits, but 6 header bytes, unit, function code and one data byte make 9 the
        // minimum.
        QTest::newRow("8 bytes with matching length") << tcp(1, "01 03") << false;
        QTest::newRow("7 bytes with matching length") << tcp(1, "01") << false;
        QTest::newRow("header only") << bytes("0001 0000 0000") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void frameCheck()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, valid);
        const ModbusFrames::ExactBuffer buffer(frame);
        QCOMPARE(CModbusTCPMode().resolveResponse(buffer.data(), buffer.size()), valid);
    }

    void fieldsOfAFrame()
    {
        CModbusTCPMode mode;
        const QByteArray frame = tcp(5, "07 03 04 11223344");
        QCOMPARE(mode.identifier(frame.constData()), uchar(7));
        QCOMPARE(mode.functionCode(frame.constData()), uchar(3));
        // The user data starts behind 6 header bytes, unit and function code, at the byte count
        // 04.
        QCOMPARE(mode.userData(frame.constData()), frame.constData() + 8);
        // 13 frame bytes less header, unit, function code and byte count leave 4. The exception
        // answer has 9 bytes and no byte count, so 9 - 8 = 1.
        QCOMPARE(mode.userByteCount(frame.size()), 4);
        QCOMPARE(mode.exceptionByteCount(tcp(5, "07 83 02").size()), 1);
    }

    void transactionIdCountsUpAndWraps()
    {
        CModbusTCPMode mode;
        const auto body = bodyOf(bytes("0400 000a"));
        // No identifier was set, so the unit 01 is the one a new mode starts with. The length 6
        // counts unit, function code and 4 body bytes.
        QCOMPARE(mode.buildTelegram(3, 4, body), bytes("0001 0000 0006 01 03 0400 000a"));
        QCOMPARE(mode.buildTelegram(3, 4, body), bytes("0002 0000 0006 01 03 0400 000a"));
        // The counter is raised before it is used, so 0xFFFE gives ffff first. It then wraps to
        // 0000, which is sent like any other value.
        mode.transactionId = 0xFFFE;
        QCOMPARE(mode.buildTelegram(3, 4, body).left(2), bytes("ffff"));
        QCOMPARE(mode.buildTelegram(3, 4, body).left(2), bytes("0000"));
        QCOMPARE(mode.buildTelegram(3, 4, body).left(2), bytes("0001"));
    }

    void bodySizes()
    {
        CModbusTCPMode mode;
        mode.setIdentifier(0x22);
        const QByteArray largest(520, '\x33');
        // Without a CRC the body may have 520 bytes, two more than in an RTU telegram.
        QCOMPARE(mode.buildTelegram(0x59, 520, bodyOf(largest)),
                 tcp(1, QByteArray("22 59" + largest.toHex()).constData()));
        QCOMPARE(mode.buildTelegram(0x11, 0, bodyOf(QByteArray())), tcp(2, "22 11"));
        // Too large a body gives nothing and uses no transaction identifier.
        QVERIFY(mode.buildTelegram(0x59, 521, bodyOf(largest)).isEmpty());
        QCOMPARE(mode.transactionId, quint16(2));
    }

    void answerMatchesItsTelegram()
    {
        CModbusTCPMode mode;
        const QByteArray telegram = mode.buildTelegram(3, 4, bodyOf(bytes("0400 000a")));
        QVERIFY(mode.matchesTelegram(tcp(1, "01 03 02 abcd").constData(), telegram));
        // 0x0100 has the same two bytes as 1 in swapped order, so the match has to respect the
        // byte order. In the next check an empty telegram matches no answer.
        QVERIFY(!mode.matchesTelegram(tcp(0x0100, "01 03 02 abcd").constData(), telegram));
        QVERIFY(!mode.matchesTelegram(tcp(1, "01 03 02 abcd").constData(), QByteArray()));
    }

    // Frames cut from the received stream, delivered as given, by the length field of their
    // header; "garbage" stands where the mode threw the bytes away. What is left incomplete
    // is forgotten on clearReceived().
    void streamAssembly_data()
    {
        QTest::addColumn<QList<QByteArray>>("deliveries");
        QTest::addColumn<QStringList>("result");
        const QByteArray a = tcp(1, "01 03 02 abcd");
        const QByteArray b = tcp(2, "01 06 00 10 00 01");
        QTest::newRow("one frame") << QList<QByteArray>{a} << QStringList{a.toHex()};
        QTest::newRow("header, then PDU") << QList<QByteArray>{a.left(7), a.mid(7)} << QStringList{a.toHex()};
        // Five bytes end between the two length bytes, so the length must not be evaluated yet.
        QTest::newRow("split in the length field")
            << QList<QByteArray>{a.left(5), a.mid(5)} << QStringList{a.toHex()};
        QTest::newRow("two frames at once") << QList<QByteArray>{a + b} << QStringList{a.toHex(), b.toHex()};
        QTest::newRow("a frame and the start of the next")
            << QList<QByteArray>{a + b.left(3)} << QStringList{a.toHex()};
        QTest::newRow("protocol not 0") << QList<QByteArray>{bytes("0001 0002 0005 01 03 02 abcd")}
                                        << QStringList{"garbage"};
        // The accepted range ends at 254: 0 and 255 are both thrown away. No further result
        // follows "garbage", so the trailing 01 is dropped with the header.
        QTest::newRow("length 0") << QList<QByteArray>{bytes("0001 0000 0000 01")} << QStringList{"garbage"};
        QTest::newRow("length 255") << QList<QByteArray>{bytes("0001 0000 00ff 01")} << QStringList{"garbage"};
        // 6 header bytes and 254 more make a frame of 260 bytes. Only 8 are there, so nothing is
        // reported.
        QTest::newRow("length 254 waits for its bytes")
            << QList<QByteArray>{bytes("0001 0000 00fe 01 03")} << QStringList{};
        // The protocol identifier 0100 is already wrong after 4 bytes, so the garbage is reported
        // before a length field has arrived.
        QTest::newRow("a frame, then garbage")
            << QList<QByteArray>{a + bytes("0009 0100")} << QStringList{a.toHex(), "garbage"};
    }
    void streamAssembly()
    {
        QFETCH(QList<QByteArray>, deliveries);
        QFETCH(QStringList, result);
        CModbusTCPMode mode;
        QStringList taken;
        for (const QByteArray &delivery : deliveries) {
            const ModbusFrames::ExactBuffer buffer(delivery);
            mode.appendReceived(buffer.data(), buffer.size());
            QByteArray frame;
            // One delivery can hold several frames, so frames are taken until the mode reports an
            // incomplete one. This ends only because frames and garbage are both removed from the
            // collected bytes.
            for (;;) {
                const CModbusMode::ENUM_ASSEMBLY state = mode.takeFrame(&frame);
                if (state == CModbusMode::FRAME_INCOMPLETE)
                    break;
                taken << (state == CModbusMode::FRAME_GARBAGE ? QStringLiteral("garbage") : QString(frame.toHex()));
            }
        }
        QCOMPARE(taken, result);

        // Some rows leave a partial frame behind. After "length 254 waits for its bytes" the 8 old
        // bytes would swallow the next frame as their missing data, and takeFrame() would not
        // report it as ready.
        mode.clearReceived();
        const QByteArray next = tcp(3, "01 03 02 1234");
        const ModbusFrames::ExactBuffer buffer(next);
        mode.appendReceived(buffer.data(), buffer.size());
        QByteArray frame;
        QCOMPARE(mode.takeFrame(&frame), CModbusMode::FRAME_READY);
        QCOMPARE(frame, next);
    }
};

QTEST_GUILESS_MAIN(TestModbusTcpMode)
#include "tst_cmodbustcpmode.moc"
