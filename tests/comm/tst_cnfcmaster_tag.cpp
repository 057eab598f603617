// The NFC master with the NFC interface, the PC/SC daemon, the virtual reader and the tag
// emulator, wired as the backend wires them.
#include "cnfcinterface.h"
#include "cnfcmaster.h"
#include "vpcdtag.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

constexpr int TagChangeMs = 5000;
// A few ticks and reader exchanges.
constexpr int AnswerMs = 3000;

// Four registers at 100: blocks 25 to 27, each block's old and new bytes on the tag.
constexpr int WriteAddress = 100;
const QByteArray WrittenRegisters = hex("1234567800010002");
const QList<QByteArray> OldBlocks{hex("11112222"), hex("33334444"), hex("b3370000")};
const QList<QByteArray> NewBlocks{hex("34127856"), hex("01000200"), hex("3205ffff")};
constexpr int FirstWriteBlock = WriteAddress / 4;

CRequest makeRequest(ENUM_REQUEST_TYPE type, int readAddress, int readLength, int writeAddress = 0,
                     const QByteArray &data = QByteArray())
{
    CRequest r;
    r.type = type;
    r.readAddress = quint16(readAddress);
    r.readLength = quint16(readLength);
    r.writeAddress = quint16(writeAddress);
    r.writeLength = quint16(data.size());
    r.data = data;
    return r;
}

// Interface and master connected as the backend connects them, the scan included.
struct Connection
{
    Connection()
    {
        QObject::connect(&nfc, SIGNAL(targetConnectionChanged(bool)), &master, SLOT(targetConnected(bool)));
        QObject::connect(&nfc, SIGNAL(ndefRecordsRead(NdefRecordList)), &master,
                         SLOT(ndefRecordsRead(NdefRecordList)));
        QObject::connect(&master, SIGNAL(readNdefMessages()), &nfc, SLOT(readNdefMessages()));
        QObject::connect(&nfc, &CBaseInterface::dataRead, &master,
                         qOverload<const char *, int>(&CNfcMaster::resolveResponse));
        QObject::connect(&master, &CProtocolMaster::write, &nfc, &CNfcInterface::sendData);
        QObject::connect(&master, &CNfcMaster::targetConnectionChanged, &master, [this](bool connected) {
            if (connected) {
                master.buildRequests({makeRequest(REQUEST_SCAN, CNfcMaster::maxAddress(), 16),
                                      makeRequest(REQUEST_SCAN, 128, 6)});
            }
        });
    }

    CNfcInterface nfc;
    CNfcMaster master;
};

} // namespace

class TestCNfcMasterTag : public QObject
{
    Q_OBJECT

private slots:
    void scanReadAndWrite()
    {
        VpcdTag tag;
        // Four registers 0x1234, 0x5678, 0x0001, 0x0002 at 100, low byte first, and their CRC.
        QVERIFY2(tag.lay({QStringLiteral("--area"), QStringLiteral("100:3412785601000200")}),
                 qPrintable(tag.errorString()));
        Connection c;
        QSignalSpy scans(&c.master, &CProtocolMaster::scanResponse);
        QSignalSpy data(&c.master, &CProtocolMaster::dataResponse);
        QSignalSpy acks(&c.master, &CProtocolMaster::ack);
        QSignalSpy warnings(&c.master, &CMessageSender::warningMessage);
        QVERIFY(c.nfc.openPort());

        QVERIFY(scans.wait(TagChangeMs));
        QCOMPARE(scans.at(0).at(0).toStringList(), (QStringList{"987202", "1.05"}));

        c.master.buildRequest(makeRequest(REQUEST_READ_PARA, 100, 8));
        QVERIFY(data.wait(AnswerMs));
        QCOMPARE(data.at(0).at(0).toByteArray(), hex("0064 1234 5678 0001 0002"));

        // Two registers at 200, and the value 1 by itself at 300.
        c.master.buildRequest(makeRequest(REQUEST_WRITE_PARA, 0, 0, 200, hex("1234abcd")));
        c.master.buildRequest(makeRequest(REQUEST_CLEAR_ERROR_LOG, 0, 0, 300, hex("0100")));
        // One for each write, the two blocks at 200 being one write.
        QTRY_COMPARE_WITH_TIMEOUT(acks.count(), 2, AnswerMs);
        // Read back as the device would read them.
        c.master.buildRequest(makeRequest(REQUEST_READ_PARA, 300, 2));
        QVERIFY(data.wait(AnswerMs));
        QCOMPARE(data.at(1).at(0).toByteArray(), hex("012c 0001"));
        QCOMPARE(warnings.count(), 0);

        tag.remove();
        const QByteArray image = tag.image();
        QCOMPARE(image.size(), 1024);
        QCOMPARE(image.mid(200, 8), hex("3412cdab bb3e ffff"));
        QCOMPARE(image.mid(300, 4), hex("0100 0020"));
        QCOMPARE(image.mid(100, 10), hex("3412785601000200 3205"));
    }

    // A write that would run past the last block reaches no block, least of all block 0.
    void writePastTheEnd()
    {
        VpcdTag tag;
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        Connection c;
        QSignalSpy scans(&c.master, &CProtocolMaster::scanResponse);
        QSignalSpy acks(&c.master, &CProtocolMaster::ack);
        QSignalSpy logs(&c.master, &CMessageSender::logMessage);
        QVERIFY(c.nfc.openPort());
        QVERIFY(scans.wait(TagChangeMs));
        c.master.buildRequest(makeRequest(REQUEST_WRITE_PARA, 0, 0, 1020, hex("12345678")));
        c.master.buildRequest(makeRequest(REQUEST_WRITE_PARA, 0, 0, 1016, hex("abcd")));
        QVERIFY(acks.wait(AnswerMs));
        QVERIFY(!acks.wait(500));
        QCOMPARE(acks.count(), 1);

        tag.remove();
        const QByteArray image = tag.image();
        QCOMPARE(image.size(), 1024);
        QCOMPARE(image.mid(1016, 8), hex("cdab 149f 00000000"));
        // The capability container is intact, and so is everything up to the written block.
        QCOMPARE(image.left(5), hex("e1408001 03"));
        QCOMPARE(image.mid(136, 1016 - 136), QByteArray(1016 - 136, '\0'));
    }

    // Without the device information record the scan reports what went wrong.
    void tagWithoutDeviceRecord()
    {
        VpcdTag tag;
        QVERIFY2(tag.lay({QStringLiteral("--no-devinfo")}), qPrintable(tag.errorString()));
        Connection c;
        QSignalSpy scans(&c.master, &CProtocolMaster::scanResponse);
        QSignalSpy warnings(&c.master, &CMessageSender::warningMessage);
        QVERIFY(c.nfc.openPort());
        QVERIFY(warnings.wait(TagChangeMs));
        QCOMPARE(warnings.at(0).at(1).toString(), QStringLiteral("Scan: Scan for NFC device went wrong!"));
        QCOMPARE(scans.count(), 0);
    }

    // Requests made while the tag is away wait for the next tag.
    void requestsWaitForTheTag()
    {
        Connection c;
        QSignalSpy data(&c.master, &CProtocolMaster::dataResponse);
        QSignalSpy scans(&c.master, &CProtocolMaster::scanResponse);
        QVERIFY(c.nfc.openPort());
        c.master.buildRequest(makeRequest(REQUEST_READ_PARA, 128, 6));
        QVERIFY(!data.wait(500));

        VpcdTag tag;
        // Laying the tag runs the event loop: the answer may come before it returns.
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(data.count(), 1, TagChangeMs);
        QCOMPARE(data.at(0).at(0).toByteArray(), hex("0080 0000 0000 0069"));
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 1, AnswerMs);
        // The tag's own scan came first.
        QCOMPARE(tag.commandLog(), VpcdTag::arrivalScan() + QStringList{"232001"});
    }

    // The tag leaves before, during or after a block of a three-block write. The data area is
    // then the new one with its CRC and the write acknowledged, or the write is refused; the
    // next tag hears its own scan first and nothing of the write.
    void tagLeavesDuringWrite_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("block");
        for (const char *when : {"before", "during", "after"}) {
            for (int block = FirstWriteBlock; block < FirstWriteBlock + NewBlocks.size(); ++block)
                QTest::addRow("%s block %d", when, block) << QString::fromLatin1(when) << block;
        }
    }
    void tagLeavesDuringWrite()
    {
        QFETCH(QString, when);
        QFETCH(int, block);
        const QString leaveAt = QStringLiteral("%1:21%2").arg(when).arg(block, 2, 16, QLatin1Char('0'));
        VpcdTag tag;
        QVERIFY2(tag.lay({QStringLiteral("--area"), QStringLiteral("100:1111222233334444"), QStringLiteral("--leave"),
                          leaveAt}),
                 qPrintable(tag.errorString()));
        Connection c;
        QSignalSpy scans(&c.master, &CProtocolMaster::scanResponse);
        QSignalSpy acks(&c.master, &CProtocolMaster::ack);
        QSignalSpy nacks(&c.master, &CProtocolMaster::nack);
        QSignalSpy logs(&c.master, &CMessageSender::logMessage);
        QSignalSpy warnings(&c.master, &CMessageSender::warningMessage);
        QSignalSpy presence(&c.master, &CNfcMaster::targetConnectionChanged);
        QVERIFY(c.nfc.openPort());
        QVERIFY(scans.wait(TagChangeMs));

        c.master.buildRequest(makeRequest(REQUEST_WRITE_PARA, 0, 0, WriteAddress, WrittenRegisters));
        QTRY_COMPARE_WITH_TIMEOUT(presence.count(), 2, TagChangeMs);
        QCOMPARE(presence.at(1).at(0).toBool(), false);
        tag.remove();
        // Blocks before the one it left at are on the tag, and that one too unless it left first.
        const int written = block - FirstWriteBlock + (when == QLatin1String("before") ? 0 : 1);
        QByteArray expected;
        for (int k = 0; k < NewBlocks.size(); ++k)
            expected += k < written ? NewBlocks.at(k) : OldBlocks.at(k);
        QCOMPARE(tag.image().mid(WriteAddress, 12), expected);
        QVERIFY(tag.commandLog().last().startsWith(leaveAt.section(QLatin1Char(':'), 1)));

        // Acknowledged only when the whole area with its CRC is there and the tag said so.
        const bool whole = when == QLatin1String("after") && block == FirstWriteBlock + NewBlocks.size() - 1;
        QCOMPARE(acks.count(), whole ? 1 : 0);
        QCOMPARE(nacks.count(), whole ? 0 : 1);
        if (!whole)
            QVERIFY(logs.contains({QStringLiteral("Write Para: No answer from device!")}));

        // Another device's tag: its own scan first, none of the write's blocks.
        VpcdTag next;
        QVERIFY2(next.lay({QStringLiteral("--order-number"), QStringLiteral("4242")}), qPrintable(next.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 2, TagChangeMs);
        QCOMPARE(scans.at(1).at(0).toStringList(), (QStringList{"4242", "1.05"}));
        QVERIFY(!QTest::qWaitFor([&] { return next.commandLog().size() > VpcdTag::arrivalScan().size(); }, 300));
        QCOMPARE(next.commandLog(), VpcdTag::arrivalScan());
        QCOMPARE(acks.count() + nacks.count(), 1);
        QCOMPARE(warnings.count(), 0);
    }

    // A scan cut short by the departing tag leaves nothing behind: when the tag comes back its
    // own scan runs first and succeeds without a warning.
    void tagLeavesDuringScan_data()
    {
        QTest::addColumn<QString>("leaveAt");
        QTest::newRow("during the NDEF poll") << "during:230403";
        QTest::newRow("before the version read") << "before:232001";
        QTest::newRow("during the version read") << "during:232001";
    }
    void tagLeavesDuringScan()
    {
        QFETCH(QString, leaveAt);
        Connection c;
        QSignalSpy scans(&c.master, &CProtocolMaster::scanResponse);
        QSignalSpy warnings(&c.master, &CMessageSender::warningMessage);
        QSignalSpy presence(&c.master, &CNfcMaster::targetConnectionChanged);
        QVERIFY(c.nfc.openPort());
        {
            VpcdTag tag;
            QVERIFY2(tag.lay({QStringLiteral("--leave"), leaveAt}), qPrintable(tag.errorString()));
            QTRY_COMPARE_WITH_TIMEOUT(presence.count(), 2, TagChangeMs);
            tag.remove();
            QVERIFY(tag.commandLog().last().startsWith(leaveAt.section(QLatin1Char(':'), 1)));
        }
        QCOMPARE(scans.count(), 0);

        VpcdTag same;
        QVERIFY2(same.lay(), qPrintable(same.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 1, TagChangeMs);
        QCOMPARE(scans.at(0).at(0).toStringList(), (QStringList{"987202", "1.05"}));
        QVERIFY(!QTest::qWaitFor([&] { return same.commandLog().size() > VpcdTag::arrivalScan().size(); }, 300));
        QCOMPARE(same.commandLog(), VpcdTag::arrivalScan());
        QCOMPARE(warnings.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCNfcMasterTag)
#include "tst_cnfcmaster_tag.moc"
