/*
 * Tests the Bluetooth interface without a radio. FakeModule derives from it and replaces the
 * packet writer, so what the interface sends is recorded, and confirmations and answers come back
 * through timers, as they would from a module. Incoming data enters through notify(), which calls
 * the interface's own notification slot; ReadLog notes the blocks that come out and when. Because
 * replies need the event loop, the tests rely on the interface spinning it while it waits, or spin
 * it themselves with a signal spy. The port name and open tests use the real class and expect a
 * machine without an adapter.
 */
#include "cbluetoothinterface.h"

#include <QElapsedTimer>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// Needed for the test tables that carry QList<STRUCT_UART_CONFIG> columns: once the element type
// is declared, Qt handles the list type by itself. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(STRUCT_UART_CONFIG)

namespace {

// How long the fake module takes to answer a command or to confirm a write.
constexpr int ModuleLatencyMs = 20;
// The interface's own pause that ends a block of received data.
constexpr int ReceivePauseMs = 240;
// Scheduling delay allowed on a loaded machine; still well short of a second pause.
constexpr int TimerSlackMs = 200;

// Two digits make one byte, so "02100B" gives the three bytes 02 10 0B.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The bridge module behind the packet writer: it records every packet, confirms writes in
// the write-with-response mode and answers register commands as the module does.
class FakeModule : public CBluetoothInterface
{
public:
    // Counts through the same signal the interface waits on. The connection is direct, so the
    // counter is raised during the emission, before the next packet can be written.
    FakeModule()
    {
        QObject::connect(this, &CBaseInterface::dataWritten, this, [this] { ++confirmations; });
    }

    // One notification of the module, as the GATT service would deliver it.
    void notify(const QByteArray &value)
    {
        // The slot is looked up by name at run time, so it need not be accessible from here; the
        // argument types must match its signature exactly. The direct connection means the
        // notification is fully handled when notify() returns, which lets tests check for answers
        // on the next line.
        const bool invoked = QMetaObject::invokeMethod(this, "characteristicChanged", Qt::DirectConnection,
                                                       Q_ARG(QLowEnergyCharacteristic, QLowEnergyCharacteristic()),
                                                       Q_ARG(QByteArray, value));
        QVERIFY2(invoked, "the interface has no slot characteristicChanged(QLowEnergyCharacteristic,QByteArray)");
    }

    // Stands in for the controller's state, so that a test can open or close the port by setting a
    // flag.
    bool isPortOpen() const override { return open; }

    // The defaults describe a healthy module: port open, link up, writes confirmed, commands
    // answered. A test changes only the fields it is about.
    bool open = true;
    bool linkUp = true;
    QLowEnergyService::WriteMode mode = QLowEnergyService::WriteWithoutResponse;
    bool confirmWrites = true;
    // Tests that pass their own answers to notify() switch this off, otherwise the automatic reply
    // would be a second answer to the same command.
    bool answerCommands = true;
    // The link goes away once this many packets have been written.
    int dropLinkAfter = -1;
    // The register the fake module keeps: read requests report it and an accepted write replaces
    // it.
    uchar uartIndex = 0;
    // Status bytes of the answers; empty gives an answer of its two header bytes only.
    QByteArray readStatus = hex("00");
    // A first byte of 00 accepts the write and any other refuses it. An empty array also counts as
    // accepted.
    QByteArray writeStatus = hex("00");

    QList<QByteArray> packets;
    // The write confirmations given before each packet was written.
    QList<int> confirmationsBefore;
    // Raised by every dataWritten(), and copied into confirmationsBefore as each packet arrives.
    int confirmations = 0;

protected:
    // The interface's question before it writes. Clearing linkUp acts like a missing write
    // characteristic.
    bool canWritePacket() const override { return linkUp; }
    QLowEnergyService::WriteMode packetWriteMode() const override { return mode; }

    // Recording comes first, so a packet is on the list even when it is the one after which the
    // link drops. Confirmation and answer are only scheduled here: emitted directly, they would
    // arrive before the caller had begun to wait for them.
    void writePacket(const QByteArray &packet) override
    {
        packets << packet;
        confirmationsBefore << confirmations;
        // The default of -1 never equals a list size, so the link then stays up. With 1, the first
        // packet still goes out and is confirmed, but the next canWritePacket() says no.
        if (packets.size() == dropLinkAfter)
            linkUp = false;
        if (mode == QLowEnergyService::WriteWithResponse && confirmWrites)
            QTimer::singleShot(ModuleLatencyMs, this, [this] { emit dataWritten(); });
        // The length check protects answer(), which reads the bytes at positions 1 and 2 without
        // looking at the size.
        if (answerCommands && packet.size() >= 3 && uchar(packet.at(0)) == RF_HEADER_CMD)
            answer(packet);
    }

private:
    // Builds the module's reply to a register command. With uartIndex 86, the request 02 10 0B
    // gives 02 50 00 56; the write 02 11 0B 16 gives 02 51 00 and sets uartIndex to 22.
    void answer(const QByteArray &cmd)
    {
        const uchar kind = uchar(cmd.at(1));
        const uchar index = uchar(cmd.at(2));
        QByteArray reply;
        if (kind == CMD_HEADER_READ_REQUEST) {
            // The index is appended below whatever the status says. A refused read therefore still
            // carries a plausible value, and the interface has to look at the status to reject it.
            reply = hex("0250") + readStatus;
            if (index == SETTINGS_INDEX_UART_CONFIG_INDEX)
                reply.append(char(uartIndex));
        } else if (kind == CMD_HEADER_WRITE_REQUEST) {
            reply = hex("0251") + writeStatus;
            // The register changes only on an accepted write, so after a refusal the fake still
            // reports its former index.
            const bool accepted = writeStatus.isEmpty() || writeStatus.at(0) == '\0';
            if (accepted && index == SETTINGS_INDEX_UART_CONFIG_INDEX && cmd.size() > 3)
                uartIndex = uchar(cmd.at(3));
        } else {
            return;
        }
        // The reply is captured by value because the local is gone when the timer fires. Having
        // the module as context cancels the timer if a test ends first.
        QTimer::singleShot(ModuleLatencyMs, this, [this, reply] { notify(reply); });
    }
};

// Blocks of received data with the time each arrived; a signal to wait on.
class ReadLog : public QObject
{
    Q_OBJECT

public:
    // Keeps a reference to the clock, so the clock must outlive the log and be started before the
    // first block arrives.
    ReadLog(CBaseInterface &iface, const QElapsedTimer &clock)
    {
        connect(&iface, &CBaseInterface::dataRead, this, [this, &clock](const char *data, int size) {
            // QByteArray copies the bytes here, so the stored block does not depend on the
            // sender's buffer after the signal has returned.
            blocks << QByteArray(data, size);
            times << clock.elapsed();
            // Emitted last, so that whoever waits on it finds the block and its time already
            // stored.
            emit blockRead();
        });
    }

    QList<QByteArray> blocks;
    QList<qint64> times;

signals:
    void blockRead();
};

// The period of 251 differs from the 243 payload bytes of a full packet, so packets start with
// different bytes: 0, then 243, then 486 - 251 = 235. Swapped or repeated packets would therefore
// show up in a comparison.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

// Drops the header byte of each packet and joins the rest, which must give back what was passed to
// sendData().
QByteArray payloadOf(const QList<QByteArray> &packets)
{
    QByteArray payload;
    for (const QByteArray &packet : packets)
        payload += packet.mid(1);
    return payload;
}

} // namespace

// The data functions name the cases and the expected bytes; each test builds a fresh interface or
// FakeModule, so no state passes from one row to the next.
class TestBluetoothInterface : public QObject
{
    Q_OBJECT

private slots:
    void contract()
    {
        CBluetoothInterface iface;
        QCOMPARE(iface.type, INTERFACE_BLUETOOTH);
        QVERIFY(!iface.isPortOpen());
        QVERIFY(iface.portName().isEmpty());
        QCOMPARE(iface.createDataPacket(), hex("01"));
        QCOMPARE(iface.createCmdPacket(), hex("02"));
        // Never connected: nothing to take down, so no wait.
        QElapsedTimer clock;
        clock.start();
        // Closing a port that was never opened counts as success.
        QVERIFY(iface.closePort());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // The index bits say what a row selects: bit 0 flow control, bit 6 even parity, bits 1 to 5
    // the speed. Every row must agree with them, and no configuration has two rows.
    void uartConfigTable()
    {
        // Keys are the speed codes, that is bits 1 to 5 shifted down by one. Index 86 is 0x56:
        // masked with 0x3E it gives 0x16, shifted 11, so 115200; bit 6 is set for even parity and
        // bit 0 is clear for no flow control.
        const QMap<int, qint32> speeds{{0, 1200}, {1, 2400}, {2, 4800}, {3, 9600},
                                       {5, 19200}, {7, 38400}, {9, 57600}, {11, 115200}};
        const auto &table = CBluetoothInterface::UART_CONFIG_TABLE;
        // Eight speeds, each with and without flow control and with no or even parity, make 8 * 2
        // * 2 = 32 rows.
        QCOMPARE(table.size(), 32);
        QList<STRUCT_UART_CONFIG> seen;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            const int index = it.key();
            const STRUCT_UART_CONFIG config = it.value();
            const QByteArray row = QByteArray::number(index);
            // Checked on its own first, because value() would turn an unknown speed code into 0
            // instead of reporting it.
            QVERIFY2(speeds.contains((index & 0x3E) >> 1), row.constData());
            QVERIFY2(config.baudRate == speeds.value((index & 0x3E) >> 1), row.constData());
            QVERIFY2(config.flowControl == (index & 0x01), row.constData());
            QVERIFY2(config.parity == ((index & 0x40) ? 2 : 0), row.constData());
            QVERIFY2((index & 0x80) == 0, row.constData());
            // Two rows with the same configuration would make the search from configuration to
            // index ambiguous.
            QVERIFY2(!seen.contains(config), row.constData());
            seen << config;
        }
    }

    // The chosen index shows in what configurePort writes to a module that has another one.
    void setUartConfig_data()
    {
        QTest::addColumn<QList<STRUCT_UART_CONFIG>>("configs");
        QTest::addColumn<int>("index");
        QTest::newRow("115200 even parity") << QList<STRUCT_UART_CONFIG>{{115200, 2, 0}} << 86;
        QTest::newRow("115200 no parity") << QList<STRUCT_UART_CONFIG>{{115200, 0, 0}} << 22;
        QTest::newRow("9600 even parity") << QList<STRUCT_UART_CONFIG>{{9600, 2, 0}} << 70;
        // 83 is 0x53: the speed code is 9 for 57600, bit 6 gives even parity and bit 0 switches
        // RTS/CTS on.
        QTest::newRow("57600 even parity, RTS/CTS") << QList<STRUCT_UART_CONFIG>{{57600, 2, 1}} << 83;
        // The lowest index is 0, so the interface cannot use 0 to mean that nothing has been
        // chosen.
        QTest::newRow("1200 no parity") << QList<STRUCT_UART_CONFIG>{{1200, 0, 0}} << 0;
        QTest::newRow("odd parity keeps the choice")
            << QList<STRUCT_UART_CONFIG>{{115200, 2, 0}, {9600, 3, 0}} << 86;
        QTest::newRow("unknown speed keeps the choice")
            << QList<STRUCT_UART_CONFIG>{{115200, 0, 0}, {14400, 0, 0}} << 22;
        QTest::newRow("a later match replaces the choice")
            << QList<STRUCT_UART_CONFIG>{{9600, 2, 0}, {115200, 0, 0}} << 22;
    }
    void setUartConfig()
    {
        QFETCH(QList<STRUCT_UART_CONFIG>, configs);
        QFETCH(int, index);
        FakeModule module;
        // Starts the module on an index that differs from the expected one, since an equal index
        // would end configurePort() after the read and no write would show the choice. For an
        // expected 86 the module starts at 1.
        module.uartIndex = index == 1 ? 2 : 1;
        for (const STRUCT_UART_CONFIG &config : configs)
            module.setUartConfig(config);

        // The result 2 stands for an index that was written and accepted. Two packets belong to
        // it: the read request, then the write.
        QCOMPARE(module.configurePort(), 2);
        QCOMPARE(module.packets.size(), 2);
        QCOMPARE(module.packets.last(), hex("02110B") + char(index));
        QCOMPARE(int(module.uartIndex), index);
    }

    // Expected results: 0 when the module already has the index, 2 when it was written, 1 when the
    // write failed. The read is always the first packet, and only the first row gets by without
    // the write.
    void configurePort_data()
    {
        QTest::addColumn<int>("moduleIndex");
        QTest::addColumn<QByteArray>("readStatus");
        QTest::addColumn<QByteArray>("writeStatus");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<QByteArray>>("packets");
        const QByteArray read = hex("02100B");
        // The last byte 56 is the index 86, which the test selects with 115200 and even parity.
        const QByteArray write = hex("02110B56");
        QTest::newRow("module has the index") << 86 << hex("00") << hex("00") << 0 << QList<QByteArray>{read};
        QTest::newRow("other index, write confirmed")
            << 22 << hex("00") << hex("00") << 2 << QList<QByteArray>{read, write};
        QTest::newRow("write answer without status")
            << 22 << hex("00") << QByteArray() << 2 << QList<QByteArray>{read, write};
        QTest::newRow("write failed") << 22 << hex("00") << hex("01") << 1 << QList<QByteArray>{read, write};
        QTest::newRow("write refused") << 22 << hex("00") << hex("FF") << 1 << QList<QByteArray>{read, write};
        // The module does have 86 and its reply 02 50 FF 56 even says so, but the status FF makes
        // the value invalid. The index is therefore written rather than taken as already set.
        QTest::newRow("read refused leads to a write")
            << 86 << hex("FF") << hex("00") << 2 << QList<QByteArray>{read, write};
    }
    void configurePort()
    {
        QFETCH(int, moduleIndex);
        QFETCH(QByteArray, readStatus);
        QFETCH(QByteArray, writeStatus);
        QFETCH(int, result);
        QFETCH(QList<QByteArray>, packets);
        FakeModule module;
        module.setUartConfig({115200, 2, 0});
        module.uartIndex = uchar(moduleIndex);
        module.readStatus = readStatus;
        module.writeStatus = writeStatus;

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(module.configurePort(), result);
        // Decided by the answers, not by the 30 s the wait allows.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // The full list is compared, which also rules out a repeated request after a failed write.
        QCOMPARE(module.packets, packets);
    }

    // Writing an index that is no table key could leave the module's UART unreachable.
    void configurePortWithoutTableRow()
    {
        FakeModule module;
        // Parity 3 matches no table row. In the setUartConfig rows an earlier match survives such
        // a call; here there is no earlier one, so no index is selected at all.
        module.setUartConfig({9600, 3, 0});
        QSignalSpy log(&module, &CMessageSender::logMessage);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(module.configurePort(), 1);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(module.packets.isEmpty());
        // The failure must be reported exactly once, and with a text, since no packet or answer
        // would otherwise hint at the reason.
        QCOMPARE(log.count(), 1);
        QVERIFY(!log.at(0).at(0).toString().isEmpty());
    }

    // A packet takes 243 payload bytes behind its header byte. 243 and 244 bytes lie on either
    // side of that limit, and 500 splits into 243 + 243 + 14.
    void sendData_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QLowEnergyService::WriteMode>("mode");
        QTest::addColumn<QList<int>>("payloads");
        QTest::addColumn<bool>("waitsForEach");
        const auto without = QLowEnergyService::WriteWithoutResponse;
        const auto with = QLowEnergyService::WriteWithResponse;
        QTest::newRow("1 byte") << 1 << without << QList<int>{1} << false;
        QTest::newRow("243 bytes") << 243 << without << QList<int>{243} << false;
        QTest::newRow("244 bytes") << 244 << without << QList<int>{243, 1} << false;
        QTest::newRow("500 bytes") << 500 << without << QList<int>{243, 243, 14} << false;
        // With a single packet there is no earlier confirmation to wait for, so the flag makes no
        // difference: the expected count for packet 0 is 0 either way.
        QTest::newRow("243 bytes, confirmed writes") << 243 << with << QList<int>{243} << false;
        QTest::newRow("500 bytes, confirmed writes") << 500 << with << QList<int>{243, 243, 14} << true;
    }
    void sendData()
    {
        QFETCH(int, size);
        QFETCH(QLowEnergyService::WriteMode, mode);
        QFETCH(QList<int>, payloads);
        QFETCH(bool, waitsForEach);
        FakeModule module;
        module.mode = mode;
        const QByteArray data = pattern(size);

        module.sendData(data.constData(), data.size());

        QList<int> sizes;
        for (const QByteArray &packet : module.packets) {
            // Every packet of a split block needs the data header, not just the first, because the
            // payload is rebuilt by dropping one byte per packet.
            QCOMPARE(uchar(packet.at(0)), CBluetoothInterface::RF_HEADER_DATA);
            sizes << packet.size() - 1;
        }
        QCOMPARE(sizes, payloads);
        QCOMPARE(payloadOf(module.packets), data);
        // With confirmed writes, packet i may go out only after i confirmations, so 500 bytes give
        // 0, 1, 2. Without response no confirmation is ever emitted and the count stays 0.
        for (int i = 0; i < module.packets.size(); ++i)
            QCOMPARE(module.confirmationsBefore.at(i), waitsForEach ? i : 0);
    }

    // A packet that is not confirmed holds the next back for 500 ms; a link gone during the
    // wait stops the rest, and a port closed during it ends the wait at once.
    void sendDataAfterWriteWait_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("dropLinkAfter");
        QTest::addColumn<int>("closeAtMs");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("minMs");
        // The minimum is three waits and not two: the last packet is waited for as well before
        // sendData() returns.
        QTest::newRow("no confirmation") << false << -1 << -1 << 3 << 3 * 500;
        // The first packet is confirmed, so the wait ends normally. It is the link check before
        // the second packet that stops the rest.
        QTest::newRow("link lost while waiting") << true << 1 << -1 << 1 << 0;
        QTest::newRow("port closed while waiting") << false << -1 << 100 << 1 << 100;
    }
    void sendDataAfterWriteWait()
    {
        QFETCH(bool, confirm);
        QFETCH(int, dropLinkAfter);
        QFETCH(int, closeAtMs);
        QFETCH(int, packets);
        QFETCH(int, minMs);
        FakeModule module;
        module.mode = QLowEnergyService::WriteWithResponse;
        module.confirmWrites = confirm;
        module.dropLinkAfter = dropLinkAfter;
        const QByteArray data = pattern(500);
        // This timer can fire only because sendData() runs the event loop while it waits for the
        // confirmation.
        if (closeAtMs >= 0) {
            // What the end of the disconnection sequence leaves: port closed, disconnected().
            QTimer::singleShot(closeAtMs, &module, [&module] {
                // The flag changes before the signal, so code woken by disconnected() already sees
                // a closed port.
                module.open = false;
                emit module.disconnected();
            });
        }

        QElapsedTimer clock;
        clock.start();
        module.sendData(data.constData(), data.size());
        const qint64 elapsed = clock.elapsed();

        QCOMPARE(module.packets.size(), packets);
        // The upper limit leaves a second for scheduling delays and catches a wait that hangs.
        QVERIFY2(elapsed >= minMs && elapsed < minMs + 1000, qPrintable(QString::number(elapsed)));
    }

    // A second block handed over while the first waits for a confirmation follows the first
    // instead of slipping its packets in between.
    void sendDataDuringWriteWait()
    {
        FakeModule module;
        module.mode = QLowEnergyService::WriteWithResponse;
        const QByteArray first = pattern(500);
        const QByteArray second = hex("01030400000002C5CE");
        int packetsWhenSecondReturned = -1;
        // Fires after 10 ms, halfway to the first packet's confirmation at 20 ms, so the second
        // call is made from inside the first one's wait.
        QTimer::singleShot(ModuleLatencyMs / 2, &module, [&] {
            module.sendData(second.constData(), second.size());
            packetsWhenSecondReturned = module.packets.size();
        });

        module.sendData(first.constData(), first.size());

        // The nested call has returned with still only the first packet written: it leaves its
        // data to the running call instead of writing or waiting itself.
        QCOMPARE(packetsWhenSecondReturned, 1);
        // Three packets for the 500 bytes and one for the nine bytes of the second block.
        QCOMPARE(module.packets.size(), 4);
        QCOMPARE(payloadOf(module.packets.mid(0, 3)), first);
        QCOMPARE(module.packets.at(3), hex("01") + second);
    }

    // In each row a single condition is wrong and the others are good, so the row shows that this
    // condition alone is enough to drop the data.
    void sendDataDropped_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("linkUp");
        QTest::addColumn<bool>("nullBuffer");
        QTest::addColumn<int>("count");
        QTest::newRow("port closed") << false << true << false << 10;
        QTest::newRow("no write characteristic") << true << false << false << 10;
        QTest::newRow("no bytes") << true << true << false << 0;
        QTest::newRow("negative count") << true << true << false << -1;
        QTest::newRow("null buffer") << true << true << true << 10;
    }
    void sendDataDropped()
    {
        QFETCH(bool, open);
        QFETCH(bool, linkUp);
        QFETCH(bool, nullBuffer);
        QFETCH(int, count);
        FakeModule module;
        module.open = open;
        module.linkUp = linkUp;
        const QByteArray data = pattern(10);
        // The null row keeps the count at 10, which makes the pointer itself the reason for
        // dropping and not an empty length.
        module.sendData(nullBuffer ? nullptr : data.constData(), count);
        QVERIFY(module.packets.isEmpty());
    }

    void receiveAssembly_data()
    {
        QTest::addColumn<QList<QByteArray>>("notifications");
        QTest::addColumn<QByteArray>("block");
        QTest::newRow("two packets") << QList<QByteArray>{hex("014142"), hex("0143")} << QByteArray("ABC");
        // The second notification adds no byte to the block, yet delivery is measured from it: at
        // about 100 + 240 ms rather than 240 ms after the start.
        QTest::newRow("header alone restarts the pause")
            << QList<QByteArray>{hex("0141"), hex("01")} << QByteArray("A");
        // The answer 02 51 00 arrives between two data packets. Its bytes must not get into the
        // block, nor may it cut the block in two.
        QTest::newRow("command answer in between")
            << QList<QByteArray>{hex("0141"), hex("025100"), hex("0142")} << QByteArray("AB");
    }
    // Notifications 100 ms apart make one block, delivered 240 ms after the last of them.
    void receiveAssembly()
    {
        QFETCH(QList<QByteArray>, notifications);
        QFETCH(QByteArray, block);
        constexpr int GapMs = 100;
        FakeModule module;
        QElapsedTimer clock;
        ReadLog log(module, clock);
        qint64 lastAt = -1;
        clock.start();
        for (int i = 0; i < notifications.size(); ++i) {
            const QByteArray value = notifications.at(i);
            // The value is captured by copy because the loop variable is gone when the timer
            // fires. The references stay valid, since these locals live until the test ends.
            QTimer::singleShot(i * GapMs, &module, [&, value] {
                lastAt = clock.elapsed();
                module.notify(value);
            });
        }

        // Made before the event loop runs, so the block cannot be missed: the timers above fire
        // only inside wait().
        QSignalSpy reads(&log, &ReadLog::blockRead);
        QVERIFY(reads.wait(2000));
        QCOMPARE(log.blocks, QList<QByteArray>{block});
        const qint64 pause = log.times.first() - lastAt;
        // The slack of 200 ms is shorter than another pause of 240 ms, so a pause that was run
        // through twice is still noticed.
        QVERIFY2(pause >= ReceivePauseMs && pause < ReceivePauseMs + TimerSlackMs, qPrintable(QString::number(pause)));
        // Waits longer than one more pause to make sure that nothing is left over for a second
        // block.
        QVERIFY(!reads.wait(ReceivePauseMs + 100));
    }

    void ignoredNotifications_data()
    {
        // Whether a read request is outstanding. The rows with true show that the value itself is
        // rejected although an answer is expected; the row with false has a well-formed answer
        // that nobody asked for.
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("empty value") << true << QByteArray();
        QTest::newRow("unknown packet kind") << true << hex("034142");
        QTest::newRow("unknown command answer") << true << hex("025200");
        QTest::newRow("command header alone") << true << hex("02");
        QTest::newRow("answer without a command") << false << hex("02500056");
    }
    void ignoredNotifications()
    {
        QFETCH(bool, pending);
        QFETCH(QByteArray, value);
        FakeModule module;
        // Keeps the fake from replying to the pending read, whose valid answer would raise one of
        // the signals that must stay silent.
        module.answerCommands = false;
        if (pending)
            module.readUartConfigIndex();
        QElapsedTimer clock;
        ReadLog log(module, clock);
        clock.start();
        // All answer signals are watched, not only that of the pending command, so an answer
        // credited to the wrong register is noticed too.
        const QList<const char *> answers{
            SIGNAL(rfDeviceNameReceived(QString)), SIGNAL(uartConfigIndexReceived(int)),
            SIGNAL(rfStaticPassKeyReceived(QString)), SIGNAL(rfAdvertisingFlagsReceived(int)),
            SIGNAL(rfDeviceNameWritten(bool)), SIGNAL(uartConfigIndexWritten(bool)),
            SIGNAL(rfStaticPassKeyWritten(bool)), SIGNAL(rfAdvertisingFlagsWritten(bool))};
        // QSignalSpy cannot be copied, so the list holds shared pointers to the spies.
        QList<QSharedPointer<QSignalSpy>> spies;
        for (const char *signal : answers)
            spies << QSharedPointer<QSignalSpy>::create(&module, signal);
        QSignalSpy reads(&log, &ReadLog::blockRead);

        module.notify(value);

        // Answers are emitted at once, data only after the pause.
        for (const auto &spy : spies)
            QCOMPARE(spy->count(), 0);
        // Waits beyond the receive pause, since a value wrongly taken for data would be delivered
        // only then.
        QVERIFY(!reads.wait(ReceivePauseMs + 100));
    }

    void readAnswers_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        // Failure is told by value: -1 for the numbers and a null string for the texts.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("nullText");
        const QByteArray name = SIGNAL(rfDeviceNameReceived(QString));
        const QByteArray uart = SIGNAL(uartConfigIndexReceived(int));
        const QByteArray key = SIGNAL(rfStaticPassKeyReceived(QString));
        const QByteArray flags = SIGNAL(rfAdvertisingFlagsReceived(int));
        // After the status 00 come 41 42 00 43. The text ends at the zero byte, so the 43 behind
        // it must not appear.
        QTest::newRow("name up to the zero byte") << QByteArray("readRfDeviceName") << name << hex("021002")
                                                  << hex("02500041420043") << QVariant(QStringLiteral("AB")) << false;
        QTest::newRow("name without zero byte") << QByteArray("readRfDeviceName") << name << hex("021002")
                                                << hex("0250004142") << QVariant(QStringLiteral("AB")) << false;
        QTest::newRow("name in UTF-8") << QByteArray("readRfDeviceName") << name << hex("021002")
                                       << hex("02500042C3BC") << QVariant(QStringLiteral("B\u00FC")) << false;
        // Name bytes follow the status FF here, but a refused read must not pass them on.
        QTest::newRow("name refused") << QByteArray("readRfDeviceName") << name << hex("021002")
                                      << hex("0250FF4142") << QVariant(QString()) << true;
        QTest::newRow("name, header only") << QByteArray("readRfDeviceName") << name << hex("021002")
                                           << hex("0250") << QVariant(QString()) << true;
        QTest::newRow("uart index") << QByteArray("readUartConfigIndex") << uart << hex("02100B")
                                    << hex("02500056") << QVariant(86) << false;
        // The byte FF has to be read as unsigned. As a signed char it would become -1, the value
        // that reports a failure.
        QTest::newRow("uart index 255") << QByteArray("readUartConfigIndex") << uart << hex("02100B")
                                        << hex("025000FF") << QVariant(255) << false;
        QTest::newRow("uart index failed") << QByteArray("readUartConfigIndex") << uart << hex("02100B")
                                           << hex("02500156") << QVariant(-1) << false;
        QTest::newRow("uart index, header only") << QByteArray("readUartConfigIndex") << uart << hex("02100B")
                                                 << hex("0250") << QVariant(-1) << false;
        // The status says success but the value byte is absent, so the length has to be checked
        // apart from the status.
        QTest::newRow("uart index, status only") << QByteArray("readUartConfigIndex") << uart << hex("02100B")
                                                 << hex("025000") << QVariant(-1) << false;
        QTest::newRow("pass key") << QByteArray("readRfStaticPassKey") << key << hex("021012")
                                  << hex("025000313233343536") << QVariant(QStringLiteral("123456")) << false;
        QTest::newRow("advertising flags") << QByteArray("readRfAdvertisingFlags") << flags << hex("02101D")
                                           << hex("02500003") << QVariant(3) << false;
        QTest::newRow("advertising flags, status only") << QByteArray("readRfAdvertisingFlags") << flags
                                                        << hex("02101D") << hex("025000") << QVariant(-1) << false;
    }
    void readAnswers()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QByteArray, signal);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        QFETCH(QVariant, value);
        QFETCH(bool, nullText);
        FakeModule module;
        module.answerCommands = false;
        QSignalSpy spy(&module, signal.constData());
        // Catches a signal name that does not exist, which would otherwise show only as a count of
        // 0.
        QVERIFY(spy.isValid());

        // Caller and module share a thread, so the slot runs at once and its request is already
        // recorded on the next line.
        QVERIFY(QMetaObject::invokeMethod(&module, slot.constData()));
        QCOMPARE(module.packets, QList<QByteArray>{request});
        module.notify(answer);

        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0), value);
        // Qt treats a null and an empty string as equal, so the comparison above cannot tell a
        // failed read from an empty name. This check can.
        QCOMPARE(spy.at(0).at(0).toString().isNull(), nullText);
    }

    void writeAnswers_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("done");
        QTest::newRow("device name") << QByteArray("writeRfDeviceName") << QVariant(QStringLiteral("Bridge 7"))
                                     << QByteArray(SIGNAL(rfDeviceNameWritten(bool)))
                                     << hex("021102") + QByteArray("Bridge 7") << hex("025100") << true;
        // The name is written as Latin-1, with the single byte FC for the u umlaut, while the read
        // test expects UTF-8 with C3 BC. The answer without a status byte counts as success.
        QTest::newRow("device name in Latin-1, header-only answer")
            << QByteArray("writeRfDeviceName") << QVariant(QStringLiteral("Br\u00FCcke"))
            << QByteArray(SIGNAL(rfDeviceNameWritten(bool))) << hex("0211024272FC636B65") << hex("0251") << true;
        // Any status other than 00 means the write was not done: 01 here, FF in the pass key row.
        QTest::newRow("uart index failed") << QByteArray("writeUartConfigIndex") << QVariant(86)
                                           << QByteArray(SIGNAL(uartConfigIndexWritten(bool))) << hex("02110B56")
                                           << hex("025101") << false;
        QTest::newRow("pass key refused") << QByteArray("writeRfStaticPassKey") << QVariant(QStringLiteral("123456"))
                                          << QByteArray(SIGNAL(rfStaticPassKeyWritten(bool)))
                                          << hex("021112313233343536") << hex("0251FF") << false;
        QTest::newRow("advertising flags") << QByteArray("writeRfAdvertisingFlags") << QVariant(3)
                                           << QByteArray(SIGNAL(rfAdvertisingFlagsWritten(bool))) << hex("02111D03")
                                           << hex("025100") << true;
    }
    void writeAnswers()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QVariant, argument);
        QFETCH(QByteArray, signal);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        QFETCH(bool, done);
        FakeModule module;
        module.answerCommands = false;
        QSignalSpy spy(&module, signal.constData());
        QVERIFY(spy.isValid());

        // invokeMethod() looks for a slot whose parameter types match by name, so the number kept
        // in the variant must be passed as uchar and not as int.
        const bool invoked = argument.userType() == QMetaType::QString
                                 ? QMetaObject::invokeMethod(&module, slot.constData(),
                                                             Q_ARG(QString, argument.toString()))
                                 : QMetaObject::invokeMethod(&module, slot.constData(),
                                                             Q_ARG(uchar, uchar(argument.toUInt())));
        QVERIFY(invoked);
        QCOMPARE(module.packets, QList<QByteArray>{request});
        module.notify(answer);

        // One answer gives one signal, and its flag carries the outcome; a failed write is
        // reported too and not swallowed.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), done);
    }

    void commandsNeedTheLink()
    {
        FakeModule module;
        module.linkUp = false;
        QSignalSpy answers(&module, &CBluetoothInterface::uartConfigIndexReceived);
        module.readUartConfigIndex();
        module.writeUartConfigIndex(86);
        QVERIFY(module.packets.isEmpty());
        // Waits 140 ms, well past the 20 ms the fake needs, so an answer to a request that slipped
        // through would have arrived.
        QVERIFY(!answers.wait(2 * ModuleLatencyMs + 100));
    }

    // What the controller is made for shows the parts of the port name that reached it.
    void portNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("address");
        // The text of an unset QBluetoothAddress, expected when the port name has no address part.
        const QString none = QStringLiteral("00:00:00:00:00:00");
        QTest::newRow("name, address and class")
            << "Bridge,AA:BB:CC:DD:EE:FF,7936" << "Bridge" << "AA:BB:CC:DD:EE:FF";
        QTest::newRow("name and address") << "Bridge,AA:BB:CC:DD:EE:FF" << "Bridge" << "AA:BB:CC:DD:EE:FF";
        QTest::newRow("name alone") << "Bridge" << "Bridge" << none;
        // The third part is no number, but that must not cost the other two: name and address are
        // still used.
        QTest::newRow("class not a number") << "Bridge,AA:BB:CC:DD:EE:FF,x1" << "Bridge" << "AA:BB:CC:DD:EE:FF";
        QTest::newRow("empty name") << ",AA:BB:CC:DD:EE:FF,0" << "" << "AA:BB:CC:DD:EE:FF";
    }
    void portNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, deviceName);
        QFETCH(QString, address);
        // The real class is used here, because the controller it creates is what shows how the
        // port name was split.
        CBluetoothInterface iface;
        iface.setPortName(name);
        QCOMPARE(iface.portName(), deviceName);
        QString remoteAddress;
        QString remoteName;
        // The controller has to be examined inside this signal: it is still a child of the
        // interface then, whereas after a failed open it is deleted.
        connect(&iface, &CBluetoothInterface::disconnected, this, [&] {
            if (auto *controller = iface.findChild<QLowEnergyController *>()) {
                remoteAddress = controller->remoteAddress().toString();
                remoteName = controller->remoteName();
            }
        });
        // The open is expected to fail. It only serves to make the interface create a controller.
        QVERIFY(!iface.openPort());
        QCOMPARE(remoteAddress, address);
        QCOMPARE(remoteName, deviceName);
    }

    // No adapter on this machine: the controller fails at once, from inside its own call, and
    // must outlive that emission.
    void openWithoutAdapter()
    {
        CBluetoothInterface iface;
        iface.setPortName(QStringLiteral("Bridge,AA:BB:CC:DD:EE:FF,7936"));
        QSignalSpy connectedSpy(&iface, &CBluetoothInterface::connected);
        QSignalSpy disconnectedSpy(&iface, &CBluetoothInterface::disconnected);
        // A QPointer turns null when its object is destroyed, so it shows when the controller goes
        // without keeping it alive.
        QPointer<QLowEnergyController> controller;
        connect(&iface, &CBluetoothInterface::disconnected, this,
                [&] { controller = iface.findChild<QLowEnergyController *>(); });

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!iface.openPort());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        // A failed open is reported by exactly one disconnected(), and connected() must never have
        // been emitted.
        QCOMPARE(disconnectedSpy.count(), 1);
        QCOMPARE(connectedSpy.count(), 0);
        QVERIFY(!iface.isPortOpen());
        // Still alive after openPort() has returned: deleting it during its own signal would pull
        // the object away from under the call in progress.
        QVERIFY(!controller.isNull());
        // The deletion follows once the event loop runs, which this macro does while it polls.
        QTRY_VERIFY_WITH_TIMEOUT(controller.isNull(), 1000);

        clock.restart();
        // After a failed open there is no connection left to take down, so closing succeeds
        // without a wait.
        QVERIFY(iface.closePort());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

        // Opened again with a controller of its own.
        QVERIFY(!iface.openPort());
        QCOMPARE(disconnectedSpy.count(), 2);
        // The handler has set the pointer again, this time to the controller of the second
        // attempt, which must live and be deleted in the same way.
        QVERIFY(!controller.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(controller.isNull(), 1000);
        const QByteArray data = pattern(10);
        // There is no open port or controller now. The two calls have no result to compare; the
        // test expects them to return without touching the deleted controller.
        iface.sendData(data.constData(), data.size());
        iface.readUartConfigIndex();
    }
};

// The QCoreApplication made here supplies the event loop on which the timers, waits and deferred
// deletions of these tests depend.
QTEST_GUILESS_MAIN(TestBluetoothInterface)
#include "tst_cbluetoothinterface.moc"
