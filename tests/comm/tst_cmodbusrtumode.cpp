/*
 * Checks CModbusRTUMode in both directions: received frames are tested and split into fields, and
 * telegrams are built and compared with the expected bytes. QtTest calls the private slots itself,
 * and a slot with a _data partner runs once per row of that table. rtu() returns the given bytes
 * with their CRC behind them, while bytes() returns them as written, so frames with a wrong CRC
 * are spelled out with bytes(). The last slot works on the frame image directly, below the level
 * of whole telegrams.
 */
#include "cmodbusrtumode.h"
#include "modbusframes.h"

#include <QtTest>

#include <cstring>

using ModbusFrames::bodyOf;
using ModbusFrames::bytes;
using ModbusFrames::rtu;

class TestModbusRtuMode : public QObject
{
    Q_OBJECT

private slots:
    void frameCheck_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("valid");
        QTest::newRow("read answer") << rtu("01 03 02 abcd") << true;
        QTest::newRow("exception answer, the shortest frame") << rtu("01 83 02") << true;
        // The CRC of 01 83 02 is sent as c0 f1. The next row keeps that CRC and changes the last
        // data byte from 02 to 03.
        QTest::newRow("crc bytes swapped") << bytes("01 83 02 f1 c0") << false;
        QTest::newRow("one bit flipped") << bytes("01 83 03 c0 f1") << false;
        // A matching CRC is not enough: address, function code, one data byte and two CRC bytes
        // make 5 bytes the minimum.
        QTest::newRow("4 bytes with matching crc") << rtu("01 03") << false;
        QTest::newRow("3 bytes with matching crc") << rtu("01") << false;
        QTest::newRow("2 bytes") << bytes("ffff") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void frameCheck()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, valid);
        const ModbusFrames::ExactBuffer buffer(frame);
        QCOMPARE(CModbusRTUMode().resolveResponse(buffer.data(), buffer.size()), valid);
    }

    void fieldsOfAFrame()
    {
        CModbusRTUMode mode;
        const QByteArray frame = rtu("07 03 04 11223344");
        QCOMPARE(mode.identifier(frame.constData()), uchar(7));
        QCOMPARE(mode.functionCode(frame.constData()), uchar(3));
        // The user data starts at the byte count 04, not at the first value byte 11.
        QCOMPARE(mode.userData(frame.constData()), frame.constData() + 2);
        // Of 9 frame bytes, address, function code, byte count and CRC take 5, which leaves 4. An
        // exception answer has no byte count, so its 5 bytes leave 1.
        QCOMPARE(mode.userByteCount(frame.size()), 4);
        QCOMPARE(mode.exceptionByteCount(rtu("07 83 02").size()), 1);
    }

    void telegrams_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("functionCode");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("telegram");
        // The CRC c4 fd is written out here, so this row does not depend on rtu() computing it.
        QTest::newRow("read") << 1 << 3 << bytes("0400 000a") << bytes("01 03 04 00 00 0a c4 fd");
        QTest::newRow("unit 247") << 247 << 6 << bytes("0010 0001") << rtu("f7 06 0010 0001");
        QTest::newRow("no body") << 1 << 0x11 << QByteArray() << rtu("01 11");
        const QByteArray largest(518, '\x5a');
        QTest::newRow("largest body") << 1 << 0x59 << largest
                                      << rtu(QByteArray("01 59" + largest.toHex()).constData());
    }
    void telegrams()
    {
        QFETCH(int, address);
        QFETCH(int, functionCode);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, telegram);
        CModbusRTUMode mode;
        mode.setIdentifier(uchar(address));
        QCOMPARE(mode.buildTelegram(uchar(functionCode), uint(body.size()), bodyOf(body)), telegram);
    }

    // The frame image has no room for a CRC behind more than 518 body bytes.
    void bodyTooLargeGivesNoTelegram()
    {
        CModbusRTUMode mode;
        QVERIFY(mode.buildTelegram(0x59, 519, bodyOf(QByteArray(520, 'x'))).isEmpty());
        // In 32 bits this size plus the two leading bytes wraps to 1, so a limit checked on the
        // sum would let it through.
        QVERIFY(mode.buildTelegram(0x59, 0xFFFFFFFFu, bodyOf(QByteArray())).isEmpty());
    }

    void crcOfTheFrameImage()
    {
        CModbusRTUMode::STRUCT_MODBUS_RTU frame{};
        frame.address = 1;
        frame.functionCode = 3;
        const QByteArray body = bytes("0400 000a");
        std::memcpy(frame.body.data, body.constData(), size_t(body.size()));

        // Address, function code and 4 body bytes make 6. The CRC goes behind them, into
        // body.data[4] and [5], and the result 8 is the new length.
        QCOMPARE(CModbusRTUMode::add_crc(frame, 6), 8);
        QCOMPARE(frame.body.data[4], uchar(0xc4));
        QCOMPARE(frame.body.data[5], uchar(0xfd));
        // calc_crc takes the length with the two CRC bytes included, so 8 covers the first 6 bytes
        // and 0 leaves the start value 0xffff.
        QCOMPARE(CModbusRTUMode::calc_crc(frame, 8), quint16(0xc4fd));
        QCOMPARE(CModbusRTUMode::calc_crc(frame, 0), quint16(0xffff));

        // No write behind the image, no read beyond it.
        QCOMPARE(CModbusRTUMode::add_crc(frame, 521), 0);
        QCOMPARE(CModbusRTUMode::add_crc(frame, -1), 0);
        // 520 is the last length that fits: the CRC fills the image up to byte 522.
        QCOMPARE(CModbusRTUMode::add_crc(frame, 520), 522);
        QCOMPARE(CModbusRTUMode::calc_crc(frame, 100000),
                 CModbusRTUMode::calc_crc(frame, int(sizeof(frame)) + 2));
    }
};

// Q_OBJECT sits in a .cpp file, so the moc output has to be included below the class for its
// meta-object code to be built.
QTEST_GUILESS_MAIN(TestModbusRtuMode)
#include "tst_cmodbusrtumode.moc"
