/*
 * Drives CModbusMaster without a device: requests go in through buildRequest, buildRequests or
 * buildUpdateRequest, and the telegrams come out of its queue or its write signal. Hand-made
 * answer frames are then fed to resolveResponse, and signal spies, the state and the response
 * timer show what the master made of them. Sending and time-outs run from the event loop, so a
 * test that delivers an answer first waits until the telegram has left. The decoders for scan,
 * identification, register and exception data are also called directly with byte strings. Most
 * checks are table driven, with the rows in the matching _data slot.
 */
#include "buildsettings.h"
#include "cglobals.h"
#include "cmodbusmaster.h"
#include "modbusframes.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using ModbusFrames::bytes;
using ModbusFrames::rtu;
using ModbusFrames::tcp;

// Test columns, QFETCH and Q_ARG carry a CRequest as a Qt meta type, which needs this declaration.
// The macro specialises a Qt template, so it has to stay at global scope, outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(CRequest)

namespace {

// A master whose queue and state the test can see. With instantReset it stands in for a
// backend whose transport resets at once.
class ProbeMaster : public CModbusMaster
{
public:
    // Pass instantReset as false to watch the master while a transport reset is still pending.
    // With the default, a reset is over before the emit of resetInterfaceInitiated returns.
    explicit ProbeMaster(ENUM_PROTOCOL_TYPE type, bool instantReset = true)
        : CModbusMaster(type)
    {
        // One signal is connected straight to the other, so each request for a reset is answered
        // within the same call and no test has to wait for it.
        if (instantReset)
            connect(this, &CModbusMaster::resetInterfaceInitiated, this, &CModbusMaster::resetInterfaceFinished);
        // The pointer is only known to be good while the signal is being emitted, so the bytes are
        // copied into a QByteArray. The length of this list is also how sendAndWait notices that a
        // telegram has left.
        connect(this, &CProtocolMaster::write,
                [this](const char *data, int size) { sent << QByteArray(data, size); });
    }

    // Shows telegrams that were built but not yet sent. It has to be read before the event loop
    // runs again, because the master takes its telegrams from there for sending.
    QList<QByteArray> queuedTelegrams() const
    {
        QList<QByteArray> telegrams;
        for (const auto &entry : queue)
            telegrams << entry.second;
        return telegrams;
    }
    ENUM_STATE currentState() const { return state; }
    // Gives -1 while no request is current, which is how a test sees that a finished request has
    // been let go.
    int currentType() const { return currentRequest.type; }
    QTimer *responseTimerOf() const { return responseTimer; }

    // Hands bytes to the master the way a transport would. Decoding runs inside this call, so
    // spies can be read right after it. The bytes may be a whole frame, a part of one or several
    // in a row.
    void deliver(const QByteArray &frame)
    {
        const ModbusFrames::ExactBuffer buffer(frame);
        resolveResponse(buffer.data(), buffer.size());
    }

    QList<QByteArray> sent;
};

// Addresses and lengths are cut to 16 bits and the type is cast without a check, so a test can ask
// for values outside the enumeration, such as -1 or 30. Both lengths count bytes, not registers: a
// readLength of 20 asks for 10 registers.
CRequest makeRequest(int type, int functionCode, int readAddress, int readLength,
                     int writeAddress = 0, int writeLength = 0, const QByteArray &data = QByteArray())
{
    CRequest r;
    r.type = ENUM_REQUEST_TYPE(type);
    r.functionCode = quint8(functionCode);
    r.readAddress = quint16(readAddress);
    r.readLength = quint16(readLength);
    r.writeAddress = quint16(writeAddress);
    r.writeLength = quint16(writeLength);
    r.data = data;
    return r;
}

// The request's telegram has left and the master waits for its answer.
bool sendAndWait(ProbeMaster &master, const CRequest &request)
{
    // The count is taken before the request is queued and compared afterwards, so the function
    // also works for the second or a later request of the same master. Waiting for a fixed count
    // of 1 would then succeed at once, with nothing new sent.
    const int before = master.sent.size();
    master.buildRequest(request);
    // buildRequest only queues; the wait runs the event loop that sends. A refused request never
    // adds to the list, so the result is false after 2 s.
    return QTest::qWaitFor([&] { return master.sent.size() > before; }, 2000)
           && master.currentState() == CProtocolMaster::STATE_WAITING;
}

// The answer PDU (unit address, function code, body) in the framing of the protocol, for
// the first telegram of a master.
QByteArray frameFor(ENUM_PROTOCOL_TYPE protocol, const QByteArray &hex)
{
    // The first telegram of a TCP master carries transaction identifier 1, so the answer has to
    // carry 1 as well. An answer to a later telegram has to be framed with tcp() and its own
    // number.
    return protocol == PROTOCOL_MODBUS_TCP ? tcp(1, hex.constData()) : rtu(hex.constData());
}

// Counting bytes make a shifted or missing byte visible in a comparison, which a constant filler
// would hide. From 256 on the values start again at 0.
QByteArray repeated(int count)
{
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data.append(char(i));
    return data;
}

// Picks one argument out of each recorded emission, in the order of emission, so a whole log can
// be compared with a list of expected lines.
QStringList texts(const QSignalSpy &spy, int argument)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list << args.at(argument).toString();
    return list;
}

// The guard is split by shifts, high byte first, so the result doesn't depend on the byte order of
// the machine. It is returned as hex text because the callers insert it into a longer hex string
// before the frame is made.
QByteArray guardBytes()
{
    const quint32 g = BuildSettings::BootloaderGuard;
    QByteArray b;
    b.append(char(g >> 24)).append(char(g >> 16)).append(char(g >> 8)).append(char(g));
    return b.toHex();
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first to
// fill its table. The class has no members, so nothing passes from one test to the next and slots
// can be added or moved freely.
class TestModbusMaster : public QObject
{
    Q_OBJECT

private slots:
    void construction()
    {
        // The object name must not depend on the protocol: it is the same for a TCP master and for
        // one made with the default argument.
        CModbusMaster master(PROTOCOL_MODBUS_TCP);
        QCOMPARE(master.objectName(), CGlobals::ModbusMaster);
        CModbusMaster rtuMaster;
        QCOMPARE(rtuMaster.objectName(), QStringLiteral("ModbusMaster"));
    }

    // Plug-ins connect by these strings; they must keep working.
    void stringConnections()
    {
        // Names in strings are resolved at run time. Renaming a signal, a slot or a parameter type
        // would still compile here and in every string-based connection, and would show only as a
        // failed lookup.
        ProbeMaster master(PROTOCOL_MODBUS_RTU);
        QVERIFY(QSignalSpy(&master, SIGNAL(dataResponse(QByteArray))).isValid());
        QVERIFY(QSignalSpy(&master, SIGNAL(ack())).isValid());
        // The direct connection runs the slot before invokeMethod returns. No event loop runs in
        // between, so the telegram is still in the queue for the next check.
        QVERIFY(QMetaObject::invokeMethod(&master, "buildRequest", Qt::DirectConnection,
                                          Q_ARG(CRequest, makeRequest(3, 3, 0x400, 2))));
        QCOMPARE(master.queuedTelegrams().size(), 1);
        QVERIFY(master.metaObject()->indexOfSlot("buildRequests(QList<CRequest>)") >= 0);
        QVERIFY(master.metaObject()->indexOfSlot("resolveResponse(const char*,int)") >= 0);
        QVERIFY(master.metaObject()->indexOfSignal("write(const char*,int)") >= 0);
        QVERIFY(master.metaObject()->indexOfSignal("resetInterfaceInitiated()") >= 0);
        QVERIFY(master.metaObject()->indexOfSignal("resetInterfaceFinished()") >= 0);
    }

    void byteSwaps()
    {
        QCOMPARE(Modbus::swap_short(0x1234), ushort(0x3412));
        QCOMPARE(Modbus::swap_long(0x12345678u), 0x78563412u);
    }

    // The expected bytes are written out by hand or framed by the helpers, so the framing is
    // checked apart from the master's own code. Rows given with bytes() also pin the checksum or
    // the TCP header literally.
    void telegrams_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("address");
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<QByteArray>("telegram");
        const int RTU = PROTOCOL_MODBUS_RTU;
        const int TCP = PROTOCOL_MODBUS_TCP;
        const QByteArray guard = guardBytes();

        // The request counts bytes and the telegram counts registers, so 20 bytes become 00 0a.
        // The address and the count go out high byte first, while the two checksum bytes c4 fd end
        // the frame.
        QTest::newRow("rtu read para") << RTU << 1 << makeRequest(3, 3, 0x0400, 20)
                                       << bytes("01 03 04 00 00 0a c4 fd");
        QTest::newRow("tcp read para") << TCP << 1 << makeRequest(3, 3, 0x0400, 20)
                                       << bytes("00 01 00 00 00 06 01 03 04 00 00 0a");
        QTest::newRow("rtu scan") << RTU << 1 << makeRequest(0, 3, 0x0400, 20)
                                  << rtu("01 03 04 00 00 0a");
        // The unit address comes from setDeviceAddress and not from the request: with address 7
        // the telegram starts with 07. Four bytes to read become two registers.
        QTest::newRow("rtu other unit") << RTU << 7 << makeRequest(5, 4, 0x1234, 4)
                                        << rtu("07 04 12 34 00 02");
        // The identification takes nothing from the address and length fields: its body is fixed
        // at 0e 01 00. A readLength of 0 is therefore fine here, while a parameter read with 0 is
        // refused.
        QTest::newRow("rtu device identification") << RTU << 1 << makeRequest(2, 0x2B, 0, 0)
                                                   << bytes("01 2b 0e 01 00 70 77");
        QTest::newRow("tcp device identification") << TCP << 1 << makeRequest(2, 0x2B, 0, 0)
                                                   << tcp(1, "01 2b 0e 01 00");
        // A single register value lies low byte first in the request and goes out high byte first,
        // so 01 00 becomes 00 01. Data for several registers isn't swapped, as the multiple write
        // rows show.
        QTest::newRow("rtu single write, value low byte first in the request")
            << RTU << 1 << makeRequest(14, 6, 0, 0, 0x0010, 2, bytes("01 00"))
            << bytes("01 06 00 10 00 01 49 cf");
        QTest::newRow("rtu clear error log") << RTU << 1 << makeRequest(17, 6, 0, 0, 0x0123, 2, bytes("34 12"))
                                             << rtu("01 06 01 23 12 34");
        // The writeLength of 4 gives both the register count 00 02 and the byte count 04. The data
        // follows exactly as it stands in the request.
        QTest::newRow("rtu write multiple") << RTU << 1
                                            << makeRequest(13, 16, 0, 0, 0x0500, 4, bytes("00 01 00 02"))
                                            << rtu("01 10 05 00 00 02 04 00 01 00 02");
        QTest::newRow("tcp write multiple") << TCP << 1
                                            << makeRequest(15, 16, 0, 0, 0x0500, 4, bytes("00 01 00 02"))
                                            << tcp(1, "01 10 05 00 00 02 04 00 01 00 02");
        // Longer data is allowed for a multiple write: writeLength 2 takes ab cd, and ef is left
        // out. Only data shorter than writeLength is refused.
        QTest::newRow("only writeLength bytes of longer data")
            << RTU << 1 << makeRequest(16, 16, 0, 0, 0x0600, 2, bytes("ab cd ef"))
            << rtu("01 10 06 00 00 01 02 ab cd");
        // The read part comes first, address 0600 and 4 bytes as 2 registers, then the write part,
        // address 0700 with 1 register and 2 bytes.
        QTest::newRow("rtu read write") << RTU << 1
                                        << makeRequest(11, 0x17, 0x0600, 4, 0x0700, 2, bytes("12 34"))
                                        << rtu("01 17 06 00 00 02 07 00 00 01 02 12 34");
        // The guard is put in front of the value, so the telegram writes three registers although
        // the request holds one: 4 guard bytes plus 2 value bytes give the byte count 06. The
        // value is swapped as in a single write, 01 00 to 00 01.
        QTest::newRow("rtu go to bootloader")
            << RTU << 1 << makeRequest(20, 0x57, 0, 0, 0x5000, 2, bytes("01 00"))
            << rtu(QByteArray("01 57 50 00 00 03 06" + guard + "00 01").constData());
        QTest::newRow("tcp go to application")
            << TCP << 1 << makeRequest(21, 0x57, 0, 0, 0x5000, 2, bytes("02 00"))
            << tcp(1, QByteArray("01 57 50 00 00 03 06" + guard + "00 02").constData());

        // This is the exact upper limit for a multiple write: 246 bytes are 123 registers, 7b,
        // with byte count f6. The row with 248 bytes in refusedBuilds_data is the next even length
        // and must fail.
        const QByteArray most = repeated(246);
        QTest::newRow("largest write multiple")
            << RTU << 1 << makeRequest(19, 16, 0, 0, 0x1000, 246, most)
            << rtu(QByteArray("01 10 10 00 00 7b f6" + most.toHex()).constData());
        // A combined telegram also has to hold the read address and count, which leaves 242 bytes
        // to write: 121 registers, 79, byte count f2. The read of 250 bytes becomes 125 registers,
        // 7d.
        const QByteArray mostRw = repeated(242);
        QTest::newRow("largest read write")
            << TCP << 1 << makeRequest(11, 0x17, 0x2000, 250, 0x1000, 242, mostRw)
            << tcp(1, QByteArray("01 17 20 00 00 7d 10 00 00 79 f2" + mostRw.toHex()).constData());
    }
    void telegrams()
    {
        QFETCH(int, protocol);
        QFETCH(int, address);
        QFETCH(CRequest, request);
        QFETCH(QByteArray, telegram);
        // Braces are needed here. With round brackets the line would declare a function named
        // master that takes a parameter named protocol, and the test would not compile.
        ProbeMaster master{ENUM_PROTOCOL_TYPE(protocol)};
        master.setDeviceAddress(uchar(address));
        master.buildRequest(request);
        // Comparing the whole queue also proves that one request gives one telegram. No event loop
        // has run since buildRequest, so nothing has been taken from the queue yet.
        QCOMPARE(master.queuedTelegrams(), QList<QByteArray>{telegram});
    }

    void tcpTransactionIdCountsUp()
    {
        ProbeMaster master(PROTOCOL_MODBUS_TCP);
        const CRequest read = makeRequest(3, 3, 0x0400, 20);
        // Two equal requests must both be queued, neither merged nor dropped. They differ only in
        // the first two bytes, 00 01 and 00 02, which later tell a late answer from the awaited
        // one.
        master.buildRequests({read, read});
        QCOMPARE(master.queuedTelegrams(),
                 (QList<QByteArray>{bytes("00 01 00 00 00 06 01 03 04 00 00 0a"),
                                    bytes("00 02 00 00 00 06 01 03 04 00 00 0a")}));
    }

    // An empty log text means that the request is refused silently. Otherwise the message has to
    // match word for word, with the register in hex and the function code in decimal, so 0x57
    // appears as 87.
    void refusedBuilds_data()
    {
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<QString>("log");
        QTest::newRow("read of nothing") << makeRequest(3, 3, 0x0400, 0) << QString();
        QTest::newRow("write of nothing") << makeRequest(13, 16, 0, 0, 0x0500, 0) << QString();
        // Type 12 is refused although type 11 with the same function code 0x17 is built: the
        // request type decides here, not the function code.
        QTest::newRow("generic read write") << makeRequest(12, 0x17, 0x0100, 2, 0x0100, 2, bytes("0001"))
                                            << QString();
        // Firmware blocks have an entrance of their own, buildUpdateRequest, which
        // rtuAnswerToAnotherRequestIsDropped uses. Through buildRequest the type gives no telegram
        // and no message.
        QTest::newRow("firmware block") << makeRequest(22, 0x59, 0, 0, 0, 2, bytes("0001")) << QString();
        QTest::newRow("unknown type") << makeRequest(30, 3, 0x0100, 2) << QString();
        QTest::newRow("no type") << makeRequest(-1, 3, 0x0100, 2) << QString();
        QTest::newRow("data shorter than writeLength")
            << makeRequest(13, 16, 0, 0, 0x0500, 4, bytes("0001"))
            << "Write Para: Request not sent! Function code 16, Register 0x0500, "
               "4 bytes to write, but only 2 bytes of data";
        // The length of 65534 bytes is beyond the write limit too, but the message names the
        // missing data: that check comes first. The value is also close to the top of 16 bits,
        // where rounding or adding could overflow.
        QTest::newRow("huge writeLength") << makeRequest(15, 16, 0, 0, 0x0500, 0xFFFE, repeated(600))
                                          << "Write Generic: Request not sent! Function code 16, Register 0x0500, "
                                             "65534 bytes to write, but only 600 bytes of data";
        // A register holds two bytes, so 3 bytes can't be expressed as a register count. The data
        // is long enough on purpose, so that only the odd length can be the reason.
        QTest::newRow("odd writeLength") << makeRequest(13, 16, 0, 0, 0x0500, 3, bytes("000102"))
                                         << "Write Para: Request not sent! Function code 16, Register 0x0500, "
                                            "odd number of bytes to write (3)";
        QTest::newRow("write beyond the limit")
            << makeRequest(18, 16, 0, 0, 0x0800, 248, repeated(248))
            << "Write IO Mapping: Request not sent! Function code 16, Register 0x0800, "
               "248 bytes to write exceed the limit of 246 bytes";
        // The limit is the lower one of the combined telegram, 242, not the 246 of a plain write.
        // For this request type nothing stands before the colon, so the message begins with it.
        QTest::newRow("read write beyond the limit")
            << makeRequest(11, 0x17, 0x0600, 4, 0x0700, 244, repeated(244))
            << ": Request not sent! Function code 23, Register 0x0700, "
               "244 bytes to write exceed the limit of 242 bytes";
        // A write of one register needs both numbers to be exactly 2. Here writeLength fits but
        // the data has one byte, and swapping the pair would read past its end.
        QTest::newRow("single write with one byte of data")
            << makeRequest(14, 6, 0, 0, 0x0010, 2, bytes("01"))
            << "Write Generic: Request not sent! Function code 6, Register 0x0010, "
               "one register takes 2 bytes to write and 2 bytes of data, not 2 and 1";
        QTest::newRow("single write of two registers")
            << makeRequest(17, 6, 0, 0, 0x0010, 4, bytes("01000200"))
            << "Clear ErrorLog: Request not sent! Function code 6, Register 0x0010, "
               "one register takes 2 bytes to write and 2 bytes of data, not 4 and 4";
        // Unlike a multiple write, a command of one register doesn't accept surplus data: 3 bytes
        // with writeLength 2 are refused rather than cut.
        QTest::newRow("bootloader command with three bytes")
            << makeRequest(20, 0x57, 0, 0, 0x5000, 2, bytes("010000"))
            << "Go to Bootloader: Request not sent! Function code 87, Register 0x5000, "
               "one register takes 2 bytes to write and 2 bytes of data, not 2 and 3";
    }
    void refusedBuilds()
    {
        QFETCH(CRequest, request);
        QFETCH(QString, log);
        // The checks belong to the request and not to the framing, so both protocols must give the
        // same result. A new master for each round keeps the queue and the log spy of the first
        // round out of the second.
        for (ENUM_PROTOCOL_TYPE protocol : {PROTOCOL_MODBUS_RTU, PROTOCOL_MODBUS_TCP}) {
            ProbeMaster master(protocol);
            QSignalSpy logSpy(&master, &CMessageSender::logMessage);
            master.buildRequest(request);
            QVERIFY(master.queuedTelegrams().isEmpty());
            // A silent refusal must leave the log empty, so the list is compared as a whole and an
            // extra line fails the row as well.
            QCOMPARE(texts(logSpy, 0), log.isEmpty() ? QStringList() : QStringList{log});
        }
    }

    void answers_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<bool>("warned");

        // Ten registers, 20 bytes. The number stands in bytes 4 to 7 with its low register first:
        // 614e and 00bc make 0x00bc614e, which is 12345678. The last register, 0x0069 or 105, is
        // the version in hundredths, 1.05.
        const QByteArray scanData = bytes("0000 0000 614e 00bc 0000 0000 0000 0000 0000 0069");
        // The signal field is the key answers() looks up among its spies; when empty, no result
        // signal may fire. A payload left as {} is an invalid QVariant and isn't compared, while
        // an empty QStringList is valid and is. An empty logLine means that only the received
        // telegram is logged, and warned means that the same text is shown as a warning too.
        struct Row
        {
            const char *name;
            CRequest request;
            QByteArray pdu;
            QString signal;
            QVariant payload;
            QString logLine;
            bool warned;
            // Without a transaction identifier an answer of another length may be a late
            // one to another read: on RTU it is dropped (see rtuAnswerToAnotherRequest).
            bool tcpOnly = false;
        };
        const QString invalid = QStringLiteral("%1: No valid answer from device!");
        // How strictly the answer length is checked depends on the request type. A parameter read
        // must match exactly, device info may be longer, and an IO mapping may be shorter but not
        // longer. Cyclic and setup reads of a wrong length vanish without a message. The payload
        // starts with the two bytes of the register address: a read at 0x0400 gives 04 00 and then
        // the data.
        const QList<Row> rows = {
            {"read para", makeRequest(3, 3, 0x0400, 4), bytes("01 03 04 11223344"),
             "data", bytes("0400 11223344"), "", false},
            {"read para short", makeRequest(3, 3, 0x0400, 4), bytes("01 03 02 1122"),
             "", {}, invalid.arg("Read Para"), true, true},
            {"read para long", makeRequest(3, 3, 0x0400, 4), bytes("01 03 06 112233445566"),
             "", {}, invalid.arg("Read Para"), true, true},
            {"read generic", makeRequest(5, 4, 0x0010, 2), bytes("01 04 02 abcd"),
             "data", bytes("0010 abcd"), "", false},
            {"device info longer than asked", makeRequest(1, 3, 0x0100, 4), bytes("01 03 06 112233445566"),
             "data", bytes("0100 112233445566"), "", false},
            {"cyclic read", makeRequest(4, 3, 0x0200, 4), bytes("01 03 04 01020304"),
             "data", bytes("0200 01020304"), "", false},
            {"cyclic read short, silently dropped", makeRequest(4, 3, 0x0200, 4), bytes("01 03 02 0102"),
             "", {}, "", false, true},
            {"setup read write short, silently dropped",
             makeRequest(11, 0x17, 0x0200, 4, 0x0300, 2, bytes("0001")), bytes("01 17 02 0102"),
             "", {}, "", false, true},
            {"io mapping short", makeRequest(8, 3, 0x0300, 4), bytes("01 03 02 0102"),
             "data", bytes("0300 0102"), "", false},
            {"io mapping long", makeRequest(8, 3, 0x0300, 4), bytes("01 03 06 010203040506"),
             "", {}, invalid.arg("Read IO Mapping"), true, true},
            {"odd last byte left out", makeRequest(8, 3, 0x0300, 4), bytes("01 03 03 010203"),
             "data", bytes("0300 0102"), "", false},
            {"program", makeRequest(9, 3, 0x0500, 2), bytes("01 03 02 beef"),
             "program", bytes("0500 beef"), "", false},
            {"record", makeRequest(10, 3, 0x0600, 2), bytes("01 03 02 cafe"),
             "record", bytes("0600 cafe"), "", false},
            {"record short", makeRequest(10, 3, 0x0600, 4), bytes("01 03 02 cafe"),
             "", {}, invalid.arg("Read Device Record"), true, true},
            {"scan", makeRequest(0, 3, 0x0400, 20), bytes("01 03 14") + scanData,
             "scan", QStringList{"12345678", "1.05"}, "", false},
            {"scan with 24 bytes", makeRequest(0, 3, 0x0400, 20), bytes("01 03 18") + scanData + bytes("ffffffff"),
             "scan", QStringList{"12345678", "1.05"}, "", false},
            {"scan short", makeRequest(0, 3, 0x0400, 20), bytes("01 03 0a 0000 0000 614e 00bc 0000"),
             "", {}, invalid.arg("Scan"), true, true},
            {"device identification", makeRequest(2, 0x2B, 0, 0),
             bytes("01 2b 0e 01 01 00 00 03 00 03 414243 01 02 5031 02 04 312e3035"),
             "did", QStringList{"ABC", "P1", "1.05"}, "", false},
            {"identification object running past the end", makeRequest(2, 0x2B, 0, 0),
             bytes("01 2b 0e 01 01 00 00 03 00 03 414243 01 02 5031 02 09 312e3035"),
             "did", QStringList{"ABC", "P1"}, "", false},
            {"identification with fewer objects than counted", makeRequest(2, 0x2B, 0, 0),
             bytes("01 2b 0e 01 01 00 00 ff 00 03 414243"), "did", QStringList{"ABC"}, "", false},
            {"identification object without its length", makeRequest(2, 0x2B, 0, 0),
             bytes("01 2b 0e 01 01 00 00 01 00"), "did", QStringList{}, "", false},
            {"identification header cut short", makeRequest(2, 0x2B, 0, 0), bytes("01 2b 0e 01 01"),
             "", {}, invalid.arg("Read DeviceId"), true},
            {"write acknowledged", makeRequest(13, 16, 0, 0, 0x0500, 4, bytes("00010002")),
             bytes("01 10 05 00 00 02"), "ack", {}, "", false},
            {"single write acknowledged", makeRequest(14, 6, 0, 0, 0x0010, 2, bytes("0100")),
             bytes("01 06 00 10 00 01"), "ack", {}, "", false},
            {"exception to a parameter read", makeRequest(3, 3, 0x0400, 20), bytes("01 83 02"), "nack", {},
             "Read Para: Function denied! Function code 3, Register 0x0400, "
             "Exception code 2 (Illegal Data Address)", true},
            {"exception to a cyclic read is only logged", makeRequest(4, 3, 0x0200, 4), bytes("01 83 06"),
             "nack", {},
             "Read Process Data: Function denied! Function code 3, Register 0x0200, "
             "Exception code 6 (Slave Device Busy)", false},
            {"exception to a write names the write register",
             makeRequest(13, 16, 0x0100, 0, 0x0500, 2, bytes("0001")), bytes("01 90 04"), "nack", {},
             "Write Para: Function denied! Function code 16, Register 0x0500, "
             "Exception code 4 (Slave Device Failure)", true},
            {"exception to the identification", makeRequest(2, 0x2B, 0, 0), bytes("01 ab 0e 02"), "nack", {},
             "Read DeviceId: Function denied! Function code 43, Register 0x0000, "
             "MEI Type 14, Exception code 2 (Illegal Data Address)", true},
            {"exception of unusual length", makeRequest(3, 3, 0x0400, 20), bytes("01 83 02 00 00"), "nack", {},
             "Read Para: Function denied! Function code 3, Register 0x0400, Exception code 0 (-)", true},
        };
        // Each row runs in both framings, except that rows marked tcpOnly are left out for RTU.
        // The protocol in the row name keeps the two sets apart in the test output.
        for (ENUM_PROTOCOL_TYPE protocol : {PROTOCOL_MODBUS_RTU, PROTOCOL_MODBUS_TCP}) {
            for (const Row &row : rows) {
                if (row.tcpOnly && protocol == PROTOCOL_MODBUS_RTU)
                    continue;
                QTest::addRow("%s %s", protocol == PROTOCOL_MODBUS_TCP ? "tcp" : "rtu", row.name)
                    << int(protocol) << row.request << frameFor(protocol, row.pdu.toHex()) << row.signal
                    << row.payload << row.logLine << row.warned;
            }
        }
    }
    void answers()
    {
        QFETCH(int, protocol);
        QFETCH(CRequest, request);
        QFETCH(QByteArray, answer);
        QFETCH(QString, signal);
        QFETCH(QVariant, payload);
        QFETCH(QString, logLine);
        QFETCH(bool, warned);

        ProbeMaster master{ENUM_PROTOCOL_TYPE(protocol)};
        QVERIFY(sendAndWait(master, request));
        // The spies are created after the request has been sent, so the log line for the outgoing
        // telegram isn't among the recorded ones. Created earlier, they would break the exact
        // comparison of the log below.
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy scan(&master, &CProtocolMaster::scanResponse);
        QSignalSpy did(&master, &CProtocolMaster::didResponse);
        QSignalSpy program(&master, &CProtocolMaster::programDataResponse);
        QSignalSpy record(&master, &CProtocolMaster::recordResponse);
        QSignalSpy ack(&master, &CProtocolMaster::ack);
        QSignalSpy nack(&master, &CProtocolMaster::nack);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy resets(&master, &CModbusMaster::resetInterfaceInitiated);

        master.deliver(answer);

        // An answer that is well framed but unusable is a matter of the request and not of the
        // line, so even the rows with a warning must not reset the transport.
        QCOMPARE(resets.count(), 0);
        // The wait ends for good and bad answers alike. A timer still running here could later
        // report a time-out for a request that has already been answered.
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_IDLE);
        QVERIFY(!master.responseTimerOf()->isActive());
        const QMap<QString, QSignalSpy *> spies = {{"data", &data}, {"scan", &scan}, {"did", &did},
                                                   {"program", &program}, {"record", &record},
                                                   {"ack", &ack}, {"nack", &nack}};
        // All the spies are checked, not just the expected one, so an answer that fires a second
        // signal fails. An empty name matches no key, and each count then has to be 0.
        for (auto it = spies.cbegin(); it != spies.cend(); ++it)
            QVERIFY2(it.value()->count() == (it.key() == signal ? 1 : 0), qPrintable(it.key()));
        if (payload.isValid())
            QCOMPARE(spies.value(signal)->first().at(0), payload);

        // The received telegram is logged before the result of decoding it, so its line comes
        // first in the list.
        QStringList expectedLog{CProtocolMaster::telegramToString(answer, CProtocolMaster::LOG_RX)};
        if (!logLine.isEmpty())
            expectedLog << logLine;
        if (warned) {
            QCOMPARE(warnings.count(), 1);
            QCOMPARE(warnings.first().at(0).toString(), QStringLiteral("Device communication"));
            QCOMPARE(warnings.first().at(1).toString(), logLine);
        } else {
            QCOMPARE(warnings.count(), 0);
        }
        QCOMPARE(texts(logs, 0), expectedLog);
    }

    // The byte count tells the two forms apart: one byte is the exception code, two bytes are the
    // MEI type followed by the code. With another count no code can be located, and the text falls
    // back to code 0.
    void exceptionTexts_data()
    {
        QTest::addColumn<int>("byteCount");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const char *names[] = {"-", "Illegal Function", "Illegal Data Address", "Illegal Data Value",
                               "Slave Device Failure", "Acknowledge", "Slave Device Busy",
                               "Negative Acknowledge", "-", "-", "Gateway Path Unavailable",
                               "Gateway Target Device Failed to Respond", "-"};
        // The loop goes one past the last named code, so 12 checks the upper edge of the table as
        // well as the gap at 8 and 9. The position in names is the code, so entries can't be
        // reordered.
        for (int code = 0; code <= 12; ++code) {
            QTest::addRow("code %d", code) << 1 << QByteArray(1, char(code))
                                           << QStringLiteral("Exception code %1 (%2)").arg(code).arg(names[code]);
        }
        // Read as a signed char this byte would be -1. The row makes sure that it is printed as
        // 255 and isn't used as an index into the names.
        QTest::newRow("code 255") << 1 << bytes("ff") << "Exception code 255 (-)";
        QTest::newRow("identification") << 2 << bytes("0e 01")
                                        << "MEI Type 14, Exception code 1 (Illegal Function)";
        // The buffer does hold a 03, but the count of 0 says that it isn't part of the answer, so
        // it must not show up in the text.
        QTest::newRow("no body") << 0 << bytes("03") << "Exception code 0 (-)";
        QTest::newRow("three bytes") << 3 << bytes("03 04 05") << "Exception code 0 (-)";
    }
    void exceptionTexts()
    {
        QFETCH(int, byteCount);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // The braces zero the union, so bytes a row doesn't set have a known value. The copy isn't
        // checked against the size of the array, so a new row must not have more bytes than that
        // holds.
        Modbus::UNION_MODBUS_RD_WR unionBody{};
        std::copy(body.cbegin(), body.cend(), unionBody.data);
        QCOMPARE(CModbusMaster::exceptionCode(byteCount, unionBody), text);
    }

    // A field that isn't fully there is read as 0 instead of failing. The eight-byte row still
    // gives its number, registers 0001 0000 meaning 1, but the version lies in bytes 18 and 19 and
    // becomes 0.00.
    void scanDecoding_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("version 1.05") << bytes("0000 0000 614e 00bc 0000 0000 0000 0000 0000 0069")
                                      << QStringList{"12345678", "1.05"};
        // All bits set show that both fields are unsigned: 4294967295 and not -1, and 65535
        // hundredths as 655.35.
        QTest::newRow("largest values") << bytes("0000 0000 ffff ffff 0000 0000 0000 0000 0000 ffff")
                                        << QStringList{"4294967295", "655.35"};
        QTest::newRow("version without registers behind it") << bytes("0000 0000 0001 0000")
                                                              << QStringList{"1", "0.00"};
        QTest::newRow("one byte") << bytes("01") << QStringList{"0", "0.00"};
        QTest::newRow("nothing") << QByteArray() << QStringList{"0", "0.00"};
    }
    void scanDecoding()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, result);
        const ModbusFrames::ExactBuffer buffer(data);
        QCOMPARE(CModbusMaster::handleScanResponse(reinterpret_cast<const uchar *>(buffer.data()), data.size()),
                 result);
    }

    // An object is an identifier, a length and the text. Decoding stops at the announced count or
    // at the end of the bytes, whichever comes first. An object that doesn't fit is dropped whole:
    // length 05 with two bytes left adds nothing to the list.
    void identificationStaysWithinBytes_data()
    {
        QTest::addColumn<QByteArray>("objects");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("result");
        // The middle object has length 0 and must stay in the list as an empty string, or the
        // texts behind it would move up to the wrong position.
        QTest::newRow("three objects") << bytes("00 01 41 01 00 02 02 4243") << 3 << QStringList{"A", "", "BC"};
        QTest::newRow("count smaller than the objects") << bytes("00 01 41 01 01 42") << 1 << QStringList{"A"};
        QTest::newRow("last object cut") << bytes("00 01 41 01 05 4243") << 2 << QStringList{"A"};
        QTest::newRow("length byte missing") << bytes("00 01 41 01") << 2 << QStringList{"A"};
        QTest::newRow("latin-1 text") << bytes("00 02 e46f") << 1 << QStringList{QStringLiteral("\u00e4o")};
        QTest::newRow("no bytes") << QByteArray() << 3 << QStringList{};
    }
    void identificationStaysWithinBytes()
    {
        QFETCH(QByteArray, objects);
        QFETCH(int, count);
        QFETCH(QStringList, result);
        const ModbusFrames::ExactBuffer buffer(objects);
        // The last two arguments are separate limits: the number of objects the device claims and
        // the number of bytes really there. The claim comes from the device, so it alone can't
        // bound the reading.
        QCOMPARE(CModbusMaster::handleDidResponse(reinterpret_cast<const uchar *>(buffer.data()), count,
                                                  objects.size()),
                 result);
    }

    void readResponseLayout()
    {
        const QByteArray registers = bytes("0102 0304 05");
        const auto *data = reinterpret_cast<const uchar *>(registers.constData());
        // The address goes in front high byte first. Of the five bytes only the two complete
        // registers follow; the single 05 at the end is left out.
        QCOMPARE(CModbusMaster::handleReadResponse(data, 5, 0xABCD), bytes("abcd 0102 0304"));
        // With a length of 0 the pointer must not be read, so null is allowed and the result is
        // the address alone.
        QCOMPARE(CModbusMaster::handleReadResponse(nullptr, 0, 0x0001), bytes("0001"));
    }

    // Garbage, foreign units and other function codes reset the transport; the request
    // goes on waiting for its answer or its time-out. No field is read from a frame too
    // short to hold it.
    void rejectedFrames_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QByteArray>("frame");
        const int RTU = PROTOCOL_MODBUS_RTU;
        const int TCP = PROTOCOL_MODBUS_TCP;
        QTest::newRow("rtu empty") << RTU << QByteArray();
        QTest::newRow("rtu 1 byte") << RTU << bytes("01");
        // The checksum is right in this row and the next, so only the length can reject them: one
        // has no function code, the other has nothing after it. Checking the checksum alone would
        // let both through.
        QTest::newRow("rtu 3 bytes with matching crc") << RTU << rtu("01");
        QTest::newRow("rtu 4 bytes with matching crc") << RTU << rtu("01 03");
        QTest::newRow("rtu bad crc") << RTU << bytes("01 03 02 00 01 00 00");
        QTest::newRow("rtu foreign unit") << RTU << rtu("02 03 02 0001");
        QTest::newRow("rtu other function") << RTU << rtu("01 04 02 0001");
        QTest::newRow("rtu exception of other function") << RTU << rtu("01 84 02");
        QTest::newRow("tcp 7 bytes") << TCP << tcp(1, "01");
        QTest::newRow("tcp 8 bytes") << TCP << tcp(1, "01 03");
        QTest::newRow("tcp protocol not 0") << TCP << bytes("0001 0001 0005 01 03 02 0001");
        // Four bytes are enough to see that the protocol field isn't 0, so the frame is rejected
        // at once. Waiting for the length field, as with an incomplete but plausible header, would
        // leave the garbage in front of the next answer.
        QTest::newRow("tcp protocol not 0, header cut short") << TCP << bytes("0001 0100");
        QTest::newRow("tcp length 0") << TCP << bytes("0001 0000 0000 01 03 02 0001");
        // The length field says 255, one above the limit. If it were accepted, the master would
        // keep collecting bytes for a frame that never ends and swallow the real answers.
        QTest::newRow("tcp length above 254") << TCP << bytes("0001 0000 00ff 01 03 02 0001");
        QTest::newRow("tcp foreign unit") << TCP << tcp(1, "02 03 02 0001");
        QTest::newRow("tcp other function") << TCP << tcp(1, "01 04 02 0001");
    }
    void rejectedFrames()
    {
        QFETCH(int, protocol);
        QFETCH(QByteArray, frame);
        ProbeMaster master{ENUM_PROTOCOL_TYPE(protocol)};
        QVERIFY(sendAndWait(master, makeRequest(3, 3, 0x0400, 2)));
        QSignalSpy resets(&master, &CModbusMaster::resetInterfaceInitiated);
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy nack(&master, &CProtocolMaster::nack);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);

        master.deliver(frame);

        // Exactly one reset is expected, and no nack or warning: the frame says nothing about the
        // request, which must be neither failed nor finished by it.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(data.count(), 0);
        QCOMPARE(nack.count(), 0);
        QCOMPARE(warnings.count(), 0);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_WAITING);
        QVERIFY(master.responseTimerOf()->isActive());

        // The right answer is accepted straight after the reset. This proves that no byte of the
        // rejected frame stayed in a buffer, since leftovers would be joined to the front of this
        // one.
        master.deliver(frameFor(ENUM_PROTOCOL_TYPE(protocol), "01 03 02 abcd"));
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.first().at(0).toByteArray(), bytes("0400 abcd"));
    }

    // An answer that arrives after its request was given up is taken off the line.
    void answerWithoutRequestIsIgnored()
    {
        ProbeMaster master(PROTOCOL_MODBUS_RTU);
        QVERIFY(sendAndWait(master, makeRequest(3, 3, 0x0400, 2)));
        master.deliver(rtu("01 03 02 abcd"));
        // The answered request may still be current when deliver returns, so the test lets the
        // event loop run until the type is -1. The second answer would otherwise be judged against
        // that request.
        QTRY_COMPARE_WITH_TIMEOUT(master.currentType(), -1, 1000);
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy resets(&master, &CModbusMaster::resetInterfaceInitiated);
        QSignalSpy nack(&master, &CProtocolMaster::nack);
        QSignalSpy logs(&master, &CMessageSender::logMessage);

        master.deliver(rtu("01 03 02 abcd"));
        QCOMPARE(data.count(), 0);
        QCOMPARE(resets.count(), 0);
        // The frame leaves a single log line, so the arrival can still be traced, but no message
        // about a dropped telegram and no result.
        QCOMPARE(logs.count(), 1);

        // An exception answer is still reported.
        master.deliver(rtu("01 83 02"));
        QCOMPARE(nack.count(), 1);
        QCOMPARE(resets.count(), 0);
    }

    // A late answer carries the transaction identifier of the telegram given up; taken for
    // the next read it would show its values at the wrong address.
    void tcpAnswerToAnotherTelegramIsDropped()
    {
        ProbeMaster master(PROTOCOL_MODBUS_TCP);
        master.buildRequests({makeRequest(4, 3, 0x0100, 2), makeRequest(3, 3, 0x0200, 2)});
        // The cyclic read gets no answer, so the second telegram goes out only after its time-out,
        // and the wait has to be longer than that. From here on identifier 1 is out of date and 2
        // is awaited.
        QTRY_COMPARE_WITH_TIMEOUT(master.sent.size(), 2, 3000);
        QCOMPARE(master.currentType(), int(REQUEST_READ_PARA));
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy resets(&master, &CModbusMaster::resetInterfaceInitiated);
        QSignalSpy logs(&master, &CMessageSender::logMessage);

        // Unit, function code and byte count all fit the waiting read, so the identifier is the
        // only thing that gives this answer away. Without that check, 1111 would be reported for
        // register 0x0200.
        master.deliver(tcp(1, "01 03 02 1111"));

        QCOMPARE(data.count(), 0);
        QCOMPARE(resets.count(), 0);
        // Entry 0 is the received telegram and entry 1 the note. Using value() gives an empty
        // string when the note is missing, so the comparison fails instead of the index running
        // past the list.
        QCOMPARE(texts(logs, 0).value(1), QStringLiteral("Answer to another telegram dropped."));
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_WAITING);

        master.deliver(tcp(2, "01 03 02 2222"));
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.first().at(0).toByteArray(), bytes("0200 2222"));
    }

    // Without a transaction identifier, an RTU answer is checked against the telegram it
    // should answer; one that does not fit is a late answer to another request. It is
    // dropped without a transport reset, and the request goes on waiting for its own.
    void rtuAnswerToAnotherRequestIsDropped_data()
    {
        QTest::addColumn<CRequest>("request");
        QTest::addColumn<QByteArray>("foreign");
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QString>("signal");
        const QByteArray scanData = bytes("0000 0000 614e 00bc 0000 0000 0000 0000 0000 0069");
        // The read asks for 4 bytes, so an answer whose byte count is 2 can't belong to it. The
        // checksums of all foreign frames are right, so they fail by their content and not as
        // garbage, which would reset the transport.
        QTest::newRow("read, fewer bytes") << makeRequest(3, 3, 0x0400, 4) << rtu("01 03 02 1122")
                                           << rtu("01 03 04 11223344") << "data";
        QTest::newRow("read, more bytes") << makeRequest(3, 3, 0x0400, 4) << rtu("01 03 06 112233445566")
                                          << rtu("01 03 04 11223344") << "data";
        QTest::newRow("cyclic read, other length") << makeRequest(4, 3, 0x0200, 4) << rtu("01 03 02 0102")
                                                   << rtu("01 03 04 01020304") << "data";
        QTest::newRow("scan, fewer bytes") << makeRequest(0, 3, 0x0400, 20) << rtu("01 03 02 0001")
                                           << rtu(QByteArray("01 03 14" + scanData.toHex()).constData()) << "scan";
        // An IO mapping may be answered with fewer bytes than asked, so only a longer answer is
        // surely foreign. The own answer has 2 of the 4 bytes and must still be taken.
        QTest::newRow("io mapping, more bytes") << makeRequest(8, 3, 0x0300, 4) << rtu("01 03 06 010203040506")
                                                << rtu("01 03 02 0102") << "data";
        QTest::newRow("record, fewer bytes") << makeRequest(10, 3, 0x0600, 4) << rtu("01 03 02 cafe")
                                             << rtu("01 03 04 cafebabe") << "record";
        QTest::newRow("read write, other read part")
            << makeRequest(11, 0x17, 0x0200, 4, 0x0300, 2, bytes("0001")) << rtu("01 17 02 0102")
            << rtu("01 17 04 01020304") << "data";
        QTest::newRow("single write, other register")
            << makeRequest(14, 6, 0, 0, 0x0010, 2, bytes("0100")) << rtu("01 06 00 11 00 01")
            << rtu("01 06 00 10 00 01") << "ack";
        // The answer to a single write repeats the register and the value. The request value 01 00
        // goes out as 00 01, so the echo has to be compared with the swapped form, and 00 02 is
        // foreign.
        QTest::newRow("single write, other value")
            << makeRequest(17, 6, 0, 0, 0x0010, 2, bytes("0100")) << rtu("01 06 00 10 00 02")
            << rtu("01 06 00 10 00 01") << "ack";
        QTest::newRow("multiple write, other register")
            << makeRequest(13, 16, 0, 0, 0x0500, 4, bytes("00010002")) << rtu("01 10 05 02 00 02")
            << rtu("01 10 05 00 00 02") << "ack";
        QTest::newRow("multiple write, other count")
            << makeRequest(15, 16, 0, 0, 0x0500, 4, bytes("00010002")) << rtu("01 10 05 00 00 01")
            << rtu("01 10 05 00 00 02") << "ack";
        // Only the register address is there and it fits, but the count is missing. A comparison
        // limited to the bytes received would accept the frame.
        QTest::newRow("multiple write, echo cut short")
            << makeRequest(19, 16, 0, 0, 0x0500, 4, bytes("00010002")) << rtu("01 10 05 00")
            << rtu("01 10 05 00 00 02") << "ack";
        QTest::newRow("bootloader switch, other register")
            << makeRequest(20, 0x57, 0, 0, 0x5000, 2, bytes("0100")) << rtu("01 57 50 02 00 03")
            << rtu("01 57 50 00 00 03") << "ack";
        QTest::newRow("identification, other MEI type")
            << makeRequest(2, 0x2B, 0, 0) << rtu("01 2b 0d 01 01 00 00 01 00 01 41")
            << rtu("01 2b 0e 01 01 00 00 01 00 01 41") << "did";
        // The ninth byte is the identifier of the first object. The request asks for objects from
        // 00 on, so a list that starts at 02 answers a different request.
        QTest::newRow("identification, other first object")
            << makeRequest(2, 0x2B, 0, 0) << rtu("01 2b 0e 01 01 00 00 01 02 01 41")
            << rtu("01 2b 0e 01 01 00 00 01 00 01 41") << "did";
        // The flasher's telegrams: the answer to another firmware block and to a read of
        // another length.
        QTest::newRow("firmware block, other block")
            << makeRequest(22, 0x59, 0, 0, 0, 0, bytes("0007 0001 02 abcd")) << rtu("01 59 00 06 00 01")
            << rtu("01 59 00 07 00 01") << "update";
        // The read is handed over as a raw body, so the expected length has to come from the
        // telegram: f000 0002 asks for 2 registers, which makes 4 bytes. The request's own
        // readLength is 0 in this row.
        QTest::newRow("flasher read, other length")
            << makeRequest(22, 3, 0, 0, 0, 0, bytes("f000 0002")) << rtu("01 03 06 000100e0ffff")
            << rtu("01 03 04 000100e0") << "update";
    }
    void rtuAnswerToAnotherRequestIsDropped()
    {
        QFETCH(CRequest, request);
        QFETCH(QByteArray, foreign);
        QFETCH(QByteArray, own);
        QFETCH(QString, signal);
        ProbeMaster master(PROTOCOL_MODBUS_RTU);
        // buildRequest refuses this request type, so sendAndWait would only run into its limit.
        // The master is new and not yet waiting, so reaching STATE_WAITING shows that this
        // telegram has left.
        if (request.type == REQUEST_FIRMWARE_UPDATE) {
            // The flasher hands its telegrams over as a function code and a body.
            QVERIFY(QMetaObject::invokeMethod(&master, "buildUpdateRequest", Qt::DirectConnection,
                                              Q_ARG(uchar, request.functionCode), Q_ARG(uint, uint(request.data.size())),
                                              Q_ARG(Modbus::UNION_MODBUS_RD_WR, ModbusFrames::bodyOf(request.data))));
            QTRY_COMPARE_WITH_TIMEOUT(master.currentState(), CProtocolMaster::STATE_WAITING, 2000);
        } else {
            QVERIFY(sendAndWait(master, request));
        }
        QSignalSpy resets(&master, &CModbusMaster::resetInterfaceInitiated);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy warnings(&master, &CMessageSender::warningMessage);
        const QMap<QString, QSignalSpy *> spies = {
            {"data", new QSignalSpy(&master, &CProtocolMaster::dataResponse)},
            {"scan", new QSignalSpy(&master, &CProtocolMaster::scanResponse)},
            {"did", new QSignalSpy(&master, &CProtocolMaster::didResponse)},
            {"record", new QSignalSpy(&master, &CProtocolMaster::recordResponse)},
            {"ack", new QSignalSpy(&master, &CProtocolMaster::ack)},
            {"nack", new QSignalSpy(&master, &CProtocolMaster::nack)},
            {"update", new QSignalSpy(&master, &CModbusMaster::updateAck)}};
        // A failing QCOMPARE or QVERIFY returns from the slot at once, so a plain qDeleteAll at
        // the end would be skipped. The guard is declared after the master and therefore deletes
        // the spies before the master is destroyed.
        const auto cleanup = qScopeGuard([&] { qDeleteAll(spies); });

        master.deliver(foreign);

        // The log must hold exactly these two lines, so a dropped answer isn't also reported as
        // invalid.
        QCOMPARE(texts(logs, 0), (QStringList{CProtocolMaster::telegramToString(foreign, CProtocolMaster::LOG_RX),
                                              "Answer to another telegram dropped."}));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(warnings.count(), 0);
        for (QSignalSpy *spy : spies)
            QCOMPARE(spy->count(), 0);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_WAITING);
        // The timer has to keep running after the drop. If it were stopped, a request whose own
        // answer never comes would wait forever.
        QVERIFY(master.responseTimerOf()->isActive());

        master.deliver(own);
        for (auto it = spies.cbegin(); it != spies.cend(); ++it)
            QVERIFY2(it.value()->count() == (it.key() == signal ? 1 : 0), qPrintable(it.key()));
        QCOMPARE(warnings.count(), 0);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_IDLE);
    }

    // TCP hands an answer over as it arrives: in pieces, or together with another. Frames are
    // cut from the stream by their length field; cuts are positions in the answer.
    void tcpAnswerInPieces_data()
    {
        QTest::addColumn<QList<int>>("cuts");
        QTest::newRow("header, then PDU") << QList<int>{7};
        QTest::newRow("inside the header") << QList<int>{3};
        QTest::newRow("inside the length field") << QList<int>{5};
        QTest::newRow("inside the data") << QList<int>{10};
        QTest::newRow("byte by byte") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }
    void tcpAnswerInPieces()
    {
        QFETCH(QList<int>, cuts);
        ProbeMaster master(PROTOCOL_MODBUS_TCP);
        QVERIFY(sendAndWait(master, makeRequest(3, 3, 0x0400, 4)));
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy resets(&master, &CModbusMaster::resetInterfaceInitiated);
        const QByteArray answer = tcp(1, "01 03 04 11223344");

        int from = 0;
        // No cut completes the frame, so after each piece nothing may be reported and the wait
        // must go on. An incomplete frame is not an error and causes no reset.
        for (int cut : cuts) {
            master.deliver(answer.mid(from, cut - from));
            QCOMPARE(data.count(), 0);
            QCOMPARE(master.currentState(), CProtocolMaster::STATE_WAITING);
            from = cut;
        }
        master.deliver(answer.mid(from));

        QCOMPARE(data.count(), 1);
        QCOMPARE(data.first().at(0).toByteArray(), bytes("0400 11223344"));
        QCOMPARE(resets.count(), 0);
        // The telegram must not have been sent again while the pieces were arriving.
        QCOMPARE(master.sent.size(), 1);
    }

    // Two frames in one delivery are decoded one after the other: the late answer to a
    // cyclic read given up is dropped, the answer to the read that waits is taken.
    void tcpTwoFramesInOneDelivery_data()
    {
        QTest::addColumn<bool>("lateFirst");
        QTest::newRow("late answer first") << true;
        QTest::newRow("awaited answer first") << false;
    }
    void tcpTwoFramesInOneDelivery()
    {
        QFETCH(bool, lateFirst);
        ProbeMaster master(PROTOCOL_MODBUS_TCP);
        master.buildRequests({makeRequest(4, 3, 0x0100, 2), makeRequest(3, 3, 0x0200, 2)});
        // Both telegrams have left, the first after running into its time-out, so the identifiers
        // 1 and 2 used below are a given-up and a waiting one.
        QTRY_COMPARE_WITH_TIMEOUT(master.sent.size(), 2, 3000);
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy resets(&master, &CModbusMaster::resetInterfaceInitiated);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        const QByteArray late = tcp(1, "01 03 02 1111");
        const QByteArray awaited = tcp(2, "01 03 02 2222");

        // In the second order the awaited answer has already finished the request when the late
        // one is decoded. What follows the first frame in the buffer must still be handled, and
        // recognised by its identifier as foreign.
        master.deliver(lateFirst ? late + awaited : awaited + late);

        QCOMPARE(data.count(), 1);
        QCOMPARE(data.first().at(0).toByteArray(), bytes("0200 2222"));
        // One note in either order: the late frame isn't skipped without a trace, and the awaited
        // one isn't dropped along with it.
        QCOMPARE(texts(logs, 0).filter("Answer to another telegram dropped.").size(), 1);
        QCOMPARE(resets.count(), 0);
    }

    // Part of an answer is forgotten with the time-out of its request: the next answer
    // starts a frame of its own.
    void tcpPartialAnswerIsDroppedWithItsTimeout()
    {
        ProbeMaster master(PROTOCOL_MODBUS_TCP);
        QVERIFY(sendAndWait(master, makeRequest(4, 3, 0x0100, 2)));
        QSignalSpy data(&master, &CProtocolMaster::dataResponse);
        QSignalSpy resets(&master, &CModbusMaster::resetInterfaceInitiated);
        // Nine of the 11 bytes arrive, everything but the two data bytes. If they were kept, the
        // first two bytes of the next answer, 00 02, would complete this frame and the rest would
        // be out of step.
        master.deliver(tcp(1, "01 03 02 1111").left(9));
        // The wait has to be longer than the answer time-out. Only when the master has left the
        // waiting state can the next request be sent and the leftover be forgotten.
        QVERIFY(QTest::qWaitFor([&] { return master.currentState() != CProtocolMaster::STATE_WAITING; }, 3000));

        QVERIFY(sendAndWait(master, makeRequest(4, 3, 0x0200, 2)));
        master.deliver(tcp(2, "01 03 02 2222"));

        QCOMPARE(data.count(), 1);
        QCOMPARE(data.first().at(0).toByteArray(), bytes("0200 2222"));
        QCOMPARE(resets.count(), 0);
    }

    // The device restarts after a bootloader or application switch: its answer is taken
    // once the transport has been reset, and no time-out may strike during that wait.
    void bootloaderAnswerWaitsForReset()
    {
        // Without the instant reset nothing here emits resetInterfaceFinished. The ack expected
        // below therefore also shows that the master ends its wait by itself when the transport
        // doesn't report back.
        ProbeMaster master(PROTOCOL_MODBUS_RTU, false);
        bool timerStoppedDuringReset = false;
        // The slot runs inside the emit, so it sees the timer at the very start of the reset.
        // Looking at it after the ack would say nothing, since the timer is stopped by then in any
        // case.
        connect(&master, &CModbusMaster::resetInterfaceInitiated, &master, [&] {
            timerStoppedDuringReset = !master.responseTimerOf()->isActive();
        });
        QSignalSpy ack(&master, &CProtocolMaster::ack);
        QSignalSpy logs(&master, &CMessageSender::logMessage);
        QSignalSpy resets(&master, &CModbusMaster::resetInterfaceInitiated);
        QVERIFY(sendAndWait(master, makeRequest(20, 0x57, 0, 0, 0x5000, 2, bytes("0100"))));

        // Late enough that the reset wait outlasts the 2 s answer time-out.
        QTimer::singleShot(500, &master, [&] { master.deliver(rtu("01 57 50 00 00 03")); });
        // This wait also runs the event loop that fires the single shot above. Its limit has to
        // cover the 500 ms delay and the whole wait for the reset.
        QVERIFY(ack.wait(5000));

        QCOMPARE(resets.count(), 1);
        QVERIFY(timerStoppedDuringReset);
        QCOMPARE(master.currentState(), CProtocolMaster::STATE_IDLE);
        // A time-out during the reset would leave a line with this text even if the ack still
        // came, so the log is searched as well.
        for (const QString &line : texts(logs, 0))
            QVERIFY2(!line.contains(QLatin1String("No answer")), qPrintable(line));
    }
};

// The tests need an event loop for timers and queued sending but no display, so a QCoreApplication
// is enough. The include below it is required because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestModbusMaster)
#include "tst_cmodbusmaster.moc"
