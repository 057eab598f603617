#include "cdatabackend.h"
#include "cflasher.h"
#include "cfunctionalfeature.h"
#include "citem.h"
#include "cglobals.h"
#include "cmodbusmaster.h"
#include "cparameterfile.h"
#include "ctreemodel.h"
#include "cupdateprocess.h"
#include "simdevice.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int PARAMETER_BLOCKS = 5;

// Parameters away from the description's defaults, in four of the five blocks; 4100 is the
// pre-warning's limit. Among them values the description does not name: a sensor type and a
// display unit beyond their lists (4112, 4144) and a hysteresis above its maximum (4097).
const QStringList changedParameters{"--set", "4096=1350", "--set", "4100=1250", "--set", "4101=35",
                                    "--set", "4115=150",  "--set", "4129=2",    "--set", "4145=1",
                                    "--set", "4154=4660", "--set", "4112=7",    "--set", "4144=5",
                                    "--set", "4097=1500"};

// The simulated device behind the backend, over a pty pair (Modbus RTU) or loopback TCP.
class DeviceRig
{
public:
    DeviceRig(bool serial, const QString &dir, const QString &description = QStringLiteral(KELVARA_DESCRIPTION))
        : m_dir(dir), m_description(description), m_device(serial, dir)
    {
    }
    ~DeviceRig() { stop(); }

    bool start(const QStringList &options)
    {
        const QStringList files{"--dump", dumpPath(), "--dump-at-bootloader", dumpBeforePath(), "--image", imagePath()};
        return m_device.start(m_description, files + options, 200) && BackendRig::connect(m_device);
    }
    bool activate(int blocks = PARAMETER_BLOCKS) { return BackendRig::activate(blocks); }
    void stop()
    {
        BackendRig::disconnect();
        m_device.stop();
    }

    QJsonObject dump() const { return QJsonDocument::fromJson(TestEnv::readFile(dumpPath())).object(); }
    QJsonObject dumpBefore() const { return QJsonDocument::fromJson(TestEnv::readFile(dumpBeforePath())).object(); }
    QByteArray image() const { return TestEnv::readFile(imagePath()); }
    QList<QByteArray> frames() const { return m_device.receivedFrames(); }
    QString errorString() const { return m_device.errorString(); }

private:
    QString dumpPath() const { return m_dir + "/dump.json"; }
    QString dumpBeforePath() const { return m_dir + "/before.json"; }
    QString imagePath() const { return m_dir + "/flashed.bin"; }

    QString m_dir;
    QString m_description;
    SimulatedDevice m_device;
};

QString makeFirmware(const QString &path, int size = 700, const QString &device = QStringLiteral("462001"))
{
    const int rc = TestEnv::run(TestEnv::python(), {TestEnv::sourcePath("tests/data/make_firmware.py"), path,
                                                    "--device", device, "--size", QString::number(size)});
    return rc == 0 ? path : QString();
}

QStringList temporaryFiles()
{
    return QDir(QDir::tempPath()).entryList({"KelvaraControls_TempPara*"}, QDir::Files);
}

bool anyContains(const QSignalSpy &spy, int argument, const QString &text)
{
    for (const QList<QVariant> &args : spy) {
        if (args.at(argument).toString().contains(text))
            return true;
    }
    return false;
}

// The small device whose firmware brings a new parameter version; only 1.05 and 1.06 are installed.
QString updateDescription(const QString &version)
{
    return QStringLiteral(KELVARA_UPDATE_DESCRIPTIONS "/Update_P%1.xml").arg(version);
}

// Before the flash, as the 1.05 description places them: a switching delay of 5.0 s, the
// output signal "4 - 20 mA", a hysteresis above its maximum, a holding time, a scaling end of
// 600.0 degrees, the sensor "Thermoelement J", a filter time and a correction of -1.5 K.
const QStringList updateParameters{"--set", "4096=50",   "--set", "4097=1500", "--set", "4098=120",
                                   "--set", "4099=3",    "--set", "4100=6000", "--set", "4112=3",
                                   "--set", "4113=25",   "--set", "4114=65521"};

CFlasher *flasher()
{
    return CDataBackend::instance()->findChild<CFlasher *>();
}

// The registers as the "Parameter" model shows them, by address.
QMap<QString, int> shownRegisters()
{
    QMap<QString, int> shown;
    auto *parameter = CDataBackend::instance()->findChild<CTreeModel *>(CGlobals::ModelName_Parameter);
    if (!parameter)
        return shown;
    for (const CItem *block : parameter->itemsWithFeatures({CFunctionalFeature::Feature_Attribute_Addr_RD})) {
        const uint address = block->feature(CFunctionalFeature::Feature_Attribute_Addr_RD).toUInt();
        const QByteArray bytes = parameter->modbusData(block->objectName());
        for (int i = 0; i + 1 < bytes.size(); i += 2)
            shown.insert(QString::number(address + uint(i / 2)), (uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1)));
    }
    return shown;
}

// The registers the model shows that the device holds otherwise.
QStringList differences(const QMap<QString, int> &shown, const QJsonObject &registers)
{
    QStringList differ;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        if (registers.value(it.key()).toInt() != it.value())
            differ << QStringLiteral("%1: %2 shown, %3 held").arg(it.key()).arg(it.value()).arg(registers.value(it.key()).toInt());
    }
    return differ;
}

} // namespace

class TestCUpdateProcess : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir tempRoot;

private slots:
    void initTestCase()
    {
        // The process keeps its file in the system's temporary folder: one of this test's own.
        QVERIFY(tempRoot.isValid());
        qputenv("TMPDIR", tempRoot.path().toLocal8Bit());
        QCOMPARE(QDir::tempPath(), tempRoot.path());
    }

    void cleanup()
    {
        for (const QString &name : temporaryFiles())
            QFile::remove(QDir(QDir::tempPath()).filePath(name));
    }

    // The flash resets the device's parameters; afterwards they are what they were before.
    void keepsParameters_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QStringList>("deviceOptions");
        QTest::newRow("pty") << true << QStringList();
        QTest::newRow("tcp") << false << QStringList();
        // Slow enough that the steps before the first block take longer than the first
        // watchdog time, and that its parameters take longer to read after the restart than
        // the device takes to settle.
        QTest::newRow("pty, slow device") << true << QStringList{"--delay-ms", "600"};
    }
    void keepsParameters()
    {
        QFETCH(bool, serial);
        QFETCH(QStringList, deviceOptions);
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"));
        QVERIFY(!firmware.isEmpty());
        DeviceRig rig(serial, dir.path());
        QVERIFY2(rig.start(changedParameters + deviceOptions + QStringList{"--flash-resets-parameters"}),
                 qPrintable(rig.errorString()));
        QVERIFY(rig.activate());

        CUpdateProcess process;
        QSignalSpy info(&process, SIGNAL(infoMessage(QString,QString)));
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        // The one message comes after the write-back's acknowledgements, not with the flash.
        QSignalSpy acks(CDataBackend::instance(), SIGNAL(deviceAckResponse()));
        int acksAtFlash = -1;
        int acksAtMessage = -1;
        connect(CDataBackend::instance(), &CDataBackend::firmwareUpdateFinished, &process,
                [&] { acksAtFlash = acks.count(); });
        // When the blocks go out, the saved copy is a file in the folder, and the log has named it.
        QSignalSpy log(&process, SIGNAL(logMessage(QString)));
        QStringList atFlash;
        bool namedInLog = false;
        connect(CDataBackend::instance(), &CDataBackend::firmwareUpdateStarted, &process, [&] {
            atFlash = temporaryFiles();
            namedInLog = !atFlash.isEmpty() && anyContains(log, 0, QDir(QDir::tempPath()).filePath(atFlash.first()));
        });
        connect(&process, &CUpdateProcess::infoMessage, this, [&] { acksAtMessage = acks.count(); });
        QCOMPARE(process.start(firmware, false, true), 0);
        QVERIFY2(error.isEmpty(), qPrintable(error.isEmpty() ? QString() : error.at(0).at(1).toString()));
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("Firmware Update"));
        QCOMPARE(info.at(0).at(1).toString(),
                 QStringLiteral("Firmware update successfull.\nThe parameters were written back to the device."));
        QCOMPARE(acksAtMessage - acksAtFlash, PARAMETER_BLOCKS);
        QCOMPARE(atFlash.size(), 1);
        QVERIFY(namedInLog);
        QVERIFY(temporaryFiles().isEmpty());
        QVERIFY(CDataBackend::instance()->isDeviceActive());
        const QMap<QString, int> shown = shownRegisters();

        rig.stop();
        QCOMPARE(rig.image(), TestEnv::readFile(firmware));
        // The page shows what went back, not what the device held before the write-back.
        const QStringList differ = differences(shown, rig.dump().value("registers").toObject());
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join("; ")));
        const QJsonObject before = rig.dumpBefore().value("registers").toObject();
        const QJsonObject after = rig.dump().value("registers").toObject();
        QCOMPARE(before.value("4100").toInt(), 1250);
        QCOMPARE(before.value("4112").toInt(), 7);
        QCOMPARE(before.value("4144").toInt(), 5);
        QCOMPARE(before.value("4097").toInt(), 1500);
        QCOMPARE(after, before);
    }

    // The new firmware brings parameter version 1.06: each value goes back by its meaning (the
    // delay through the new divider, the signal by its text), an item described as before bit
    // for bit, the data set version stays the new firmware's; a value the new range or list
    // has no place for and the removed and retyped parameters are named and not written.
    void newParameterVersion()
    {
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"), 700, "471001");
        QVERIFY(!firmware.isEmpty());
        DeviceRig rig(false, dir.path(), updateDescription("105"));
        QVERIFY2(rig.start(updateParameters + QStringList{"--description-after-flash", updateDescription("106")}),
                 qPrintable(rig.errorString()));
        QVERIFY(rig.activate(2));
        QCOMPARE(CDataBackend::instance()->currentDescription().paraVersion, QStringLiteral("1.05"));

        CUpdateProcess process;
        QSignalSpy info(&process, SIGNAL(infoMessage(QString,QString)));
        QSignalSpy warning(&process, SIGNAL(warningMessage(QString,QString)));
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QCOMPARE(process.start(firmware, false, true), 0);
        QVERIFY2(error.isEmpty(), qPrintable(error.isEmpty() ? QString() : error.at(0).at(1).toString()));
        QCOMPARE(info.count(), 0);
        QCOMPARE(warning.count(), 1);
        QCOMPARE(CDataBackend::instance()->currentDescription().paraVersion, QStringLiteral("1.06"));
        const QStringList lines = warning.at(0).at(1).toString().split('\n');
        QCOMPARE(lines, (QStringList{"Firmware update successfull.", "Parameter version has changed! (<1.06> != <1.05>)",
                                     lines.value(2), "The other parameters were written back to the device."}));
        const QString prefix = "These parameters could not be written back: ";
        QVERIFY2(lines.value(2).startsWith(prefix), qPrintable(lines.value(2)));
        QStringList named = lines.value(2).mid(prefix.size()).split(", ");
        named.sort();
        QCOMPARE(named, (QStringList{"Analogausgang - Skalierungsende (600,0\u00a0°C)", "Fühlertyp (Thermoelement J)",
                                     "Messwertkorrektur", "Relais - Haltezeit"}));
        QVERIFY(temporaryFiles().isEmpty());
        // The page shows the data set version of the new firmware beside its parameter version.
        auto *parameter = CDataBackend::instance()->findChild<CTreeModel *>(CGlobals::ModelName_Parameter);
        QVERIFY(parameter);
        auto *dataSet = parameter->findChild<CItem *>("Analogausgang_Datensatzversion");
        QVERIFY(dataSet);
        QCOMPARE(dataSet->toValueString(), QStringLiteral("1.06"));
        const QMap<QString, int> shown = shownRegisters();

        rig.stop();
        const QJsonObject after = rig.dump().value("registers").toObject();
        const QStringList differ = differences(shown, after);
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join("; ")));
        const QList<QPair<const char *, int>> expected{
            {"4096", 5},    // 5 s, now in whole seconds
            {"4097", 1500}, // described as before: as it was, above its maximum
            {"4098", 0},    // "4 - 20 mA", now the first entry
            {"4099", 2000}, // 600.0 is above the new maximum: the new firmware's value
            {"4100", 106},  // the data set version of the new firmware
            {"4101", 7},    // added: the new firmware's value
            {"4112", 0},    // "Thermoelement J" is gone: the new firmware's value
            {"4113", 25},   // described as before
            {"4114", 0},    // retyped: the new firmware's value
            {"4115", 0}};
        for (const auto &pair : expected)
            QVERIFY2(after.value(pair.first).toInt() == pair.second,
                     qPrintable(QStringLiteral("%1: %2").arg(pair.first).arg(after.value(pair.first).toInt())));
    }

    // The new firmware's parameter version has no description here: the run ends as soon as
    // the scan has told so, with that cause, and the parameters stay in their file.
    void newParameterVersionNotInstalled()
    {
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"), 700, "471001");
        DeviceRig rig(false, dir.path(), updateDescription("105"));
        QVERIFY2(rig.start(updateParameters + QStringList{"--description-after-flash", updateDescription("107")}),
                 qPrintable(rig.errorString()));
        QVERIFY(rig.activate(2));

        CUpdateProcess process;
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QElapsedTimer clock;
        connect(CDataBackend::instance(), &CDataBackend::firmwareUpdateFinished, &process, [&] { clock.start(); });
        QCOMPARE(process.start(firmware, false, true), 1);
        QVERIFY2(clock.isValid() && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(error.count(), 1);
        const QString text = error.at(0).at(1).toString();
        QVERIFY2(text.startsWith("After the update the device reports parameter version 1.07; no device description "
                                 "of this version is installed.\n"
                                 "The firmware was flashed, but the parameters were not written back.\n"),
                 qPrintable(text));
        QVERIFY(!text.contains("did not answer"));
        QCOMPARE(temporaryFiles().size(), 1);
        QVERIFY(text.contains(QDir(QDir::tempPath()).filePath(temporaryFiles().first())));
        QVERIFY(!CDataBackend::instance()->isDeviceActive());
    }

    // A refused write during the write-back fails the run; the saved file stays and is named.
    void refusedWriteBackKeepsFile()
    {
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"));
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start(changedParameters + QStringList{"--flash-resets-parameters", "--refuse-write", "4144"}),
                 qPrintable(rig.errorString()));
        QVERIFY(rig.activate());

        CUpdateProcess process;
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy log(&process, SIGNAL(logMessage(QString)));
        QCOMPARE(process.start(firmware, false, true), 1);
        QVERIFY(!CDataBackend::instance()->isDeviceActive());

        const QStringList files = temporaryFiles();
        QCOMPARE(files.size(), 1);
        const QString path = QDir(QDir::tempPath()).filePath(files.first());
        QVERIFY(anyContains(log, 0, QDir::toNativeSeparators(path)));
        QVERIFY(anyContains(error, 1, QDir::toNativeSeparators(path)));
        QVERIFY(anyContains(error, 1, "Could not write parameter back to device!"));

        // The kept file is a parameter file that holds what the device had before.
        QMap<QString, QString> header;
        QList<CDataPoint> points;
        QVERIFY(CParameterFile::loadFile(path, &header, &points));
        QCOMPARE(header.value("le_device"), QStringLiteral("DT 4620"));
        bool found = false;
        for (const CDataPoint &point : points)
            found = found || (point.parameter == "Vorwarnung_Grenzwert" && point.id == 4 && point.value.toInt() == 1250);
        QVERIFY(found);
    }

    // After the flash the device answers no scan: the watchdog ends the run; the parameters
    // saved before stay in their file, whose path is logged.
    void silentAfterRestart()
    {
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"));
        DeviceRig rig(true, dir.path());
        QVERIFY2(rig.start(changedParameters + QStringList{"--flash-resets-parameters", "--mute-after-flash"}),
                 qPrintable(rig.errorString()));
        QVERIFY(rig.activate());

        CUpdateProcess process;
        QSignalSpy info(&process, SIGNAL(infoMessage(QString,QString)));
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy log(&process, SIGNAL(logMessage(QString)));
        QCOMPARE(process.start(firmware, false, true), 1);
        // No success for a flash whose parameters never came back; the end says both.
        QCOMPARE(info.count(), 0);
        QVERIFY(anyContains(error, 1, "The firmware was flashed, but the parameters were not written back."));
        QVERIFY(!CDataBackend::instance()->isDeviceActive());
        QVERIFY(!flasher()->isRunning());
        const QStringList files = temporaryFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY(anyContains(log, 0, QDir(QDir::tempPath()).filePath(files.first())));
        rig.stop();
        QCOMPARE(rig.image(), TestEnv::readFile(firmware));
    }

    // The parameters are gone when their copy is to be made, the copy cannot be read back
    // after the flash, or the restarted device refuses to tell its own: the run ends with the
    // message that says which, and after the flash nothing is written to the device.
    void parameterFailures_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QStringList>("deviceOptions");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("no parameter model")
            << "model" << QStringList()
            << QStringList{"Could not find parameter of connected device!", "Nothing was flashed."};
        QTest::newRow("copy spoilt during the flash")
            << "copy" << QStringList()
            << QStringList{"Could not load temporary parameter!",
                           "The firmware was flashed, but the parameters were not written back."};
        QTest::newRow("read refused after the restart")
            << QString() << QStringList{"--refuse-read-after-flash", "4112"}
            << QStringList{"After its restart the parameters of the device could not be read.\n"
                           "The device refused a request of model 'Parameter'",
                           "The firmware was flashed, but the parameters were not written back.",
                           "The parameters read before the update are kept in:"};
    }
    void parameterFailures()
    {
        QFETCH(QString, spoil);
        QFETCH(QStringList, deviceOptions);
        QFETCH(QStringList, texts);
        const bool beforeFlash = spoil == "model";
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"));
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start(deviceOptions), qPrintable(rig.errorString()));
        QVERIFY(rig.activate());
        CDataBackend *backend = CDataBackend::instance();
        // The model goes while its parameters are read for the copy: under another name it is
        // there no more for anyone who looks it up, once the read has ended (this connection
        // comes before the process's own).
        auto *parameter = backend->findChild<CTreeModel *>(CGlobals::ModelName_Parameter);
        QVERIFY(parameter);
        QObject context;
        if (beforeFlash) {
            connect(parameter, &CTreeModel::dataFinished, &context,
                    [parameter] { parameter->setObjectName(QStringLiteral("Renamed")); });
        }
        bool spoilt = false;
        connect(backend, &CDataBackend::firmwareUpdateProgress, &context, [&] {
            if (spoil != "copy" || spoilt)
                return;
            const QStringList files = temporaryFiles();
            spoilt = files.size() == 1 && TestEnv::writeFile(QDir(QDir::tempPath()).filePath(files.first()), "<");
        });
        CUpdateProcess process;
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QCOMPARE(process.start(firmware, false, true), 1);
        QCOMPARE(spoilt, spoil == "copy");
        QCOMPARE(error.count(), 1);
        for (const QString &text : texts)
            QVERIFY2(anyContains(error, 1, text), qPrintable(error.first().at(1).toString()));
        QVERIFY(!backend->isDeviceActive());
        QVERIFY(!flasher()->isRunning());
        QCOMPARE(temporaryFiles().size(), beforeFlash ? 0 : 1);
        rig.stop();
        QCOMPARE(rig.image().isEmpty(), beforeFlash);
        // No parameter write (function 16): over Modbus TCP its code follows the 7 header bytes.
        for (const QByteArray &frame : rig.frames())
            QVERIFY2(frame.split(' ').value(7) != "10", frame.constData());
    }

    // The device never answers the parameter read: the watchdog ends the run before any
    // flash, with the device deactivated, nothing saved and one message that says so.
    void watchdogBeforeFlash()
    {
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"));
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start({"--ignore-address", "4096"}), qPrintable(rig.errorString()));
        QVERIFY(rig.activate(PARAMETER_BLOCKS - 1));

        CUpdateProcess process;
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(process.start(firmware, false, true), 1);
        QVERIFY2(clock.elapsed() >= 9990, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(error.count(), 1);
        QVERIFY(anyContains(error, 1, "Could not read parameter of connected device!"));
        QVERIFY(anyContains(error, 1, "Nothing was flashed."));
        QVERIFY(!CDataBackend::instance()->isDeviceActive());
        QVERIFY(temporaryFiles().isEmpty());
        QVERIFY(!flasher()->isRunning());

        rig.stop();
        QCOMPARE(rig.dump().value("blocks").toInt(), 0);
    }

    // Stopping the flash from outside ends the run with the flash's message; the flasher is
    // stopped, the device deactivated and the saved parameters kept.
    void abortDuringFlash()
    {
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"));
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start({}), qPrintable(rig.errorString()));
        QVERIFY(rig.activate());

        CDataBackend *backend = CDataBackend::instance();
        QObject context;
        connect(backend, &CDataBackend::firmwareUpdateProgress, &context, [&] {
            context.disconnect();
            backend->findChild<CModbusMaster *>()->stopUpdate();
        });
        CUpdateProcess process;
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QCOMPARE(process.start(firmware, false, true), 1);
        // One message: the abort and the kept file.
        QCOMPARE(error.count(), 1);
        QVERIFY(anyContains(error, 1, "Firmware update aborted!"));
        QVERIFY(!flasher()->isRunning());
        QVERIFY(!backend->isDeviceActive());
        QCOMPARE(temporaryFiles().size(), 1);
        QVERIFY(anyContains(error, 1, QDir(QDir::tempPath()).filePath(temporaryFiles().first())));
    }

    // In the bootloader nothing is read or written back; the run ends after the re-scan.
    void bootLoaderDevice()
    {
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"));
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start({"--start-in-bootloader"}), qPrintable(rig.errorString()));

        CUpdateProcess process;
        QSignalSpy info(&process, SIGNAL(infoMessage(QString,QString)));
        QCOMPARE(process.start(firmware, true, true), 0);
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.at(0).at(1).toString(), QStringLiteral("Firmware update successfull."));
        QVERIFY(temporaryFiles().isEmpty());
        QVERIFY(CDataBackend::instance()->isDeviceActive());
        rig.stop();
        QCOMPARE(rig.image(), TestEnv::readFile(firmware));
    }

    // An image beyond the device's word addresses is refused with one message before the
    // device is asked anything: no parameter read, no switch to the bootloader.
    void oversizedImageRefused()
    {
        QTemporaryDir dir;
        const QString firmware = makeFirmware(dir.filePath("fw.bin"), 140000);
        QVERIFY(!firmware.isEmpty());
        DeviceRig rig(true, dir.path());
        QVERIFY2(rig.start({}), qPrintable(rig.errorString()));
        QVERIFY(rig.activate());

        CUpdateProcess process;
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QCOMPARE(process.start(firmware, false, true), 1);
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.at(0).at(1).toString(),
                 "The firmware file '" + firmware
                     + "' is too large (140000 bytes); a device takes at most 131072 bytes. The update was not "
                       "started.");
        QVERIFY(temporaryFiles().isEmpty());
        QVERIFY(CDataBackend::instance()->isDeviceActive());
        rig.stop();
        const QList<QByteArray> frames = rig.frames();
        QVERIFY(!frames.isEmpty());
        for (const QByteArray &frame : frames)
            QVERIFY2(!frame.startsWith("01 57 ") && !frame.startsWith("01 59 "), frame.constData());
        QVERIFY(rig.image().isEmpty());
    }

    void emptyFileName()
    {
        QTemporaryDir dir;
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start({}), qPrintable(rig.errorString()));
        QVERIFY(rig.activate());

        CUpdateProcess process;
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QCOMPARE(process.start(QString(), false, true), 1);
        QVERIFY(!CDataBackend::instance()->isDeviceActive());
        // The parameters were read and saved; with nothing flashed the file is still kept.
        QCOMPARE(temporaryFiles().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCUpdateProcess)
#include "tst_cupdateprocess.moc"
