/*
 * Runs CFlasher against a device played in the same process and checks what it sends, what it
 * reports and how it ends. Each flash test puts a ScriptedDevice on a flasher, sets the device's
 * fields to the wanted behaviour and calls exec(), during which telegrams and answers pass to and
 * fro as queued calls. Afterwards the test compares the recorded telegrams, the block count and
 * the rebuilt image with the firmware file. The device's fields must therefore be set before
 * exec(). Other tests call the static helpers for files, names and addresses directly. The
 * firmware files come from a Python script.
 */
#include "buildsettings.h"
#include "cflasher.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Lets the Python script write a firmware file to path. A script that fails gives an empty string,
// so callers can test the returned path instead of an exit code.
QString makeFirmware(const QString &path, const QStringList &options)
{
    const int rc = TestEnv::run(TestEnv::python(),
                                QStringList{TestEnv::sourcePath("tests/data/make_firmware.py"), path} + options);
    return rc == 0 ? path : QString();
}

// Reads 16 bits with the high byte first: 0x50 at offset and 0x00 after it give 0x5000.
quint16 word(const Modbus::UNION_MODBUS_RD_WR &body, int offset)
{
    return quint16((body.data[offset] << 8) | body.data[offset + 1]);
}

// Answers the flasher's telegrams the way a device would, and plays its timer: wherever
// the flasher waits for time to pass (a pause, an ignored answer, a missing answer), the
// device fires the flasher's time-out at once.
class ScriptedDevice : public QObject
{
public:
    // The flasher is not owned and must outlive the device. The tests declare the flasher first,
    // so the device is destroyed before it.
    explicit ScriptedDevice(CFlasher *flasher)
        : m_flasher(flasher)
    {
        connect(flasher, &CFlasher::buildTelegram, this, &ScriptedDevice::onTelegram);
    }

    // State of the played device. A flash changes it through 0x57 telegrams, and the
    // identification answers follow it.
    bool inBootloader = false;
    QString productCode = QStringLiteral("4620X01");
    // Takes the place of productCode when the device goes back to its application, as if the new
    // firmware named another product. Empty keeps the old code.
    QString productCodeAfterFlash;
    QString vendor = QString::fromLatin1(BuildSettings::DeviceVendor);
    // Number of identification requests still to be left unanswered; it counts down with each one,
    // so a test can set it again for a second flash.
    int didMisses = 0;
    // Index from 0 of the block that gets no answer; -1 matches no block. abortAtBlock counts the
    // same way.
    int refuseBlock = -1;
    int abortAtBlock = -1;
    quint16 configMode = 0;
    quint16 configBlockSize = 224;
    bool answerFlashConfig = true;

    // Telegrams in the order they were sent; functionCodes and bodies grow together, so the same
    // index in both means the same telegram.
    QList<uchar> functionCodes;
    QList<Modbus::UNION_MODBUS_RD_WR> bodies;
    // Firmware as the device would hold it, put together from the addresses in the block
    // telegrams, so a wrong address shows up as a wrong image.
    QByteArray image;
    int blocks = 0;

private:
    void onTelegram(uchar functionCode, uint byteCount, Modbus::UNION_MODBUS_RD_WR body)
    {
        Q_UNUSED(byteCount);
        functionCodes.append(functionCode);
        bodies.append(body);
        // Queued, so that the flasher's own emit has returned before the answer reaches it. A
        // direct call would enter handleResponse() while the flasher is still sending. The body is
        // captured by value because the parameter is gone by then.
        QMetaObject::invokeMethod(this, [this, functionCode, body] { handle(functionCode, body); },
                                  Qt::QueuedConnection);
    }

    void handle(uchar functionCode, const Modbus::UNION_MODBUS_RD_WR &body)
    {
        Modbus::UNION_MODBUS_RD_WR answer;
        // Bytes that no case fills must be 0, not whatever was on the stack.
        std::memset(answer.data, 0, sizeof answer.data);
        bool answered = true;
        switch (functionCode) {
        case 0x2B:
            if (didMisses > 0) {
                --didMisses;
                answered = false;
            } else {
                fillIdentification(answer);
            }
            break;
        case 0x57:
            // The last register of the switch telegram selects the target: 1 is the bootloader,
            // any other value the application.
            inBootloader = word(body, 9) == 1;
            if (!inBootloader && !productCodeAfterFlash.isEmpty())
                productCode = productCodeAfterFlash;
            break;
        case 0x03:
            // Only the read at 0x5000 can be left unanswered; a read at another address still gets
            // the configuration.
            if (word(body, 0) == 0x5000 && !answerFlashConfig) {
                answered = false;
                break;
            }
            // Four data bytes follow: the mode, then the block size, both high byte first. A block
            // size of 224 goes out as 0x00 0xE0.
            answer.data[0] = 4;
            answer.data[1] = uchar(configMode >> 8);
            answer.data[2] = uchar(configMode);
            answer.data[3] = uchar(configBlockSize >> 8);
            answer.data[4] = uchar(configBlockSize);
            break;
        case 0x59: {
            // Counted before the block is refused or aborted, so blocks includes that one too:
            // refuseBlock = 1 ends with blocks at 2.
            const int index = blocks++;
            if (index == abortAtBlock) {
                m_flasher->exit(-1);
                // Leaves without an answer and without a time-out, so the device adds nothing
                // after the abort.
                return;
            }
            if (index == refuseBlock) {
                answered = false;
                break;
            }
            const int length = body.data[4];
            // Turns the address back into a byte offset. In mode 1 it is a block number, so 2 with
            // blocks of 128 means byte 256; otherwise it counts words, so 112 means byte 224.
            const int offset = configMode == 1 ? word(body, 0) * configBlockSize : word(body, 0) * 2;
            if (image.size() < offset + length)
                image.resize(offset + length);
            // The image has grown to offset + length just before, so the copy stays inside it. It
            // never grows past the end of a block, so padding sent after the last byte would make
            // the image longer than the file.
            std::memcpy(image.data() + offset, body.data + 5, size_t(length));
            break;
        }
        default:
            answered = false;
        }
        if (answered)
            m_flasher->handleResponse(answer);
        // Time passes: pauses end, ignored or missing answers run into their time-out.
        const CFlasher::ENUM_STATES s = m_flasher->currentState();
        // Judged by the state after the answer was handled. A block is always followed by a pause;
        // an identification that leaves the flasher in STATE_READ_DID has not moved it on; a
        // switch telegram needs a time-out only in the two states named here.
        const bool pause = functionCode == 0x59
            || (functionCode == 0x2B && s == CFlasher::STATE_READ_DID)
            || (functionCode == 0x57
                && (s == CFlasher::STATE_WAIT_RESTART || s == CFlasher::STATE_GOTO_APPLICATION));
        if (!answered || pause) {
            // Queued like the answers, so the time-out runs after this handler has returned and
            // not inside it.
            QMetaObject::invokeMethod(m_flasher, "timeout", Qt::QueuedConnection);
        }
    }

    // Builds the identification answer: a fixed head, the number of objects at byte 5, then from
    // byte 6 each object as id, length and text. Product code "4620X01" becomes 1, 7 and its seven
    // characters; in the bootloader it is "BL-4620X01" with length 10.
    void fillIdentification(Modbus::UNION_MODBUS_RD_WR &answer)
    {
        const QStringList objects{vendor, inBootloader ? "BL-" + productCode : productCode, "V1.05"};
        answer.data[0] = 0x0E;
        answer.data[1] = 0x01;
        answer.data[5] = uchar(objects.size());
        int pos = 6;
        for (int i = 0; i < objects.size(); ++i) {
            const QByteArray text = objects.at(i).toLatin1();
            answer.data[pos++] = uchar(i);
            answer.data[pos++] = uchar(text.size());
            std::memcpy(answer.data + pos, text.constData(), size_t(text.size()));
            pos += text.size();
        }
    }

    CFlasher *m_flasher;
};

} // namespace

// Test cases for CFlasher; m_file300 is made once and only read afterwards, so the tests do not
// depend on their order.
class TestCFlasher : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file300;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // With 300 bytes the last block is a short one: 224 + 76, or 128 + 128 + 44.
        m_file300 = makeFirmware(m_dir.filePath("fw300.bin"), {"--device", "4620", "--size", "300"});
        QVERIFY(!m_file300.isEmpty());
    }

    void fileValidity_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("version");
        // A name matches when it is part of the file's device number, and one match in the list is
        // enough: 56 and 67 are both found in 567, 58 is not.
        QTest::newRow("contains 56") << QStringList{"--device", "567"} << QStringList{"56"} << true << "1.05";
        QTest::newRow("one of 9, 67") << QStringList{"--device", "567"} << QStringList{"9", "67"} << true << "1.05";
        QTest::newRow("58 not contained") << QStringList{"--device", "567"} << QStringList{"58"} << false << "";
        QTest::newRow("empty name matches nothing") << QStringList{"--device", "567"} << QStringList{""} << false << "";
        QTest::newRow("bad CRC") << QStringList{"--device", "567", "--bad-crc"} << QStringList{"567"} << false << "";
        QTest::newRow("15 bytes") << QStringList{"--device", "567", "--size", "15"} << QStringList{"567"} << false
                                  << "";
        // The smallest valid file is 16 bytes, one more than the row above. Version 2.3 is
        // reported with a two-digit minor part, 2.03.
        QTest::newRow("16 bytes, header only") << QStringList{"--device", "567", "--size", "16", "--version", "2.3"}
                                               << QStringList{"567"} << true << "2.03";
        QTest::newRow("odd length") << QStringList{"--device", "567", "--size", "301"} << QStringList{"567"} << true
                                    << "1.05";
    }
    void fileValidity()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, names);
        QFETCH(bool, valid);
        QFETCH(QString, version);
        const QString path = makeFirmware(m_dir.filePath("check.bin"), options);
        QVERIFY(!path.isEmpty());
        // A marker that shows whether the version was written: a rejected file must leave the
        // caller's string as it was.
        QString found = QStringLiteral("untouched");
        QCOMPARE(CFlasher::isFirmwareFileValid(names, path, &found), valid);
        QCOMPARE(found, valid ? version : QStringLiteral("untouched"));
        QVERIFY(!CFlasher::isFirmwareFileValid(names, m_dir.filePath("missing.bin"), &found));
    }

    void latestFile()
    {
        // Three files would win by version alone but must not count: d.bin has a bad CRC, e.bin
        // belongs to another device and f.txt has the wrong ending. That leaves a, b and c.
        QTemporaryDir dir;
        makeFirmware(dir.filePath("a.bin"), {"--device", "4620", "--version", "1.09"});
        makeFirmware(dir.filePath("b.bin"), {"--device", "4620", "--version", "1.10"});
        makeFirmware(dir.filePath("c.bin"), {"--device", "4620", "--version", "1.10"});
        makeFirmware(dir.filePath("d.bin"), {"--device", "4620", "--version", "9.00", "--bad-crc"});
        makeFirmware(dir.filePath("e.bin"), {"--device", "1234", "--version", "7.00"});
        makeFirmware(dir.filePath("f.txt"), {"--device", "4620", "--version", "8.00"});
        const auto latest = CFlasher::getLatestFirmwareFile({"4620"}, dir.path());
        QCOMPARE(latest.first, QStringLiteral("1.10"));
        // b.bin and c.bin have the same version; the first by name is expected.
        QCOMPARE(latest.second, QDir(dir.path()).absoluteFilePath("b.bin"));
        const auto files = CFlasher::getFirmwareFiles({"4620"}, dir.path());
        QCOMPARE(files.size(), 3);
        QCOMPARE(files.value(QDir(dir.path()).absoluteFilePath("a.bin")), QStringLiteral("1.09"));
        QCOMPARE(CFlasher::getLatestFirmwareFile({"9999"}, dir.path()), qMakePair(QString(), QString()));
    }

    void productCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bootloader");
        // The name loses a leading "BL-" and everything from a capital X on, so "BL-1234X01" gives
        // "1234". Both rules depend on case, as the lower-case rows show.
        QTest::newRow("bootloader code") << "BL-1234X01" << "1234" << true;
        QTest::newRow("x last") << "1234x" << "1234x" << false;
        QTest::newRow("X inside") << "12X4" << "12" << false;
        QTest::newRow("lower-case bl") << "bl-1234" << "bl-1234" << false;
    }
    void productCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, bootloader);
        QCOMPARE(CFlasher::adjustDeviceName(code), name);
        QCOMPARE(CFlasher::isBootLoader(code), bootloader);
    }

    void blockAddresses()
    {
        CFlasher::STRUCT_FLASH_CONFIG byBlock{1, 128};
        CFlasher::STRUCT_FLASH_CONFIG byWord;
        // Byte offset 256 is block number 2 with blocks of 128. By words the offset is halved,
        // whatever the block size: 224 gives 112.
        QCOMPARE(CFlasher::calculateNextAddress(byBlock, 256), 2);
        QCOMPARE(CFlasher::calculateNextAddress(byWord, 224), 112);
        QCOMPARE(CFlasher::calculateNextAddress(byWord, 448), 224);
        // A block size of 0 must give address 0, not a division by zero.
        QCOMPARE(CFlasher::calculateNextAddress({1, 0}, 448), 0);
        // The 16-bit address field: 128 KiB by words, 65536 blocks by block number.
        QVERIFY(CFlasher::imageFits(byWord, 131072));
        QVERIFY(!CFlasher::imageFits(byWord, 131073));
        QVERIFY(CFlasher::imageFits(byBlock, 65536 * 128));
        QVERIFY(!CFlasher::imageFits(byBlock, 65536 * 128 + 1));
    }

    void flash_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<bool>("startInBootloader");
        QTest::addColumn<QList<int>>("progress");
        // The values agree with bytes sent * 99 / 300, rounded down: 224 gives 73, 128 gives 42,
        // 256 gives 84 and the full 300 gives 99. The last step to 100 is not tied to a block.
        QTest::newRow("word addresses, 224") << 0 << 224 << false << QList<int>{73, 99, 100};
        QTest::newRow("block addresses, 128") << 1 << 128 << false << QList<int>{42, 84, 99, 100};
        QTest::newRow("already in bootloader") << 0 << 224 << true << QList<int>{73, 99, 100};
    }
    void flash()
    {
        QFETCH(int, mode);
        QFETCH(int, blockSize);
        QFETCH(bool, startInBootloader);
        QFETCH(QList<int>, progress);
        CFlasher flasher(m_file300);
        ScriptedDevice device(&flasher);
        device.configMode = quint16(mode);
        device.configBlockSize = quint16(blockSize);
        device.inBootloader = startInBootloader;
        QSignalSpy started(&flasher, &CFlasher::updateStarted);
        QSignalSpy percent(&flasher, &CFlasher::updateProgress);
        QSignalSpy done(&flasher, &CFlasher::updateDone);
        // Whatever the result sets off (a re-scan, a message box) finds the flash ended, so
        // an abort from there cannot report a second, failed end.
        bool runningAtResult = true;
        connect(&flasher, &CFlasher::updateDone, &flasher, [&] { runningAtResult = flasher.isRunning(); });

        QCOMPARE(flasher.exec(), 0);
        QVERIFY(!runningAtResult);
        QCOMPARE(device.image, TestEnv::readFile(m_file300));
        QCOMPARE(started.count(), 1);
        QList<int> values;
        for (const auto &args : percent)
            values.append(args.at(0).toInt());
        QCOMPARE(values, progress);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 1);
        // The flasher must have sent the device back to its application.
        QCOMPARE(device.inBootloader, false);

        // Identification first; the first switch to the bootloader only from the application.
        QCOMPARE(device.functionCodes.first(), uchar(0x2B));
        QCOMPARE(device.functionCodes.at(1), uchar(0x57));
        if (startInBootloader)
            QCOMPARE(device.functionCodes.at(2), uchar(0x03));
        else
            QCOMPARE(device.functionCodes.mid(2, 3), (QList<uchar>{0x2B, 0x57, 0x03}));
        QCOMPARE(device.functionCodes.last(), uchar(0x2B));
        const Modbus::UNION_MODBUS_RD_WR gotoBody = device.bodies.at(1);
        // Layout of the switch telegram: address 0x5000, 3 registers, 6 data bytes, then the
        // 32-bit guard with its high word first and the target, here 1 for the bootloader.
        QCOMPARE(word(gotoBody, 0), quint16(0x5000));
        QCOMPARE(word(gotoBody, 2), quint16(3));
        QCOMPARE(int(gotoBody.data[4]), 6);
        QCOMPARE(quint32(word(gotoBody, 5)) << 16 | word(gotoBody, 7), BuildSettings::BootloaderGuard);
        QCOMPARE(word(gotoBody, 9), quint16(1));
    }

    void productCheckAfterFlash_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("checks");
        QTest::addColumn<int>("result");
        // An empty code leaves the device's product unchanged. A changed one fails the flash
        // though the blocks were all taken, unless the checks are off.
        QTest::newRow("same code") << "" << true << 1;
        QTest::newRow("other code, checks") << "9999X01" << true << 0;
        QTest::newRow("other code, no checks") << "9999X01" << false << 1;
    }
    void productCheckAfterFlash()
    {
        QFETCH(QString, after);
        QFETCH(bool, checks);
        QFETCH(int, result);
        CFlasher flasher(m_file300);
        flasher.enableChecks(checks);
        ScriptedDevice device(&flasher);
        device.productCodeAfterFlash = after;
        QSignalSpy done(&flasher, &CFlasher::updateDone);
        QCOMPARE(flasher.exec(), result == 1 ? 0 : -1);
        QCOMPARE(done.last().at(0).toInt(), result);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("blocksSent");
        QTest::newRow("three identification misses") << "misses" << 0;
        QTest::newRow("foreign vendor") << "vendor" << 0;
        // The flash ends with the refused second block, which is not sent again: a repeat would
        // make the count 3.
        QTest::newRow("refused block") << "refuse" << 2;
        QTest::newRow("block size 0") << "size0" << 0;
        // The block telegram holds its length in one byte, so 300 could not be sent.
        QTest::newRow("block size 300") << "size300" << 0;
        // Without an answer the flasher goes on with its default and succeeds; two blocks for 300
        // bytes fit the 224-byte size.
        QTest::newRow("flash configuration not answered: default") << "noconfig" << 2;
    }
    void failures()
    {
        QFETCH(QString, scenario);
        QFETCH(int, blocksSent);
        CFlasher flasher(m_file300);
        ScriptedDevice device(&flasher);
        if (scenario == "misses")
            device.didMisses = 3;
        else if (scenario == "vendor")
            device.vendor = "Other";
        else if (scenario == "refuse")
            device.refuseBlock = 1;
        else if (scenario == "size0")
            device.configBlockSize = 0;
        else if (scenario == "size300")
            device.configBlockSize = 300;
        else if (scenario == "noconfig")
            device.answerFlashConfig = false;
        QSignalSpy done(&flasher, &CFlasher::updateDone);
        bool runningAtResult = true;
        connect(&flasher, &CFlasher::updateDone, &flasher, [&] { runningAtResult = flasher.isRunning(); });
        const int expected = scenario == "noconfig" ? 0 : -1;
        QCOMPARE(flasher.exec(), expected);
        QVERIFY(!runningAtResult);
        QCOMPARE(device.blocks, blocksSent);
        QCOMPARE(done.last().at(0).toInt(), expected == 0 ? 1 : 0);
    }

    // Misses of an earlier flash do not count against the next one.
    void missesClearedAtStart()
    {
        CFlasher flasher(m_file300);
        ScriptedDevice device(&flasher);
        device.didMisses = 3;
        QCOMPARE(flasher.exec(), -1);
        // Two misses are still forgiven, the third ends a flash. Were the three from before still
        // counted, this run would fail.
        device.didMisses = 2;
        QCOMPARE(flasher.exec(), 0);
        QCOMPARE(device.image, TestEnv::readFile(m_file300));
    }

    void damagedFileNeverReachesDevice_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("bad CRC") << QStringList{"--bad-crc"};
        QTest::newRow("15 bytes") << QStringList{"--size", "15"};
        // Word addresses reach 65536 * 2 = 131072 bytes, so this file is refused before the device
        // is even identified.
        QTest::newRow("140000 bytes, beyond the word addresses") << QStringList{"--size", "140000"};
    }
    void damagedFileNeverReachesDevice()
    {
        QFETCH(QStringList, options);
        const QString path = makeFirmware(m_dir.filePath("damaged.bin"), options);
        CFlasher flasher(path);
        ScriptedDevice device(&flasher);
        QSignalSpy done(&flasher, &CFlasher::updateDone);
        QCOMPARE(flasher.exec(), -1);
        QVERIFY(device.functionCodes.isEmpty());
        // The failed end is reported even though nothing was sent, so whoever waits for updateDone
        // is not left waiting.
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 0);

        CFlasher missing(m_dir.filePath("missing.bin"));
        ScriptedDevice none(&missing);
        QCOMPARE(missing.exec(), -1);
        QVERIFY(none.functionCodes.isEmpty());
    }

    // A configuration that cannot address the whole image ends the flash before its first
    // block: no block may go to an address that went back to 0.
    void addressesBeyondConfiguration()
    {
        // 100000 bytes stay below the 131072 checked at the start, so the device is asked for its
        // configuration. With blocks of 1 byte that reaches just 65536 bytes, and block 65536
        // would get address 0 again.
        const QString path = makeFirmware(m_dir.filePath("fw100k.bin"), {"--device", "4620", "--size", "100000"});
        CFlasher flasher(path);
        ScriptedDevice device(&flasher);
        device.configMode = 1;
        device.configBlockSize = 1;
        QSignalSpy done(&flasher, &CFlasher::updateDone);
        QCOMPARE(flasher.exec(), -1);
        QCOMPARE(device.blocks, 0);
        QCOMPARE(done.last().at(0).toInt(), 0);
    }

    void abort()
    {
        CFlasher flasher(m_file300);
        ScriptedDevice device(&flasher);
        device.abortAtBlock = 1;
        QCOMPARE(flasher.exec(), -1);
        // An abort must leave the flasher idle, not in the block state it was stopped in.
        QCOMPARE(flasher.currentState(), CFlasher::STATE_IDLE);
        QCOMPARE(device.blocks, 2);
    }
};

QTEST_GUILESS_MAIN(TestCFlasher)
#include "tst_cflasher.moc"
