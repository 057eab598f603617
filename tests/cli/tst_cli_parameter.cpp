/*
 * Drives saving and loading of parameter files and judges the result from three sides: the
 * program's exit code and lines, the file on disk, and the registers and write frames of the
 * simulated device. initTestCase runs first and saves one file from a device with changed values;
 * several later tests load or edit that file, so they depend on savedFile and savedRegisters.
 * Register values are compared after device.stop(), from the dump the device leaves. Tests that
 * need another description or a plug-in stage their own program folder and pass its path and
 * environment to each run.
 */
#include "clirun.h"
#include "simdevice.h"
#include "testenv.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// save_para and load_para against the simulated device on a pty pair.
namespace {

// The parameter blocks of the realistic description: 4096 .. 4191.
constexpr int ParameterFirst = 4096;
// Both ends belong to the range, which makes 96 registers. Addresses outside it are left out of
// the comparisons.
constexpr int ParameterLast = 4191;

// Values the realistic description does not have as its defaults, among them the second
// "Grenzwert" of the pre-warning, a 32-bit value above 2^31, a float and a text.
const QList<QPair<QByteArray, QByteArray>> ChangedDefaults = {
    {"Default=\"1200\" Divider=\"10\"/>", "Default=\"1350\" Divider=\"10\"/>"},
    {"Default=\"1100\" Divider=\"10\"/>", "Default=\"990\" Divider=\"10\"/>"},
    {"Default=\"20240517\"", "Default=\"4000000000\""},
    {"Default=\"0.6\"", "Default=\"2.5\""},
    {"Text=\"Messstellenbezeichnung\"/>", "Text=\"Messstellenbezeichnung\" Default=\"Kessel 3\"/>"},
};

// Reads the "registers" object of a dump, whose keys are decimal addresses. A missing file or
// broken JSON gives an empty map instead of an error, so a caller that expects values must check
// that some came back.
QMap<int, int> parameterRegisters(const QString &dumpPath)
{
    QMap<int, int> registers;
    QFile file(dumpPath);
    if (!file.open(QIODevice::ReadOnly))
        return registers;
    const QJsonObject words = QJsonDocument::fromJson(file.readAll()).object().value("registers").toObject();
    for (auto it = words.begin(); it != words.end(); ++it) {
        // A key that is no number becomes 0, falls below the range and is dropped.
        const int address = it.key().toInt();
        if (address >= ParameterFirst && address <= ParameterLast)
            registers.insert(address, it.value().toInt());
    }
    return registers;
}

int writeFrames(const SimulatedDevice &device)
{
    int count = 0;
    // Frames are compared as hex text with spaces between the bytes. The second byte, 10, is the
    // code that refusedWrite makes the device refuse; reads start differently and are not counted.
    for (const QByteArray &frame : device.receivedFrames())
        count += frame.startsWith("01 10 ") ? 1 : 0;
    return count;
}

} // namespace

class TestCliParameter : public QObject
{
    Q_OBJECT

private:
    // Parent of the folders the tests make for themselves. Each test gets a new one, so no dump or
    // file of an earlier test can be mistaken for its own.
    QTemporaryDir dir{TestEnv::tempPath("para-XXXXXX")};

    // A parameter file saved from a device whose values differ from the defaults; also the
    // registers that device held.
    QString savedFile;
    QMap<int, int> savedRegisters;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QString served = dir.filePath("changed.xml");
        // Only the device gets the changed description; the program keeps its normal one. Values
        // that differ from the defaults can therefore reach the file only by being read from the
        // device.
        QVERIFY(CliRun::writeDescriptionVariant(served, ChangedDefaults, false));
        const QString rig = dir.filePath("source");
        QVERIFY(QDir().mkpath(rig));
        SimulatedDevice device(true, rig);
        QVERIFY2(device.start(served, {"--dump", rig + "/dump.json"}), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-p", "com=" + device.ptyPath(), "type=prx", "path=" + rig});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        savedFile = rig + "/DT 4620.prx";
        // The complete output is compared, so the order of the steps and the absence of further
        // lines are checked as well.
        QCOMPARE(run.outLines(), (QStringList{"Scan on Port " + device.ptyPath() + "...", CliRun::foundLine(false),
                                              "Wait for parameter to read...",
                                              "Save parameter finished! Stored parameter successful in file '"
                                                  + savedFile + "'. "}));
        // The dump is read only after the device has stopped; loadWritesFileBack shows that a
        // running one has no parameter registers in it yet.
        device.stop();
        savedRegisters = parameterRegisters(rig + "/dump.json");
        // Guards the later comparison: parameterRegisters returns an empty map on failure, and two
        // empty maps would compare equal.
        QVERIFY(savedRegisters.size() > 50);
    }

    // The file holds the device's values of every block, not only of the first one.
    void savedFileHoldsDeviceValues()
    {
        const QByteArray content = TestEnv::readFile(savedFile);
        QVERIFY(content.contains("<KCP_PARA>"));
        QVERIFY(content.contains("Parameter=\"le_device\" Default=\"DT 4620\""));
        QVERIFY(content.contains("Parameter=\"le_version\" Default=\"1.05\""));
        // 1350 and 990 stand under different DataIds although both replaced a default with the
        // same divider, so this also shows that the two limits were not mixed up.
        QVERIFY(content.contains("DataId=\"0\" Datatype=\"int16_t\" Default=\"1350\""));
        QVERIFY(content.contains("DataId=\"4\" Datatype=\"int16_t\" Default=\"990\""));
        QVERIFY(content.contains("Datatype=\"uint32_t\" Default=\"4000000000\""));
        QVERIFY(content.contains("Default=\"Kessel 3\""));
    }

    // Loading the file into a device with the default values leaves it with the registers of
    // the device the file came from.
    void loadWritesFileBack()
    {
        QTemporaryDir rig(dir.filePath("load-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--dump", rig.filePath("dump.json")}),
                 qPrintable(device.errorString()));
        // Nothing is in the dump before the load, so the registers compared at the end come from
        // this device's own stop.
        QVERIFY(parameterRegisters(rig.filePath("dump.json")).isEmpty());

        const CliRun::Result run = CliRun::run({"-l", "com=" + device.ptyPath(), "file=" + savedFile});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.outLines(), (QStringList{"Scan on Port " + device.ptyPath() + "...", CliRun::foundLine(false),
                                              "Wait for parameter to read...",
                                              "Load parameter successful finished!"}));
        // The count is exact: a load that split its writes further, or left one out, fails here
        // even if the registers happened to match.
        QCOMPARE(writeFrames(device), 5);
        device.stop();
        QCOMPARE(parameterRegisters(rig.filePath("dump.json")), savedRegisters);
    }

    // A file that does not belong to the device, or to its parameter version, or that cannot
    // be read, leaves the device unwritten.
    void refusedFiles_data()
    {
        // Each row replaces "from" with "to" in the saved file. In the message, %1 stands for the
        // path of the edited copy, which is known only when the test runs.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("other parameter version")
            << QByteArray("Parameter=\"le_version\" Default=\"1.05\"") << QByteArray("Parameter=\"le_version\" Default=\"1.04\"")
            << "Parameter version missmatch with parameter version from file '%1'! (<1.05> != <1.04>)";
        QTest::newRow("other device")
            << QByteArray("Parameter=\"le_device\" Default=\"DT 4620\"") << QByteArray("Parameter=\"le_device\" Default=\"DT 4621\"")
            << "Parameter file '%1' does not match to device 'DT 4620'! (<DT 4620> != <DT 4621>)";
        // An empty replacement deletes the whole element, so the file's side of the message is an
        // empty pair of brackets.
        QTest::newRow("no device in the header")
            << QByteArray("<value Parameter=\"le_device\" Default=\"DT 4620\"/>") << QByteArray()
            << "Parameter file '%1' does not match to device 'DT 4620'! (<DT 4620> != <>)";
        // replace() changes every occurrence, so the opening and closing tags still match and the
        // file stays well-formed XML; it is refused for its content, not for a syntax error.
        QTest::newRow("not a parameter file") << QByteArray("KCP_PARA") << QByteArray("KCP_OTHER")
                                              << "Could not load parameter file '%1'!";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, message);
        QTemporaryDir rig(dir.filePath("refused-XXXXXX"));
        const QString file = rig.filePath("edited.prx");
        // The edit works on a copy of the bytes, so savedFile stays intact for the other tests. If
        // "from" were not found, the file would load normally and the exit code check would fail.
        QVERIFY(TestEnv::writeFile(file, TestEnv::readFile(savedFile).replace(from, to)));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-l", "com=" + device.ptyPath(), "file=" + file});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), (QStringList{message.arg(file), "Load parameter aborted!"}));
        // The exit code alone would not show a load that wrote some values before it gave up.
        QCOMPARE(writeFrames(device), 0);
    }

    // A file with values outside their parameters' ranges or data types is refused as a whole:
    // each such parameter is named and nothing is written.
    void valuesOutsideRangeRefused()
    {
        QTemporaryDir rig(dir.filePath("range-XXXXXX"));
        const QString file = rig.filePath("hostile.prx");
        QByteArray content = TestEnv::readFile(savedFile);
        // Each edit breaks its data type: 99999 is above the int16 maximum of 32767, -5 is
        // negative in an unsigned type, and 1e12 is above the uint32 maximum of 4294967295.
        const QList<QPair<QByteArray, QByteArray>> edits{
            {"\"Grenzwert1_Grenzwert\" DataId=\"0\" Datatype=\"int16_t\" Default=\"1350\"",
             "\"Grenzwert1_Grenzwert\" DataId=\"0\" Datatype=\"int16_t\" Default=\"99999\""},
            {"\"Grenzwert1_Hysterese\" DataId=\"1\" Datatype=\"uint16_t\" Default=\"20\"",
             "\"Grenzwert1_Hysterese\" DataId=\"1\" Datatype=\"uint16_t\" Default=\"-5\""},
            {"Datatype=\"uint32_t\" Default=\"4000000000\"", "Datatype=\"uint32_t\" Default=\"1e12\""},
        };
        for (const auto &edit : edits) {
            // replace() does nothing when the text is absent, so a changed file format would
            // otherwise surface only later as a confusing mismatch of messages.
            QVERIFY2(content.contains(edit.first), edit.first.constData());
            content.replace(edit.first, edit.second);
        }
        QVERIFY(TestEnv::writeFile(file, content));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-l", "com=" + device.ptyPath(), "file=" + file});
        QCOMPARE(run.exitCode, 1);
        // All three values are named in one run, so checking goes on after the first bad one. 1e12
        // is reported as 1000000000000: the message prints the number that was read, not the text
        // of the file.
        QCOMPARE(run.errLines(),
                 (QStringList{"Value '99999' of parameter 'Grenzwert1_Grenzwert' is outside its range or data type!",
                              "Value '-5' of parameter 'Grenzwert1_Hysterese' is outside its range or data type!",
                              "Value '1000000000000' of parameter 'Zugang_Anlagenkennung' is outside its range or "
                              "data type!",
                              "Parameter file '" + file + "' not loaded, nothing written!",
                              "Load parameter aborted!"}));
        QCOMPARE(writeFrames(device), 0);
    }

    // A device text with a control character, a list index without a text and a date in the
    // hour the PC's summer time skips: the file keeps them as the device holds them, and
    // loading it sends the device its own values back.
    void oddDeviceValuesSavedAndLoadedBack()
    {
        // 02:30 is missing that night only where the clocks go forward; in a zone without summer
        // time the date would be an ordinary one and the test would prove nothing.
        QVERIFY(TestEnv::summerTimeZone());
        QTemporaryDir rig(dir.filePath("odd-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        // Grenzwert1_Funktion (list16), the first word of Zugang_Messstelle ("A\x01") and
        // Wartung_LetzteWartung (29.03.2026 02:30:00, a Sunday).
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--set", "4098=0xffff", "--set", "4149=0x0141", "--set", "4182=0x0007",
                                                    "--set", "4183=0x021e", "--set", "4184=0x031d", "--set",
                                                    "4185=0x07ea", "--dump", rig.filePath("dump.json")}),
                 qPrintable(device.errorString()));
        const QString com = "com=" + device.ptyPath();
        const CliRun::Result save = CliRun::run({"-p", com, "type=prx", "path=" + rig.path()});
        QVERIFY2(save.exitCode == 0, save.err.constData());
        const QString file = rig.filePath("DT 4620.prx");
        const QByteArray content = TestEnv::readFile(file);
        // 0xffff has no text in the list, so the file carries the bare index 65535. The control
        // character 0x01 is written as %01, and the Coding attribute marks the text as encoded.
        QVERIFY(content.contains("\"Grenzwert1_Funktion\" DataId=\"2\" Datatype=\"list16_t\" Default=\"65535\""));
        QVERIFY(content.contains("\"Zugang_Messstelle\" DataId=\"7\" Datatype=\"text\" Default=\"A%01\" "
                                 "Coding=\"percent\""));
        QVERIFY(content.contains("\"Wartung_LetzteWartung\" DataId=\"6\" Datatype=\"datetime\" "
                                 "Default=\"2026-03-29T02:30:00\""));

        // The file goes back into the same running device, so the registers must end where they
        // began.
        const CliRun::Result load = CliRun::run({"-l", com, "file=" + file});
        QVERIFY2(load.exitCode == 0, load.err.constData());
        // Unchanged registers alone would also result from a load that sent nothing, so at least
        // one write is required.
        QVERIFY(writeFrames(device) > 0);
        device.stop();
        const QMap<int, int> registers = parameterRegisters(rig.filePath("dump.json"));
        QCOMPARE(registers.value(4098), 0xffff);
        QCOMPARE(registers.value(4149), 0x0141);
        QCOMPARE((QList<int>{registers.value(4182), registers.value(4183), registers.value(4184), registers.value(4185)}),
                 (QList<int>{0x0007, 0x021e, 0x031d, 0x07ea}));
    }

    // A device that refuses a write ends the load at once, with the abort line.
    void refusedWrite()
    {
        QTemporaryDir rig(dir.filePath("nack-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--refuse", "0x10"}), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-l", "com=" + device.ptyPath(), "file=" + savedFile});
        QCOMPARE(run.exitCode, 1);
        // Only the last line is fixed here; the lines before it, which describe the refusal, are
        // left open.
        QCOMPARE(run.errLines().last(), "Load parameter aborted!");
        QVERIFY(!run.out.contains("Load parameter successful finished!"));
        // The time limit tells an immediate end from a program that keeps repeating the write or
        // waits for a timeout.
        QVERIFY2(run.elapsedMs < 8000, qPrintable(QString::number(run.elapsedMs)));
    }

    // The DT4620 leaves its parameter write to its plug-in, which writes only behind a PIN
    // dialog: without widgets the load sends nothing and ends at once with the plug-in's no.
    void loadIntoPluginWrittenDevice()
    {
        QTemporaryDir rig(dir.filePath("special-XXXXXX"));
        // Staging comes first because it returns the program to start, or an empty string on
        // failure, and because QFile::copy does not create the plugins folder it copies into.
        const QString program = CliRun::stageAppDir(rig.filePath("app"), {KELVARA_DT4620_FIXTURE});
        QVERIFY(!program.isEmpty());
        QVERIFY(QFile::copy(KELVARA_DT4620_PLUGIN, rig.filePath("app/plugins/plugin_DT4620.so")));
        const QProcessEnvironment env = CliRun::environment(rig.filePath("app"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DT4620_FIXTURE, {"--pin-lock"}), qPrintable(device.errorString()));
        const QString com = "com=" + device.ptyPath();
        // Saving works in spite of the PIN lock, so the failure below belongs to writing. Program
        // and environment are passed together, so that the staged copy runs with the staged
        // folder.
        const CliRun::Result save = CliRun::run({"-p", com, "type=prx", "path=" + rig.path()}, 30000, env, program);
        QVERIFY2(save.exitCode == 0, save.err.constData());
        const QString file = rig.filePath("DT4620.prx");
        QVERIFY(QFile::exists(file));

        const CliRun::Result load = CliRun::run({"-l", com, "file=" + file}, 30000, env, program);
        QCOMPARE(load.exitCode, 1);
        QCOMPARE(load.errLines(),
                 (QStringList{"The device plug-in could not write model 'Parameter' completely, or its write was cancelled.",
                              "Load parameter aborted!"}));
        QVERIFY(!load.out.contains("Load parameter successful finished!"));
        QVERIFY2(load.elapsedMs < 8000, qPrintable(QString::number(load.elapsedMs)));
        // Shows that the refusal came before any write was sent, so the device keeps its old
        // values completely.
        QCOMPARE(writeFrames(device), 0);
    }

    // A file the DT4590 saved in °F at the sensor's end values goes back into a device in °C:
    // its unit comes with its ranges, no value is refused and the device ends as the file says.
    void fahrenheitEndValuesLoad()
    {
        QTemporaryDir rig(dir.filePath("dt4590-XXXXXX"));
        const QString program = CliRun::stageAppDir(rig.filePath("app"), {KELVARA_DT4590_FIXTURE});
        QVERIFY(!program.isEmpty());
        QVERIFY(QFile::copy(KELVARA_DT4590_PLUGIN, rig.filePath("app/plugins/plugin_DT4590.so")));
        const QProcessEnvironment env = CliRun::environment(rig.filePath("app"));
        // Reduces a dump to the ten registers 4096 to 4105, the part compared in this test.
        // erase() returns the next iterator, so the loop header must not advance it as well; a
        // kept entry moves on with std::next.
        const auto block = [](const QString &dump) {
            QMap<int, int> registers = parameterRegisters(dump);
            for (auto it = registers.begin(); it != registers.end();)
                it = it.key() <= 4105 ? std::next(it) : registers.erase(it);
            return registers;
        };
        const QString file = rig.filePath("DT4590.prx");
        QMap<int, int> saved;
        {
            // The inner scope ends this device before the second one starts, since both use the
            // same folder. The two dumps have different names, so the second cannot overwrite the
            // first.
            SimulatedDevice device(true, rig.path());
            QVERIFY2(device.start(KELVARA_DT4590_FIXTURE, {"--set", "4097=1", "--set", "4102=15620", "--set", "4104=2120",
                                                           "--set", "4101=65256", "--dump", rig.filePath("saved.json")}),
                     qPrintable(device.errorString()));
            const CliRun::Result save =
                CliRun::run({"-p", "com=" + device.ptyPath(), "type=prx", "path=" + rig.path()}, 30000, env, program);
            QVERIFY2(save.exitCode == 0, save.err.constData());
            QVERIFY(TestEnv::readFile(file).contains("Default=\"15620\""));
            device.stop();
            saved = block(rig.filePath("saved.json"));
        }
        // Checks that the settings really arrived in the saved block; otherwise the final
        // comparison could match two devices that both hold their initial values.
        QCOMPARE(saved.value(4097), 1);
        QCOMPARE(saved.value(4102), 15620);

        // Started without any --set, so this device begins with the values of the fixture and must
        // get the others from the file.
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DT4590_FIXTURE, {"--dump", rig.filePath("loaded.json")}),
                 qPrintable(device.errorString()));
        const CliRun::Result load = CliRun::run({"-l", "com=" + device.ptyPath(), "file=" + file}, 30000, env, program);
        QVERIFY2(load.exitCode == 0, load.err.constData());
        device.stop();
        QCOMPARE(block(rig.filePath("loaded.json")), saved);
    }

    // A DT 4170 file saved in Pa into a device in mbar: the unit comes with its ranges, the
    // file's limits are taken in Pa, and the one it leaves out is converted, not left in mbar.
    void loadFileInOtherUnit()
    {
        QTemporaryDir rig(dir.filePath("unit-XXXXXX"));
        const QString program = CliRun::stageAppDir(rig.filePath("app"), {KELVARA_DT4170_FIXTURE});
        QVERIFY(!program.isEmpty());
        QVERIFY(QFile::copy(KELVARA_DT4170_PLUGIN, rig.filePath("app/plugins/plugin_DT4170.so")));
        const QString file = rig.filePath("DT 4170.prx");
        // The raw string opens directly with the XML declaration, because nothing may stand before
        // it. The header has no le_version, and the load is still expected to succeed. DataId 12
        // is missing from the entries on purpose: it is the limit that has to be converted.
        QVERIFY(TestEnv::writeFile(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<KCP_PARA>
    <value Parameter="KCP_ParameterfileVersion" Default="1"/>
    <group name="description">
        <value Parameter="le_device" Default="DT 4170"/>
    </group>
    <group name="entries">
        <group name="Messeingang">
            <value Parameter="Bereich_Einheit" DataId="2" Datatype="list16_t" Default="1"/>
            <value Parameter="Bereich_Kennlinie" DataId="3" Datatype="list16_t" Default="0"/>
            <value Parameter="Grenzen_GrenzwertMaxAlarm" DataId="11" Datatype="int32_t" Default="22000"/>
            <value Parameter="Grenzen_GrenzwertMaxHysterese" DataId="13" Datatype="int32_t" Default="500"/>
            <value Parameter="Grenzen_GrenzwertMinHysterese" DataId="14" Datatype="int32_t" Default="400"/>
            <value Parameter="Grenzen_Sollwert" DataId="15" Datatype="int32_t" Default="10000"/>
        </group>
    </group>
</KCP_PARA>
)"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DT4170_FIXTURE, {"--set", "4099=0", "--dump", rig.filePath("dump.json")}),
                 qPrintable(device.errorString()));
        const CliRun::Result load = CliRun::run({"-l", "com=" + device.ptyPath(), "file=" + file}, 30000,
                                                CliRun::environment(rig.filePath("app")), program);
        QVERIFY2(load.exitCode == 0, load.err.constData());
        device.stop();
        const QMap<int, int> registers = parameterRegisters(rig.filePath("dump.json"));
        QCOMPARE(registers.value(4098), 1);
        // The limits from 4107 on, 32 bits each, low word first.
        const QList<int> limits{22000, 2000, 500, 400, 10000};
        for (int i = 0; i < limits.size(); ++i) {
            // Limit i takes two registers: i = 1 reads 4109 and 4110, and i = 4 reads 4115 and
            // 4116. Every value is below 65536, so the high word is 0.
            QCOMPARE(registers.value(4107 + 2 * i), limits.at(i));
            QCOMPARE(registers.value(4108 + 2 * i), 0);
        }
    }

    void saveWithoutPathGoesHome()
    {
        QTemporaryDir rig(dir.filePath("home-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));
        // The name is the device name plus the type. An old file is removed first, since it would
        // satisfy the check even if the program saved nothing, and the new one is removed
        // afterwards.
        const QString expected = QDir::homePath() + "/DT 4620.prx";
        QFile::remove(expected);

        const CliRun::Result run = CliRun::run({"-p", "com=" + device.ptyPath(), "type=prx"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFile::exists(expected));
        QFile::remove(expected);
    }

    void saveIntoMissingFolder()
    {
        QTemporaryDir rig(dir.filePath("missing-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));
        const QString folder = rig.filePath("no/such/folder");

        const CliRun::Result run = CliRun::run({"-p", "com=" + device.ptyPath(), "type=prx", "path=" + folder});
        QCOMPARE(run.exitCode, 1);
        // The program does not create missing folders. The error names the full target path,
        // followed by the abort line.
        QCOMPARE(run.errLines(), (QStringList{"Could not save parameter file '" + folder + "/DT 4620.prx'!",
                                              "Save parameter aborted!"}));
    }

    // A path that holds "=" is taken whole: the value is everything after the first "=".
    void folderWithEqualsSign()
    {
        QTemporaryDir rig(dir.filePath("equals-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));
        const QString folder = rig.filePath("out/run=3");
        QVERIFY(QDir().mkpath(folder));

        const CliRun::Result run = CliRun::run({"-p", "com=" + device.ptyPath(), "type=prx", "path=" + folder});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(QFile::exists(folder + "/DT 4620.prx"));
        // Cutting at the last "=" would leave "3" as the path, a folder relative to the working
        // directory.
        QVERIFY(!QFile::exists("3/DT 4620.prx"));
    }

    // A description without the model an option works on: the parameter options say so once
    // the device is checked; device_info and read_data wait for the model until the watchdog.
    void missingModel_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QStringList>("errLines");
        const QString noParameters = "Could not find parameter of connected device!";
        QTest::newRow("save_para") << QStringList{"-p", "type=prx"} << QByteArray("Parameter")
                                   << QStringList{noParameters, "Save parameter aborted!"};
        // Uses savedFile, which is valid here because initTestCase has already run. The file
        // itself is good, so the missing model is the only reason to abort.
        QTest::newRow("load_para") << QStringList{"-l", "file=" + savedFile} << QByteArray("Parameter")
                                   << QStringList{noParameters, "Load parameter aborted!"};
        QTest::newRow("device_info") << QStringList{"-f"} << QByteArray("DeviceInfo")
                                     << QStringList{"TIMEOUT!!!", "Read device information aborted!"};
        QTest::newRow("read_data") << QStringList{"-r"} << QByteArray("PabOut_Prozessdaten")
                                   << QStringList{"TIMEOUT!!!", "Read prcess data aborted!"};
    }
    void missingModel()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, model);
        QFETCH(QStringList, errLines);
        QTemporaryDir rig(dir.filePath("model-XXXXXX"));
        // The device the description describes: without parameters it has no parameter version.
        const QList<QPair<QByteArray, QByteArray>> without{
            {"QZL_OBJECT_NAME=\"" + model + "\"", "QZL_OBJECT_NAME=\"Other\""}};
        const QString description = rig.filePath("Morvane_DT4620_without.xml");
        QVERIFY(CliRun::writeDescriptionVariant(description, without, true));
        const QString served = rig.filePath("served.xml");
        // The same edit goes into two copies: the one staged for the program is written with true,
        // the one the device serves with false. Program and device must agree on the missing
        // model.
        QVERIFY(CliRun::writeDescriptionVariant(served, without, false));
        const QString program = CliRun::stageAppDir(rig.filePath("app"), {description});
        QVERIFY(!program.isEmpty());
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(served), qPrintable(device.errorString()));

        // Port and folder are appended to every row, so the rows hold only what differs between
        // the options.
        const CliRun::Result run = CliRun::run(arguments + QStringList{"com=" + device.ptyPath(), "path=" + rig.path()},
                                               30000, CliRun::environment(rig.filePath("app")), program);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), errLines);
        // value(0) gives an empty string when nothing was printed, so the comparison fails cleanly
        // instead of reading past the end of the list.
        QCOMPARE(run.outLines().value(0), "Scan on Port " + device.ptyPath() + "...");
        // An aborted command must not leave an empty or partial file behind. The filter looks at
        // the folder itself and does not descend into the staged program.
        QVERIFY(QDir(rig.path()).entryList({"*.prx", "*.csv"}, QDir::Files).isEmpty());
    }

    // A device name with "/" and ":" names a file with "_" in their places; a file naming the
    // device either way is accepted.
    void deviceNameWithSlashAndColon()
    {
        QTemporaryDir rig(dir.filePath("name-XXXXXX"));
        const QString description = rig.filePath("Morvane_DT4620_slash.xml");
        // Only the program's description gets the odd name; the device below is started from the
        // normal one. The name in the file therefore comes from the description and not from the
        // device.
        QVERIFY(CliRun::writeDescriptionVariant(
            description, {{"QZL_PROJECT_NAME=\"DT 4620\"", "QZL_PROJECT_NAME=\"DT 4620/B:1\""}}, true));
        const QString program = CliRun::stageAppDir(rig.filePath("app"), {description});
        QVERIFY(!program.isEmpty());
        const QProcessEnvironment env = CliRun::environment(rig.filePath("app"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));
        const QString com = "com=" + device.ptyPath();

        const CliRun::Result save = CliRun::run({"-p", com, "type=prx", "path=" + rig.path()}, 30000, env, program);
        QVERIFY2(save.exitCode == 0, save.err.constData());
        // "DT 4620/B:1" becomes "DT 4620_B_1"; left as it is, the slash would be taken as a folder
        // separator. The content keeps the real name, which the next check confirms.
        const QString file = rig.filePath("DT 4620_B_1.prx");
        QVERIFY(QFile::exists(file));
        QVERIFY(TestEnv::readFile(file).contains("Parameter=\"le_device\" Default=\"DT 4620/B:1\""));

        const CliRun::Result rawName = CliRun::run({"-l", com, "file=" + file}, 30000, env, program);
        QVERIFY2(rawName.exitCode == 0, rawName.err.constData());

        const QString sanitised = rig.filePath("sanitised.prx");
        // Builds the second accepted spelling by putting the file name's form into the header, and
        // saves it under another name so that the original stays as it was.
        QVERIFY(TestEnv::writeFile(sanitised, TestEnv::readFile(file).replace("Default=\"DT 4620/B:1\"", "Default=\"DT 4620_B_1\"")));
        const CliRun::Result sanitisedName = CliRun::run({"-l", com, "file=" + sanitised}, 30000, env, program);
        QVERIFY2(sanitisedName.exitCode == 0, sanitisedName.err.constData());
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestCliParameter)
#include "tst_cli_parameter.moc"
