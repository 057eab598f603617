#include "cmodbusmaster.h"
#include "modbusframes.h"
#include "simdevice.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

// The master with the real transports against the simulated device serving the realistic
// description, on a pty pair and on TCP, with the system's own time constants.
namespace {

// An answer from a device that answers at once arrives within a few ticks.
constexpr int AnswerWaitMs = 5000;
// Three sends of a read, each followed by its 3000 ms time-out, and the ticks between.
constexpr int GiveUpWaitMs = 15000;

constexpr int WriteMultiple = 16;

CRequest writeRequest(int address, const QByteArray &data)
{
    CRequest request;
    request.type = REQUEST_WRITE_PARA;
    request.functionCode = WriteMultiple;
    request.writeAddress = quint16(address);
    request.writeLength = quint16(data.size());
    request.data = data;
    return request;
}

quint16 registerAt(const QByteArray &payload, int index)
{
    return qFromBigEndian<quint16>(payload.constData() + 2 + 2 * index);
}

void addTransports(const char *name)
{
    QTest::newRow(QByteArray("pty, ").append(name).constData()) << true;
    QTest::newRow(QByteArray("tcp, ").append(name).constData()) << false;
}

} // namespace

class TestCModbusMasterDevice : public QObject
{
    Q_OBJECT

private slots:
    // The answer carries the start address and the registers the description encodes;
    // expected holds pairs of register index and value.
    void readBlock_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("length");
        QTest::addColumn<QVector<int>>("expected");
        // Order number 46200101 (0x02c0f525) low word first, software version 2.14,
        // parameter version 1.05.
        const QVector<int> deviceInfo{2, 0xf525, 3, 0x02c0, 6, 214, 9, 105};
        // Range start -500 and end 4000 as 32 bits low word first, filter time 0.6 as a
        // float low word first, the two 8-bit values sharing the last register.
        const QVector<int> input{2, 1, 4, 0xfe0c, 5, 0xffff, 6, 4000, 7, 0, 8, 0x999a, 9, 0x3f19, 10, 0x0004};
        for (bool serial : {true, false}) {
            const QByteArray transport = serial ? "pty" : "tcp";
            QTest::newRow(QByteArray(transport + ", device info 1024").constData())
                << serial << int(REQUEST_READ_DEVICE_INFO) << 1024 << 20 << deviceInfo;
            QTest::newRow(QByteArray(transport + ", limits 4096").constData())
                << serial << int(REQUEST_READ_PARA) << 4096 << 16 << QVector<int>{0, 1200, 1, 20, 3, 1, 4, 1100};
            QTest::newRow(QByteArray(transport + ", input 4112").constData()) << serial << int(REQUEST_READ_PARA) << 4112 << 22 << input;
        }
    }
    void readBlock()
    {
        QFETCH(bool, serial);
        QFETCH(int, type);
        QFETCH(int, address);
        QFETCH(int, length);
        QFETCH(QVector<int>, expected);
        QTemporaryDir dir;
        MasterRig rig(serial, dir.path());
        QVERIFY2(rig.start(KELVARA_DESCRIPTION), qPrintable(rig.errorString()));
        QSignalSpy data(rig.master.get(), &CProtocolMaster::dataResponse);
        QSignalSpy warnings(rig.master.get(), &CMessageSender::warningMessage);

        rig.master->buildRequest(ModbusFrames::holdingRead(ENUM_REQUEST_TYPE(type), address, length));
        QVERIFY(data.wait(AnswerWaitMs));
        const QByteArray payload = data.at(0).at(0).toByteArray();
        QCOMPARE(payload.size(), 2 + length);
        QCOMPARE(int(qFromBigEndian<quint16>(payload.constData())), address);
        for (int i = 0; i + 1 < expected.size(); i += 2)
            QCOMPARE(int(registerAt(payload, expected.at(i))), expected.at(i + 1));
        QCOMPARE(warnings.count(), 0);
        QCOMPARE(rig.receivedSent(), 1);
    }

    void writeThenReadBack_data()
    {
        QTest::addColumn<bool>("serial");
        addTransports("limits 4096");
    }
    void writeThenReadBack()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        MasterRig rig(serial, dir.path());
        QVERIFY2(rig.start(KELVARA_DESCRIPTION), qPrintable(rig.errorString()));
        QSignalSpy acks(rig.master.get(), &CProtocolMaster::ack);
        QSignalSpy data(rig.master.get(), &CProtocolMaster::dataResponse);
        // Limit 125.0 and hysteresis 1.5 instead of 120.0 and 2.0; the rest as before.
        const QByteArray written = QByteArray::fromHex("04e2000f00000001044c001400000000");

        rig.master->buildRequest(ModbusFrames::holdingRead(REQUEST_READ_PARA, 4096, 16));
        QVERIFY(data.wait(AnswerWaitMs));
        QVERIFY(data.at(0).at(0).toByteArray().mid(2) != written);
        rig.master->buildRequest(writeRequest(4096, written));
        QVERIFY(acks.wait(AnswerWaitMs));
        rig.master->buildRequest(ModbusFrames::holdingRead(REQUEST_READ_PARA, 4096, 16));
        QTRY_COMPARE_WITH_TIMEOUT(data.count(), 2, AnswerWaitMs);
        QCOMPARE(data.at(1).at(0).toByteArray(), QByteArray::fromHex("1000") + written);
    }

    // A PIN write leaves the trace with its data and what follows masked, over both
    // transports; the PIN's bytes never appear in a log line.
    void sensitiveWriteIsMasked_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("tail");
        QTest::newRow("pty") << true << "0x01 0x10 0x08 0x00 0x00 0x01 0x02 0x** 0x** 0x** 0x** ";
        QTest::newRow("tcp") << false << "0x01 0x10 0x08 0x00 0x00 0x01 0x02 0x** 0x** ";
    }
    void sensitiveWriteIsMasked()
    {
        QFETCH(bool, serial);
        QFETCH(QString, tail);
        QTemporaryDir dir;
        MasterRig rig(serial, dir.path());
        QVERIFY2(rig.start(KELVARA_DESCRIPTION), qPrintable(rig.errorString()));
        QSignalSpy logs(rig.master.get(), &CMessageSender::logMessage);
        CRequest pin = writeRequest(0x0800, QByteArray::fromHex("04d2"));
        pin.type = REQUEST_WRITE_GENERIC;
        pin.sensitive = true;
        rig.master->buildRequest(pin);
        QTRY_VERIFY_WITH_TIMEOUT(rig.receivedSent() == 1, AnswerWaitMs);
        QStringList tx;
        for (const QList<QVariant> &line : qAsConst(logs)) {
            const QString text = line.at(0).toString();
            QVERIFY2(!text.contains("0x04 0xd2"), qPrintable(text));
            if (text.startsWith("Tx: "))
                tx.append(text);
        }
        QCOMPARE(tx.size(), 1);
        QVERIFY2(tx.at(0).endsWith(tail), qPrintable(tx.at(0)));
        QVERIFY(tx.at(0).startsWith(serial ? "Tx: 0x01 0x10" : "Tx: "));
        // The device got the PIN itself.
        QVERIFY(rig.sent.at(0).contains(QByteArray::fromHex("04d2")));
    }

    // A garbled answer asks for a transport reset and counts as no answer: the read goes out
    // three times and is then given up with a warning.
    void badCrcIsSentThreeTimes()
    {
        QTemporaryDir dir;
        MasterRig rig(true, dir.path());
        QVERIFY2(rig.start(KELVARA_DESCRIPTION, {"--bad-crc"}), qPrintable(rig.errorString()));
        QSignalSpy resets(rig.master.get(), &CModbusMaster::resetInterfaceInitiated);
        QSignalSpy warnings(rig.master.get(), &CMessageSender::warningMessage);
        QSignalSpy data(rig.master.get(), &CProtocolMaster::dataResponse);

        rig.master->buildRequest(ModbusFrames::holdingRead(REQUEST_READ_PARA, 4096, 16));
        QVERIFY(resets.wait(AnswerWaitMs));
        QVERIFY(warnings.wait(GiveUpWaitMs));
        QCOMPARE(warnings.count(), 1);
        QCOMPARE(warnings.at(0).at(0).toString(), QStringLiteral("Device communication"));
        QCOMPARE(warnings.at(0).at(1).toString(),
                 QStringLiteral("Read Para: No answer from device (device address: 1)! "
                                "Function code 3, Register 0x1000"));
        QCOMPARE(rig.sent.size(), 3);
        QCOMPARE(rig.sent.at(1), rig.sent.at(0));
        QCOMPARE(rig.sent.at(2), rig.sent.at(0));
        QCOMPARE(rig.receivedSent(), 3);
        QCOMPARE(resets.count(), 3);
        QCOMPARE(data.count(), 0);
    }

    // An answer for another unit is not taken for the device's: the read runs out of sends.
    void foreignUnitIsIgnored_data()
    {
        QTest::addColumn<bool>("serial");
        addTransports("device info 1024");
    }
    void foreignUnitIsIgnored()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        MasterRig rig(serial, dir.path());
        QVERIFY2(rig.start(KELVARA_DESCRIPTION, {"--foreign-unit"}), qPrintable(rig.errorString()));
        QSignalSpy warnings(rig.master.get(), &CMessageSender::warningMessage);
        QSignalSpy data(rig.master.get(), &CProtocolMaster::dataResponse);

        rig.master->buildRequest(ModbusFrames::holdingRead(REQUEST_READ_DEVICE_INFO, 1024, 20));
        QVERIFY(warnings.wait(GiveUpWaitMs));
        QCOMPARE(warnings.at(0).at(1).toString(),
                 QStringLiteral("Read DeviceInfo: No answer from device (device address: 1)! "
                                "Function code 3, Register 0x0400"));
        QCOMPARE(data.count(), 0);
        QCOMPARE(rig.sent.size(), 3);
        QCOMPARE(rig.receivedSent(), 3);
    }
};

QTEST_GUILESS_MAIN(TestCModbusMasterDevice)
#include "tst_cmodbusmaster_device.moc"
