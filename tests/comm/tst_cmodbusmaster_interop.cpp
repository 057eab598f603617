/*
 * Runs each kind of Modbus request end to end and checks the signals the master emits for the
 * answers. initTestCase starts the two peers once. Each test then runs twice, as RTU and as TCP,
 * by way of the shared transports() table. In each run openLink() builds a fresh master and
 * transport, a spy is set on the expected signal, and buildRequest() starts the exchange. The
 * expected bytes are computed from the peer's register rule, so they do not depend on the code
 * under test.
 */
#include "cmodbusmaster.h"
#include "cserialinterface.h"
#include "ctcpinterface.h"
#include "ptypair.h"
#include "pythonserver.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The master and both transports against pymodbus, a Modbus stack written elsewhere: an
// RTU server on a pty pair and a TCP server on 127.0.0.1, each serving units 1 and 7.
namespace {

// Upper limit for one wait, not a delay: QSignalSpy::wait returns as soon as the signal comes.
constexpr int AnswerWaitMs = 5000;
const QString Rtu = QStringLiteral("rtu");

// What the peer holds in a holding register: the unit in the top four bits, the register
// number below.
QByteArray peerRegisters(int unit, int first, int count)
{
    // Example: unit 1, first 0x0100, count 2 gives 0x1100 and 0x1101, as bytes 11 00 11 01.
    // Register numbers must stay below 0x1000, or they would run into the unit bits.
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        const int value = (unit << 12) | (first + i);
        bytes.append(char(value >> 8)).append(char(value & 0xFF));
    }
    return bytes;
}

// Expected payload of dataResponse: the first register's address, high byte first, then the
// register bytes as they came.
QByteArray withAddress(int address, const QByteArray &registers)
{
    return QByteArray(1, char(address >> 8)) + char(address & 0xFF) + registers;
}

// Lengths are in bytes, two for each register. The write length follows from the data, so a plain
// read leaves it at 0.
CRequest makeRequest(int type, int functionCode, int readAddress, int readLength, int writeAddress = 0,
                     const QByteArray &data = QByteArray())
{
    CRequest r;
    r.type = ENUM_REQUEST_TYPE(type);
    r.functionCode = quint8(functionCode);
    r.readAddress = quint16(readAddress);
    r.readLength = quint16(readLength);
    r.writeAddress = quint16(writeAddress);
    r.writeLength = quint16(data.size());
    r.data = data;
    return r;
}

// A master and a transport wired the way the backend wires them; the transport reset the
// master asks for completes at once.
struct Link
{
    // The transport name also picks the protocol: whatever is not Rtu becomes Modbus TCP.
    Link(const QString &transport, const QString &port)
        : master(transport == Rtu ? PROTOCOL_MODBUS_RTU : PROTOCOL_MODBUS_TCP)
    {
        if (transport == Rtu) {
            auto *serial = new CSerialInterface;
            serial->setPortName(port);
            serial->setBaudRate(QSerialPort::Baud19200);
            serial->setFlowControl(QSerialPort::NoFlowControl);
            serial->setParity(QSerialPort::NoParity);
            serial->setDataBits(QSerialPort::Data8);
            serial->setStopBits(QSerialPort::OneStop);
            iface.reset(serial);
        } else {
            auto *tcp = new CTcpInterface;
            tcp->setPortName(port);
            iface.reset(tcp);
        }
        // Made before a test adds its own slots to write, so the telegram reaches the transport
        // first; foreignUnitIsIgnored depends on this order.
        QObject::connect(&master, &CProtocolMaster::write, iface.get(), &CBaseInterface::sendData);
        QObject::connect(iface.get(), &CBaseInterface::dataRead, &master, &CModbusMaster::resolveResponse);
        QObject::connect(&master, &CModbusMaster::resetInterfaceInitiated, &master,
                         &CModbusMaster::resetInterfaceFinished);
    }
    // Closes the port while both members still exist. The transport is declared after the master
    // and so is destroyed before it.
    ~Link() { iface->closePort(); }

    CModbusMaster master;
    std::unique_ptr<CBaseInterface> iface;
};

} // namespace

// The peers live for the whole class and the two rows of a test talk to different ones. Registers
// written by one test lie outside the ranges that other tests read.
class TestModbusMasterInterop : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PtyPair> pty;
    PythonServer rtuPeer;
    PythonServer tcpPeer;
    QString tcpAddress;

    // Works only inside a test with a transport column, since QFETCH reads the current row.
    // Returns null if the port does not open, which the caller must check.
    std::unique_ptr<Link> openLink()
    {
        QFETCH(QString, transport);
        auto link = std::make_unique<Link>(transport, transport == Rtu ? pty->devPath() : tcpAddress);
        if (!link->iface->openPort())
            return nullptr;
        return link;
    }

    static void transports()
    {
        QTest::addColumn<QString>("transport");
        QTest::newRow("rtu over a pty") << Rtu;
        QTest::newRow("tcp on loopback") << QStringLiteral("tcp");
    }

private slots:
    // The pty must be up first, because the RTU peer opens one end of it while openLink() uses the
    // other.
    void initTestCase()
    {
        const QString script = TestEnv::sourcePath(QStringLiteral("tests/comm/modbus_peer.py"));
        pty = std::make_unique<PtyPair>(TestEnv::tempPath(QStringLiteral("pty")));
        QVERIFY2(pty->start(), qPrintable(pty->errorString()));
        QVERIFY2(rtuPeer.start(script, {"--serial", pty->simPath(), "--units", "1,7", "--lifetime", "300"}),
                 qPrintable(rtuPeer.errorString()));
        QVERIFY2(tcpPeer.start(script, {"--tcp", "--units", "1,7", "--lifetime", "300"}),
                 qPrintable(tcpPeer.errorString()));
        bool ok = false;
        // The TCP peer reports its port as its ready text. Text that is not a number leaves ok
        // false and fails here rather than in every TCP row.
        const int port = tcpPeer.readyText().toInt(&ok);
        QVERIFY(ok && port > 0);
        tcpAddress = QStringLiteral("127.0.0.1:%1").arg(port);
    }
    void cleanupTestCase()
    {
        // The RTU peer goes before the pty pair whose end it holds.
        rtuPeer.stop();
        tcpPeer.stop();
        pty.reset();
    }

    void readRegisters_data() { transports(); }
    void readRegisters()
    {
        auto link = openLink();
        QVERIFY(link);
        QSignalSpy data(&link->master, &CProtocolMaster::dataResponse);
        // 16 bytes are the eight registers 0x0100 to 0x0107.
        link->master.buildRequest(makeRequest(REQUEST_READ_PARA, 3, 0x0100, 16));
        QVERIFY(data.wait(AnswerWaitMs));
        QCOMPARE(data.first().at(0).toByteArray(), withAddress(0x0100, peerRegisters(1, 0x0100, 8)));
    }

    void scan_data() { transports(); }
    void scan()
    {
        auto link = openLink();
        QVERIFY(link);
        QSignalSpy scan(&link->master, &CProtocolMaster::scanResponse);
        // 20 bytes are the ten registers from 0x0400. A scan is answered by scanResponse with
        // strings, not by dataResponse.
        link->master.buildRequest(makeRequest(REQUEST_SCAN, 3, 0x0400, 20));
        QVERIFY(scan.wait(AnswerWaitMs));
        QCOMPARE(scan.first().at(0).toStringList(), (QStringList{"12345678", "1.05"}));
    }

    void writeSingleRegister_data() { transports(); }
    void writeSingleRegister()
    {
        auto link = openLink();
        QVERIFY(link);
        QSignalSpy ack(&link->master, &CProtocolMaster::ack);
        QSignalSpy data(&link->master, &CProtocolMaster::dataResponse);
        // The value 0xBEEF, low byte first as requests hold it.
        link->master.buildRequest(
            makeRequest(REQUEST_WRITE_GENERIC_SINGLE, 6, 0, 0, 0x0200, QByteArray::fromHex("efbe")));
        // Reads 0x01FF to 0x0201, so the neighbours on both sides show that only 0x0200 changed.
        // The value comes back as be ef, high byte first.
        link->master.buildRequest(makeRequest(REQUEST_READ_GENERIC, 3, 0x01FF, 6));
        QVERIFY(data.wait(AnswerWaitMs));
        // The write was queued before the read, so its ack must be in by the time the read's data
        // arrives.
        QCOMPARE(ack.count(), 1);
        QCOMPARE(data.first().at(0).toByteArray(),
                 withAddress(0x01FF, peerRegisters(1, 0x01FF, 1) + QByteArray::fromHex("beef") +
                                         peerRegisters(1, 0x0201, 1)));
    }

    void writeMultipleRegisters_data() { transports(); }
    void writeMultipleRegisters()
    {
        auto link = openLink();
        QVERIFY(link);
        QSignalSpy ack(&link->master, &CProtocolMaster::ack);
        QSignalSpy data(&link->master, &CProtocolMaster::dataResponse);
        // Unlike the single write above, these bytes are given in the order in which they are read
        // back.
        link->master.buildRequest(
            makeRequest(REQUEST_WRITE_GENERIC, 16, 0, 0, 0x0300, QByteArray::fromHex("00010203f00d")));
        // Four registers: the three written and 0x0303, which must keep its first value.
        link->master.buildRequest(makeRequest(REQUEST_READ_GENERIC, 3, 0x0300, 8));
        QVERIFY(data.wait(AnswerWaitMs));
        QCOMPARE(ack.count(), 1);
        QCOMPARE(data.first().at(0).toByteArray(),
                 withAddress(0x0300, QByteArray::fromHex("00010203f00d") + peerRegisters(1, 0x0303, 1)));
    }

    // The peer writes before it reads, so the answer shows the values just written.
    void readWriteRegisters_data() { transports(); }
    void readWriteRegisters()
    {
        auto link = openLink();
        QVERIFY(link);
        QSignalSpy data(&link->master, &CProtocolMaster::dataResponse);
        // Reads 0x04FE to 0x0501 and writes only 0x04FF and 0x0500, so one untouched register
        // frames the new values at each end.
        link->master.buildRequest(
            makeRequest(REQUEST_READ_WRITE_SETUP, 0x17, 0x04FE, 8, 0x04FF, QByteArray::fromHex("aaaa5555")));
        QVERIFY(data.wait(AnswerWaitMs));
        QCOMPARE(data.first().at(0).toByteArray(),
                 withAddress(0x04FE, peerRegisters(1, 0x04FE, 1) + QByteArray::fromHex("aaaa5555") +
                                         peerRegisters(1, 0x0501, 1)));
    }

    void deviceIdentification_data() { transports(); }
    void deviceIdentification()
    {
        auto link = openLink();
        QVERIFY(link);
        QSignalSpy did(&link->master, &CProtocolMaster::didResponse);
        // The identification request uses no register address or length, so both stay 0.
        link->master.buildRequest(makeRequest(REQUEST_READ_DEVICE_ID, 0x2B, 0, 0));
        QVERIFY(did.wait(AnswerWaitMs));
        QCOMPARE(did.first().at(0).toStringList(), (QStringList{"PeerVendor", "PEER-0001", "1.05"}));
    }

    void exceptionAnswer_data() { transports(); }
    void exceptionAnswer()
    {
        auto link = openLink();
        QVERIFY(link);
        QSignalSpy nack(&link->master, &CProtocolMaster::nack);
        QSignalSpy warnings(&link->master, &CMessageSender::warningMessage);
        // The peer refuses register 0x2000 with an exception, which must end in nack and exactly
        // one warning.
        link->master.buildRequest(makeRequest(REQUEST_READ_PARA, 3, 0x2000, 2));
        QVERIFY(nack.wait(AnswerWaitMs));
        QCOMPARE(warnings.count(), 1);
        // Argument 0 of warningMessage is the title, argument 1 the text.
        QCOMPARE(warnings.first().at(1).toString(),
                 QStringLiteral("Read Para: Function denied! Function code 3, Register 0x2000, "
                                "Exception code 2 (Illegal Data Address)"));
    }

    // The master turns to unit 7 while unit 1 answers its telegram: that answer is foreign
    // and dropped; the read is sent again, to unit 7, after its time-out.
    void foreignUnitIsIgnored_data() { transports(); }
    void foreignUnitIsIgnored()
    {
        auto link = openLink();
        QVERIFY(link);
        QSignalSpy data(&link->master, &CProtocolMaster::dataResponse);
        QSignalSpy resets(&link->master, &CModbusMaster::resetInterfaceInitiated);
        bool switched = false;
        // Runs after the transport has been given the telegram, so the first send still goes to
        // unit 1 and only the repeat carries unit 7. The flag limits the switch to the first send.
        QObject::connect(&link->master, &CProtocolMaster::write, &link->master, [&] {
            if (!switched)
                link->master.setDeviceAddress(7);
            switched = true;
        });
        link->master.buildRequest(makeRequest(REQUEST_READ_PARA, 3, 0x0100, 4));

        // The foreign answer makes the master ask for one reset, and no data may have been
        // delivered by then.
        QVERIFY(resets.wait(AnswerWaitMs));
        QCOMPARE(data.count(), 0);
        // The repeat leaves only after the read's 3000 ms time-out, so that comes on top of the
        // usual wait.
        QVERIFY(data.wait(3000 + AnswerWaitMs));
        QCOMPARE(data.count(), 1);
        // Unit 7 shows in the top bits: the registers read 0x7100 and 0x7101, where unit 1 would
        // give 0x1100 and 0x1101.
        QCOMPARE(data.first().at(0).toByteArray(), withAddress(0x0100, peerRegisters(7, 0x0100, 2)));
        QCOMPARE(resets.count(), 1);
    }
};

// Gives the test a QCoreApplication, whose event loop the ports and timers need, without any GUI.
QTEST_GUILESS_MAIN(TestModbusMasterInterop)
#include "tst_cmodbusmaster_interop.moc"
