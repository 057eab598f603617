/*
 * Checks how record files, diagram profiles and the device's data logger turn into chart data and
 * back. The file tests write bytes into a shared temporary folder, read them through the reader or
 * the profile class, and compare messages, keys, time stamps and samples with a data row. The
 * logger tests run a reader against the simulated device: its requests go to the real master, and
 * the answers return through a relay object that must be connected before the reader starts. The
 * description and the expected device data are filled once in initTestCase, and cleanup resets the
 * language after each run.
 */
#include "cchartmodel.h"
#include "cdevicerecordreader.h"
#include "cdiagramprofile.h"
#include "chartmodelfixture.h"
#include "citem.h"
#include "cmodbusmaster.h"
#include "crecordfile.h"
#include "crecordfilereader.h"
#include "cselecttablemodel.h"
#include "filesizelimit.h"
#include "guitest.h"
#include "realisticdescription.h"
#include "simdevice.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <memory>

// The diagram page's data behind its slots: record files written by the recorder and by
// other hands, diagram profiles, and the device's data logger read from the simulated device.
namespace {

// Key of the time stamps in a record table. It is the untranslated text, so it stays the same when
// the file's own column is headed "Uhrzeit".
const QString Time = QStringLiteral("Time of day");
// Device and PabVersion are both the header() defaults and the values the reader expects through
// source, so a file built with the defaults passes both match checks.
const QString Device = QStringLiteral("DT4620");
const QString PabVersion = QStringLiteral("1.02");
// The realistic description's data logger: count word at 1792, erase register 1791.
constexpr int CountAddress = 1792;
// The tests compare with this number, while logger() and the data rows spell the address as text
// "1791". Both places have to change together.
constexpr int EraseAddress = 1791;
// Three sends of a read and the ticks between, as the master gives a request up.
constexpr int ReadWaitMs = 15000;

// Builds the header the reader expects: program version and language in the first line, the date
// in the second, device in the third, process data version in the fourth, then an empty line. A
// test passes one differing argument to trigger one particular refusal.
QByteArray header(const QString &version = QStringLiteral("1.12.1"), const QString &language = QStringLiteral("deutsch"),
                  const QString &device = Device, const QString &pab = PabVersion)
{
    // The four-argument form of arg() fills the place markers in one pass, so a percent sign
    // inside a value is not taken for another marker. The result is UTF-8, which matters for the
    // umlaut in the device line.
    return QStringLiteral("#;Kelvara Controls;Version %1;%2;\n#;Datum:;15.03.2023 14:45:30;\n"
                          "#;Gerät:;%3;\n#;Prozessdatenversion:;%4;\n\n")
        .arg(version, language, device, pab)
        .toUtf8();
}

// The caption line names the time column and two value columns, so a complete row has three
// fields. Rows with more or fewer fields are deliberate cases of loads_data.
QByteArray germanFile(const QByteArray &rows, const QString &version = QStringLiteral("1.12.1"))
{
    return header(version) + "Uhrzeit;Istwert;Klemmentemperatur;\n" + rows;
}

// Builds local time, so the expected stamps follow the zone of the running process. The hour
// skipped by summer time cannot be expressed this way, and those rows build their value with a
// fixed offset instead.
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Packs one name and its value in the shape CFunctionalFeature::setup() takes: position 0 holds
// the name attribute, position 1 the default.
FeatureAttributes entry(const QString &name, const QString &value)
{
    FeatureAttributes result;
    result.insert(0, {QStringLiteral("name"), name});
    result.insert(1, {QStringLiteral("Default"), value});
    return result;
}

// The realistic description's data logger, or one with other erase attributes.
CFunctionalFeature logger(const QList<QPair<QString, QString>> &erase = {{"FC_WRS", "6"}, {"Address_WR", "1791"}})
{
    // These four entries describe reading and stay fixed: function code 3 at 1792, with
    // "Messwerte" as the reference that DeviceRecord::referenceItem later resolves in the chart
    // model.
    QList<FeatureAttributes> base{entry("Enabled", "true"), entry("FC_RD", "3"), entry("Address_RD", "1792"),
                                  entry("Reference", "Messwerte")};
    // The erase attributes come from the caller, so a test can choose single or multiple write, or
    // leave out the address or the function code to get a feature that cannot be erased.
    for (const auto &pair : erase)
        base.append(entry(pair.first, pair.second));
    CFunctionalFeature feature(QStringLiteral("Datenlogger"));
    feature.setType(CFunctionalFeature::FEATURE_DATA_LOGGER);
    feature.setup(FeatureGroups{{CFunctionalFeature::Feature_Base_Key, base}});
    return feature;
}

// The model belongs to parent, so the caller does not delete it. Rows follow the order of items,
// which the tests rely on when they address a cell by row.
CSelectTableModel *selectionOf(QObject *parent, const QList<CItem *> &items)
{
    auto *model = new CSelectTableModel(parent);
    for (CItem *item : items)
        model->appendItem(item);
    return model;
}

} // namespace

// Carries the master's answers under the data backend's signal names.
class BackendRelay : public QObject
{
    Q_OBJECT

signals:
    // The names and parameters have to match what CDeviceRecordReader::setBackend() connects to,
    // as the reader gets this object in place of the backend. The signals are fired by wire(),
    // which chains the master's signals to them.
    void recordResponse(QByteArray data);
    void deviceAckResponse();
    void deviceNackResponse();
};

// Stands in for the data backend's message signals.
class MessageRelay : public QObject
{
    Q_OBJECT

signals:
    // The spies read argument 1 of errorMessage as the text and argument 0 of logMessage as the
    // line, so the parameter order is part of what the tests check.
    void errorMessage(QString title, QString text);
    void logMessage(QString text);
};

class TestDiagramRecords : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, in the child process of hugeFileRefused as well, which is why
    // the child finds source filled in.
    void initTestCase()
    {
        QVERIFY(description.load());
        const QString languages = QCoreApplication::applicationDirPath() + QStringLiteral("/languages/");
        source.deviceName = Device;
        source.processDataVersion = PabVersion;
        // The reader looks up the language named in a file's header here. A name without an entry,
        // such as "klingonisch" in the refusals, makes the file unsupported.
        source.languageFiles = {{QStringLiteral("deutsch"), languages + QStringLiteral("lang_de.qm")},
                                {QStringLiteral("english"), languages + QStringLiteral("lang_en.qm")}};
        // Stops the whole run early if the German translation is not beside the program. Otherwise
        // many loading rows would fail later with a less telling message.
        QVERIFY(QFile::exists(source.languageFiles.value(QStringLiteral("deutsch"))));
        QVERIFY(dir.isValid());
    }

    // Qt Test calls this after each data row too, so a language set by one row does not leak into
    // the next.
    void cleanup() { GuiTest::setLanguage(QString()); }

    void versionValue_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<double>("value");
        // The value is the major number plus a tenth of the minor one, so 1.12.1 gives 1 + 12 / 10
        // = 2.2 and ranks above 1.8. The third part does not count: 1.7.5 gives 1.7.
        QTest::newRow("1.12.1") << "1.12.1" << 2.2;
        QTest::newRow("1.8.0") << "1.8.0" << 1.8;
        QTest::newRow("1.7.5") << "1.7.5" << 1.7;
        QTest::newRow("1.4.0") << "1.4.0" << 1.4;
        QTest::newRow("1.3.9") << "1.3.9" << 1.3;
        // Text without three parts gives 0, which lies below every accepted version and so ends in
        // a refusal.
        QTest::newRow("two parts") << "1.4" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void versionValue()
    {
        QFETCH(QString, version);
        QFETCH(double, value);
        QCOMPARE(RecordFileReader::versionValue(version), value);
    }

    // Each refusal names the file; the table stays empty.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QByteArray rows = "15.03.2023 14:45:30,000;1,5;2,5;\n";
        // The date line is left out here, so the caption line slides up to the place of a header
        // line.
        QTest::newRow("three header lines")
            << QByteArray("#;Kelvara Controls;Version 1.12.1;deutsch;\n#;Gerät:;DT4620;\n#;Prozessdatenversion:;1.02;\n"
                          "Uhrzeit;Istwert;\n" + rows)
            << "Header data are incorrect in file '%1'!";
        QTest::newRow("no language field")
            << QByteArray("#;Kelvara Controls;Version 1.12.1\n#;a;b;\n#;Gerät:;DT4620;\n#;P:;1.02;\nUhrzeit;\n")
            << "Could not read application version from file '%1'!";
        QTest::newRow("version 1.3.0") << germanFile(rows, "1.3.0")
                                       << "Header version of file '%1' is incorrect! (<1.3.0> < <1.4>)";
        // The number looks equal to the limit, but with two parts its value is 0.0, so it is
        // refused as too old. The message prints the text from the file, hence "<1.4> < <1.4>".
        QTest::newRow("version 1.4") << germanFile(rows, "1.4")
                                     << "Header version of file '%1' is incorrect! (<1.4> < <1.4>)";
        // The language is checked before the captions are looked at, because the translated name
        // of the time column depends on it.
        QTest::newRow("unknown language") << QByteArray(header("1.12.1", "klingonisch") + "Uhrzeit;Istwert;\n" + rows)
                                          << "Language 'klingonisch' in file '%1' is not supported!";
        QTest::newRow("no device field")
            << QByteArray("#;Kelvara Controls;Version 1.12.1;deutsch;\n#;a;b;\n#;Gerät:\n#;P:;1.02;\nUhrzeit;\n")
            << "Could not read device name from file '%1'!";
        QTest::newRow("other device") << QByteArray(header("1.12.1", "deutsch", "DT4170") + "Uhrzeit;\n" + rows)
                                      << "Device name of file '%1' does not match! (<DT4170> != <DT4620>)";
        QTest::newRow("no process data version field")
            << QByteArray("#;Kelvara Controls;Version 1.12.1;deutsch;\n#;a;b;\n#;Gerät:;DT4620;\n#;P:\nUhrzeit;\n")
            << "Could not read process data version from file '%1'!";
        QTest::newRow("other process data version")
            << QByteArray(header("1.12.1", "deutsch", Device, "1.01") + "Uhrzeit;\n" + rows)
            << "Process data version of file '%1' does not match! (<1.01> != <1.02>)";
        QTest::newRow("header only") << header() << "Could not find any data in file '%1'!";
        // The row data are well formed. Without a column that can be recognised as the time,
        // though, the samples have nothing to be plotted against, and the file is refused as a
        // whole.
        QTest::newRow("no time column") << QByteArray(header() + "Istwert;Klemmentemperatur;\n" + rows)
                                        << "Incorrect data in file '%1'!";
        // The explicit length of 10 keeps the two zero bytes at the end, as the constructor
        // without a length would stop at the first of them.
        QTest::newRow("not a record file") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)
                                           << "Header data are incorrect in file '%1'!";
    }
    void refusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString file = write(QTest::currentDataTag(), content);
        const RecordFileResult result = RecordFileReader::readRecordFile(file, source);
        // Messages show the path with the platform's separators, so the expected text is built the
        // same way. Together with the two checks below this ensures that a refusal leaves no
        // partly filled table behind.
        QCOMPARE(result.message, message.arg(QDir::toNativeSeparators(file)));
        QVERIFY(result.record.isEmpty());
        QVERIFY(!result.isValid());
    }

    void missingFiles()
    {
        // An empty name has its own message, apart from that of a named file that does not exist.
        QCOMPARE(RecordFileReader::readRecordFile(QString(), source).message, QStringLiteral("File name is empty!"));
        const QString missing = dir.filePath(QStringLiteral("missing.csv"));
        QCOMPARE(RecordFileReader::readRecordFile(missing, source).message,
                 QStringLiteral("Could not read file '%1'!").arg(missing));
    }

    // What loads: keys (sorted), the time stamps, and the samples of one key.
    void loads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QVector<QVariant>>("times");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVector<QVariant>>("samples");
        // The keys are listed in sorted order because loads() sorts what it finds before
        // comparing. The time key stands last, as "Time of day" sorts after both captions.
        const QStringList both{"Istwert", "Klemmentemperatur", Time};
        const QDateTime first = at(2023, 3, 15, 14, 45, 30);
        const QDateTime second = at(2023, 3, 15, 14, 45, 31, 500);
        // One row uses the decimal comma and the other the decimal point. Both have to be read,
        // whatever language the header names.
        const QByteArray rows = "15.03.2023 14:45:30,000;1,5;2,5;\n15.03.2023 14:45:31,500;-3.25;4;\n";
        QTest::newRow("german, as the program writes it")
            << germanFile(rows) << Device << both << QVector<QVariant>{first, second} << "Istwert"
            << QVector<QVariant>{1.5f, -3.25f};
        // The header says German but the captions are untranslated, so the reader has to accept
        // the untranslated time caption next to the translated one.
        QTest::newRow("command-line program: untranslated texts")
            << QByteArray(header() + "Time of day;Istwert;Klemmentemperatur;\n" + rows) << Device << both
            << QVector<QVariant>{first, second} << "Klemmentemperatur" << QVector<QVariant>{2.5f, 4.0f};
        QTest::newRow("english")
            << QByteArray(header("1.12.1", "english") + "Time of day;Istwert;Klemmentemperatur;\n" + rows) << Device
            << both << QVector<QVariant>{first, second} << "Istwert" << QVector<QVariant>{1.5f, -3.25f};
        // For this version a time without a date is accepted and placed on 1 January 1900, so the
        // samples keep their distances within a day.
        QTest::newRow("version 1.5, time of day only")
            << germanFile("14:45:30,123;7;8;\n", "1.5.0") << Device << both
            << QVector<QVariant>{at(1900, 1, 1, 14, 45, 30, 123)} << "Istwert" << QVector<QVariant>{7.0f};
        // From this version a full date is expected, so the same row is dropped. The file still
        // counts as loaded: its columns exist and are empty.
        QTest::newRow("version 1.8, time of day only") << germanFile("14:45:30,123;7;8;\n", "1.8.0") << Device << both
                                                       << QVector<QVariant>() << "Istwert" << QVector<QVariant>();
        // Two captions follow the time, but four values do. The values beyond the last caption are
        // gathered under "?", so that key ends up with two samples for a single time stamp.
        QTest::newRow("surplus values") << germanFile("15.03.2023 14:45:30,000;1;2;3;4;\n") << Device
                                        << QStringList{"?", "Istwert", "Klemmentemperatur", Time}
                                        << QVector<QVariant>{first} << "?" << QVector<QVariant>{3.0f, 4.0f};
        // An empty field adds no sample but still takes up its place. In the first row the 2
        // therefore lands in Klemmentemperatur and not in Istwert. Sample counts may thus differ
        // from the number of time stamps.
        QTest::newRow("empty field keeps its column")
            << germanFile("15.03.2023 14:45:30,000;;2;\n15.03.2023 14:45:31,500;1;;\n") << Device << both
            << QVector<QVariant>{first, second} << "Klemmentemperatur" << QVector<QVariant>{2.0f};
        // Header lines start with "#". The sign inside a caption must not make the caption line
        // count as one of them.
        QTest::newRow("caption with #")
            << QByteArray(header() + "Uhrzeit;Sensor #1;\n15.03.2023 14:45:30,000;9,75;\n") << Device
            << QStringList{"Sensor #1", Time} << QVector<QVariant>{first} << "Sensor #1" << QVector<QVariant>{9.75f};
        // The header is UTF-8 while the captions hold the single bytes 0xb0 and 0x80, so the whole
        // is not valid UTF-8 and has to be read as Windows-1252. The literal is split after \xb0
        // because the C would otherwise be read as another hex digit.
        QTest::newRow("Windows-1252")
            << QByteArray(header() + "Uhrzeit;Temperatur \xb0" "C;Kosten \x80;\n15.03.2023 14:45:30,000;1;2;\n")
            << Device << QStringList{QStringLiteral("Kosten €"), QStringLiteral("Temperatur °C"), Time}
            << QVector<QVariant>{first} << QStringLiteral("Kosten €") << QVector<QVariant>{2.0f};
        QTest::newRow("CRLF") << germanFile(rows).replace("\n", "\r\n") << Device << both
                              << QVector<QVariant>{first, second} << "Klemmentemperatur"
                              << QVector<QVariant>{2.5f, 4.0f};
        // The two errors are handled differently. An unreadable number becomes 0 and its row
        // stays, while 31 February gives no valid stamp, and the whole row goes, including its
        // good values.
        QTest::newRow("not a number gives 0, bad time stamp no row")
            << germanFile("15.03.2023 14:45:30,000;abc;1;\n31.02.2023 14:45:30,000;5;5;\n") << Device << both
            << QVector<QVariant>{first} << "Istwert" << QVector<QVariant>{0.0f};
        // The first two stamps are those of the other rows, the last two add 14:45:32 and 14:45:33
        // for the untranslated words.
        const QVector<QVariant> four{first, second, at(2023, 3, 15, 14, 45, 32), at(2023, 3, 15, 14, 45, 33)};
        QTest::newRow("Booleans: the file's words and untranslated ones")
            << QByteArray(header() + "Uhrzeit;Relais K1;\n15.03.2023 14:45:30,000;Ein;\n15.03.2023 14:45:31,500;Aus;\n"
                                     "15.03.2023 14:45:32,000;On;\n15.03.2023 14:45:33,000;Off;\n")
            << Device << QStringList{"Relais K1", Time} << four << "Relais K1"
            << QVector<QVariant>{1.0f, 0.0f, 1.0f, 0.0f};
        QTest::newRow("Booleans in English")
            << QByteArray(header("1.12.1", "english")
                          + "Time of day;Relais K1;\n15.03.2023 14:45:30,000;On;\n15.03.2023 14:45:31,500;Off;\n")
            << Device << QStringList{"Relais K1", Time} << QVector<QVariant>{first, second} << "Relais K1"
            << QVector<QVariant>{1.0f, 0.0f};
        // Local clocks jump from 02:00 to 03:00 on this date, so 02:30:15 does not exist in local
        // time. The expected stamp keeps the wall time by taking the offset of standard time, 3600
        // seconds.
        QTest::newRow("logger record of the hour summer time skips")
            << germanFile("29.03.2026 02:30:15,000;1;2;\n") << Device << both
            << QVector<QVariant>{QDateTime(QDate(2026, 3, 29), QTime(2, 30, 15), Qt::OffsetFromUTC, 3600)}
            << "Istwert" << QVector<QVariant>{1.0f};
        // The header holds the device name with "/", ":" and "?" replaced by "_". The reader has
        // to treat the connected device's name the same way before it compares, or the program
        // could not load its own files.
        QTest::newRow("device name as the recorder writes it")
            << QByteArray(header("1.12.1", "deutsch", "DT_4620_A_") + "Uhrzeit;Istwert;Klemmentemperatur;\n" + rows)
            << "DT/4620:A?" << both << QVector<QVariant>{first, second} << "Istwert"
            << QVector<QVariant>{1.5f, -3.25f};
    }
    void loads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, device);
        QFETCH(QStringList, keys);
        QFETCH(QVector<QVariant>, times);
        QFETCH(QString, key);
        QFETCH(QVector<QVariant>, samples);
        // The row about the skipped hour depends on a local zone with summer time, so the test
        // does not go on if that cannot be had.
        QVERIFY(TestEnv::summerTimeZone());
        // A copy takes the row's device name, so source stays as the other tests expect it.
        RecordFileSource connected = source;
        connected.deviceName = device;
        QList<int> steps;
        const RecordFileResult result = RecordFileReader::readRecordFile(
            write(QTest::currentDataTag(), content), connected, [&steps](int step) { steps.append(step); });
        QVERIFY2(result.isValid(), qPrintable(result.message));
        QStringList found = result.record.keys();
        // The order in which the table returns its keys is not part of the contract, so both sides
        // are compared sorted.
        found.sort();
        QCOMPARE(found, keys);
        QCOMPARE(result.record.value(Time), times);
        QCOMPARE(result.record.value(key), samples);
        // Progress has to be reported at least twice, starts at 1 and does not go backwards. The
        // upper bound is 101 and not 100, so a progress window has to cope with one step past 100.
        QVERIFY(steps.size() >= 2 && steps.first() == 1);
        QVERIFY(std::is_sorted(steps.cbegin(), steps.cend()) && steps.last() <= 101);
    }

    // A file beyond what the reader can hold is refused before it is read: a child process
    // with a bounded address space gets the refusal and ends normally. The file is sparse.
    void hugeFileRefused()
    {
        const QString file = dir.filePath(QStringLiteral("huge.csv"));
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A valid header and row come first, so the refusal can be due to the size alone and not
        // to the format.
        QVERIFY(huge.write(germanFile("15.03.2023 14:45:30,000;1;2;\n")) > 0);
        // Growing the file by resize() writes no data for the added part, so 1100 MiB cost hardly
        // any disk space where the file system supports sparse files.
        QVERIFY(huge.resize(1100LL * 1024 * 1024));
        huge.close();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The path travels in the environment, as the command line of a Qt test takes names of
        // test functions. The variable also tells hugeFileChild that it runs as the child.
        environment.insert(QStringLiteral("KELVARA_HUGE_RECORD"), file);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
#if defined(__SANITIZE_ADDRESS__)
        // The address sanitizer reserves far more address space than any bound would allow.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("hugeFileChild")});
#else
        // The limit is given in KiB, so 2097152 means 2 GiB of address space. The shell sets it on
        // itself and then becomes the test program through exec, so the limit carries over and the
        // exit state seen here is that of the test. The program path arrives as $0.
        child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("ulimit -v 2097152 && exec \"$0\" hugeFileChild"),
                                                QCoreApplication::applicationFilePath()});
#endif
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        // Both conditions are needed: a crash shows in the exit status, a failed check in the exit
        // code, which is the number of failures. The child's output is shown in either case.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        // The child prints the refusal, and merged channels make sure it is found here whichever
        // stream it went to.
        QVERIFY2(output.contains(QStringLiteral("File '%1' is too large to be loaded! (<1100 MB> > <192 MB>)").arg(file)),
                 qPrintable(output));
    }
    // The child's part of hugeFileRefused.
    void hugeFileChild()
    {
        // In an ordinary run of the program the variable is not set, and the function is skipped
        // instead of failing.
        const QString file = qEnvironmentVariable("KELVARA_HUGE_RECORD");
        if (file.isEmpty())
            QSKIP("runs in the child process of hugeFileRefused");
        const RecordFileResult result = RecordFileReader::readRecordFile(file, source);
        QVERIFY(result.record.isEmpty());
        // Printing the message is how the result reaches the parent, which searches the output for
        // it.
        qInfo("%s", qPrintable(result.message));
    }

    // Chart data saved through the recorder loads back with equal values, in German and,
    // like the command-line program writes it, with untranslated texts.
    void saveAndLoadChartData_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("german") << "lang_de.qm";
        // Here the program texts stay untranslated although the header still says German, as the
        // save below passes "deutsch" in both rows.
        QTest::newRow("untranslated") << "";
    }
    void saveAndLoadChartData()
    {
        QFETCH(QString, language);
        QVERIFY(GuiTest::setLanguage(language));
        std::unique_ptr<CChartModel> model(ChartModelFixture::create(QStringLiteral("Pab_Data"), 3));
        QVERIFY(model);
        const QDateTime start = at(2023, 3, 15, 14, 45, 30);
        // The values follow the row number, so a shifted or swapped row shows: row 0 gives -3, row
        // 17 gives 5.5 and row 49 gives 21.5. The halves also exercise the decimal sign.
        model->insertRecord(ChartModelFixture::record(*model, start, 50,
                                                      [](const QString &, int row) { return row * 0.5 - 3; }),
                            QString());
        QCOMPARE(model->rowCount(), 50);

        const QString file = dir.filePath(QStringLiteral("chartdata-%1.csv").arg(QTest::currentDataTag()));
        MessageRelay messages;
        QSignalSpy logs(&messages, &MessageRelay::logMessage);
        QVERIFY(DeviceRecord::saveChartData(model.get(), file, Device, PabVersion, QStringLiteral("deutsch"),
                                            &messages, nullptr));
        // A successful save logs two lines, the second of them when the file is closed. Its
        // wording follows the language set for the program, not the language passed for the
        // header.
        QCOMPARE(logs.size(), 2);
        QCOMPARE(logs.at(1).at(0).toString(), QStringLiteral("%1: %2").arg(language.isEmpty() ? "File closed" : "Datei geschlossen", file));

        const RecordFileResult result = RecordFileReader::readRecordFile(file, source);
        QVERIFY2(result.isValid(), qPrintable(result.message));
        QCOMPARE(result.language, QStringLiteral("deutsch"));
        // Three value columns from the fixture and the time column.
        QCOMPARE(result.record.size(), 4);
        QCOMPARE(result.record.value(Time).size(), 50);
        std::unique_ptr<CChartModel> loaded(ChartModelFixture::create(QStringLiteral("Pab_Data"), 3));
        // The loaded record goes into a fresh model of the same shape, with the language the file
        // named, so the comparison covers the whole way from chart to file to chart.
        loaded->insertRecord(result.record, result.language);
        QCOMPARE(loaded->rowCount(), 50);
        for (const QString &name : model->objectNames()) {
            for (int row : {0, 17, 49})
                QCOMPARE(loaded->valueAtIndex(name, row).toDouble(), model->valueAtIndex(name, row).toDouble());
        }
    }

    // Saving the chart data on a full disk says so and leaves the file it would have replaced
    // as it was, with nothing beside it.
    void saveChartDataOnFullDisk()
    {
        std::unique_ptr<CChartModel> model(ChartModelFixture::create(QStringLiteral("Pab_Data"), 3));
        QVERIFY(model);
        model->insertRecord(ChartModelFixture::record(*model, at(2023, 3, 15, 14, 45, 30), 50,
                                                      [](const QString &, int row) { return row; }),
                            QString());
        // A folder of its own makes the last check possible, which lists all files in it.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("record.csv"));
        const QByteArray earlier = germanFile("15.03.2023 14:45:30,000;1;2;\n");
        QVERIFY(TestEnv::writeFile(file, earlier));
        MessageRelay messages;
        QSignalSpy errors(&messages, &MessageRelay::errorMessage);
        {
            // The limit applies within this block, so the checks after it run without it. Fifty
            // rows of at least 24 characters for the stamp alone exceed 1000 bytes, so the write
            // fails partway and not at the start.
            const FileSizeLimit limit(1000);
            QVERIFY(!DeviceRecord::saveChartData(model.get(), file, Device, PabVersion, QStringLiteral("deutsch"),
                                                 &messages, nullptr));
        }
        QCOMPARE(errors.size(), 1);
        // The end of the text is the operating system's own reason for the failed write, which has
        // to reach the user.
        QCOMPARE(errors.at(0).at(1).toString(), "Could not write file '" + QDir::toNativeSeparators(file) + "'! File too large");
        QCOMPARE(TestEnv::readFile(file), earlier);
        // Hidden files are listed too, so a temporary file left by the failed save would be
        // noticed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"record.csv"});
    }

    // A profile save that fails (a full disk) leaves the earlier profile whole and loadable.
    void failedProfileSaveKeepsTheEarlierOne()
    {
        const QString file = dir.filePath(QStringLiteral("kept.dgx"));
        const SelectedItemsMap earlierItems{{"v0", {{"visibility", "1"}, {"color", "#123456"}, {"axis", "left"}}}};
        QVERIFY(CDiagramProfile::write(file, Device, PabVersion, {0, 100}, {-40, 40}, earlierItems));
        const QByteArray earlier = TestEnv::readFile(file);
        // The second profile has 40 items against one in the first, so it is far longer than the
        // 100 extra bytes the limit below leaves it.
        SelectedItemsMap more = earlierItems;
        for (int i = 1; i < 40; ++i)
            more.insert(QStringLiteral("v%1").arg(i), earlierItems.first());
        {
            // The limit lies above the size of the existing profile, so the write gets past that
            // length before it fails. Overwriting in place would therefore have destroyed the
            // earlier content.
            const FileSizeLimit limit(earlier.size() + 100);
            QVERIFY(!CDiagramProfile::write(file, Device, PabVersion, {0, 100}, {-40, 40}, more));
        }
        QCOMPARE(TestEnv::readFile(file), earlier);
        QString text;
        const CDiagramProfile profile = CDiagramProfile::read(file, Device, PabVersion, &text);
        QVERIFY2(profile.isValid(), qPrintable(text));
        // One item shows that the earlier profile was read, and not a shortened version of the
        // larger one.
        QCOMPARE(profile.selectedItems().size(), 1);
    }

    // A Boolean written as its On/Off word by the live recording and by saving the chart data
    // reads back as 1 and 0, in the language it was written in.
    void booleansReadBack_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("language");
        // The live rows go through the model's signal to the recorder, the others through
        // saveChartData. Both ways have to write words that the reader turns back into numbers.
        QTest::newRow("live recording, german") << true << "lang_de.qm" << "deutsch";
        QTest::newRow("live recording, untranslated") << true << "" << "deutsch";
        QTest::newRow("saved from the page, german") << false << "lang_de.qm" << "deutsch";
        QTest::newRow("saved from the page, english") << false << "lang_en.qm" << "english";
    }
    void booleansReadBack()
    {
        QFETCH(bool, live);
        QFETCH(QString, translation);
        QFETCH(QString, language);
        QVERIFY(GuiTest::setLanguage(translation));
        std::unique_ptr<CChartModel> model = realisticModel();
        const CItem *relay = model->findChild<CItem *>(QStringLiteral("Messwerte_RelaisK1"), Qt::FindChildrenRecursively);
        QVERIFY(relay);
        const QString file = dir.filePath(QStringLiteral("booleans-%1.csv").arg(QTest::currentDataTag()).replace(' ', '_'));
        const QDateTime start = at(2023, 3, 15, 14, 45, 30);
        if (live) {
            QDateTime now = start;
            // The clock moves on by one second per call, so the recorded rows get distinct stamps
            // starting at 14:45:31 without waiting for real time.
            model->setClock([&now] { return now = now.addSecs(1); });
            CRecordFile recorder;
            recorder.setHeaderNames(model->dataNames());
            recorder.setDevice(Device, PabVersion);
            recorder.setLanguage(language);
            QVERIFY(recorder.start(file));
            // The overload with strings is chosen because the recorder writes text: the On or Off
            // word is already formed in the model. The connection must exist before the first data
            // arrive, or the first row would be missing from the file.
            connect(model.get(), qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded), &recorder,
                    &CRecordFile::appendData);
            // The three states give the relay the series 1, 0, 1. Two messages belong to each
            // round, and only together do they make a row, so six messages lead to the three rows
            // checked below.
            for (const char *state : {"0001", "0000", "0001"}) {
                model->newMultipleData(QByteArray::fromHex(QByteArray("0000" "00fa" "00c8" "0012") + state + "0190" "ffce" "0258"));
                model->newMultipleData(QByteArray::fromHex("0010" "04d2" "0000" "0003" "0002"));
            }
            QCOMPARE(model->rowCount(), 3);
        } else {
            const QString relayName = relay->objectName();
            model->insertRecord(ChartModelFixture::record(*model, start, 3,
                                                          [&relayName](const QString &name, int row) {
                                                              // The relay gets 1 - row % 2, which is 1, 0, 1 for
                                                              // rows 0 to 2 and so equals the live series. The
                                                              // other items take the row number.
                                                              return name == relayName ? 1 - row % 2 : row;
                                                          }),
                                QString());
            MessageRelay messages;
            QVERIFY(DeviceRecord::saveChartData(model.get(), file, Device, PabVersion, language, &messages, nullptr));
        }
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The word depends on the translation that was active while writing. Looking for it in the
        // raw file proves that a word was written; a plain 1 would read back correctly too and
        // hide the difference.
        const QByteArray on = translation.isEmpty() || language == QLatin1String("english") ? ";On;" : ";Ein;";
        QVERIFY2(written.readAll().contains(on), on.constData());

        const RecordFileResult result = RecordFileReader::readRecordFile(file, source);
        QVERIFY2(result.isValid(), qPrintable(result.message));
        // Columns are found by the item's extended caption, which is what the recorder puts into
        // the caption line, and not by its object name.
        QCOMPARE(result.record.value(relay->extendedCaption()), (QVector<QVariant>{1.0f, 0.0f, 1.0f}));
    }

    // A file that cannot be created is reported by the recorder through the relay; nothing is saved.
    void saveChartDataRefused()
    {
        std::unique_ptr<CChartModel> model(ChartModelFixture::create(QStringLiteral("Pab_Data"), 2));
        MessageRelay messages;
        QSignalSpy errors(&messages, &MessageRelay::errorMessage);
        // The folders in this path do not exist and are not created by the save, so opening the
        // file fails.
        const QString file = dir.filePath(QStringLiteral("no/such/folder/data.csv"));
        QVERIFY(!DeviceRecord::saveChartData(model.get(), file, Device, PabVersion, QStringLiteral("deutsch"),
                                             &messages, nullptr));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().at(1).toString(), QStringLiteral("Could not create file '%1'!").arg(file));
    }

    // A model that goes while the event loop runs ends the save without a crash.
    void saveWithModelGone()
    {
        // A plain pointer is used because the timer below deletes the model. An owning pointer
        // would delete it a second time at the end of the test.
        auto *model = ChartModelFixture::create(QStringLiteral("Pab_Data"), 2);
        QVERIFY(model);
        model->insertRecord(ChartModelFixture::record(*model, at(2023, 3, 15, 14, 45, 30), 20,
                                                      [](const QString &, int row) { return row; }),
                            QString());
        CRecordFile recorder;
        recorder.setHeaderNames(model->dataNames());
        QVERIFY(recorder.start(dir.filePath(QStringLiteral("gone.csv"))));
        // A delay of 0 runs the deletion as soon as events are processed, which happens inside
        // writeChartData. The model disappears in the middle of the loop over its rows, and the
        // function has to notice this and return false.
        QTimer::singleShot(0, model, [model] { delete model; });
        QVERIFY(!DeviceRecord::writeChartData(model, &recorder, nullptr));
    }

    void profileRefusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Both groups are valid in themselves, so a refusal comes from the values around them.
        // They also give the last check of profileRefusals something that must not be handed out.
        const QByteArray groups = "<group name=\"Ranges\"><value name=\"axisY1\" minimum=\"0\" maximum=\"10\"/></group>"
                                  "<group name=\"SelectedItems\"><value name=\"a\" visibility=\"true\"/></group>";
        const QString unreadable = QStringLiteral("Could not load diagram settings file '%1'!");
        // Versions are compared as numbers and printed with two decimals, so 1.1 appears as 1.10
        // against the lowest accepted 1.20.
        QTest::newRow("version 1.1")
            << QByteArray("<KCP_DIAGRAM_PROFILE><value SettingsVersion=\"1.1\"/>"
                          "<value Device=\"DT4620\" PabVersion=\"1.02\"/>" + groups + "</KCP_DIAGRAM_PROFILE>")
            << "Could not load diagram settings! File version does not match! ('1.10' < '1.20')";
        // The message names the connected device first and the one from the file second. The
        // process data version below follows the same order.
        QTest::newRow("other device")
            << QByteArray("<KCP_DIAGRAM_PROFILE><value SettingsVersion=\"1.2\"/>"
                          "<value Device=\"DT4170\" PabVersion=\"1.02\"/>" + groups + "</KCP_DIAGRAM_PROFILE>")
            << "Could not load diagram settings! Wrong device selected! ('DT4620' != 'DT4170')";
        QTest::newRow("other process data version")
            << QByteArray("<KCP_DIAGRAM_PROFILE><value SettingsVersion=\"1.2\"/>"
                          "<value Device=\"DT4620\" PabVersion=\"1.01\"/>" + groups + "</KCP_DIAGRAM_PROFILE>")
            << "Could not load diagram settings! Wrong pab version! ('1.02' != '1.01')";
        // The groups are read before the device is known to be wrong, so their content has to be
        // dropped again when the check fails.
        QTest::newRow("groups before values, other device")
            << QByteArray("<KCP_DIAGRAM_PROFILE>" + groups + "<value SettingsVersion=\"1.2\"/>"
                          "<value Device=\"DT4170\" PabVersion=\"1.02\"/></KCP_DIAGRAM_PROFILE>")
            << "Could not load diagram settings! Wrong device selected! ('DT4620' != 'DT4170')";
        // A missing identification is treated like an unreadable file, with the general message
        // and not the one for a mismatch.
        QTest::newRow("no Device")
            << QByteArray("<KCP_DIAGRAM_PROFILE><value SettingsVersion=\"1.2\"/>" + groups + "</KCP_DIAGRAM_PROFILE>")
            << unreadable;
        QTest::newRow("no SettingsVersion")
            << QByteArray("<KCP_DIAGRAM_PROFILE><value Device=\"DT4620\" PabVersion=\"1.02\"/>" + groups
                          + "</KCP_DIAGRAM_PROFILE>")
            << unreadable;
        QTest::newRow("not XML") << QByteArray("Uhrzeit;Istwert;\n") << unreadable;
        QTest::newRow("other root") << QByteArray("<KCP_PARAMETER><value SettingsVersion=\"1.2\"/>"
                                                  "<value Device=\"DT4620\" PabVersion=\"1.02\"/></KCP_PARAMETER>")
                                    << unreadable;
    }
    void profileRefusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString file = write(QStringLiteral("%1.dgx").arg(QTest::currentDataTag()), content);
        QString text;
        const CDiagramProfile profile = CDiagramProfile::read(file, Device, PabVersion, &text);
        QVERIFY(!profile.isValid());
        // Some messages carry no file name. Calling arg() on text without a place marker would
        // make Qt print a warning, so the path is filled in just where one exists.
        QCOMPARE(text, message.contains(QLatin1String("%1")) ? message.arg(file) : message);
        // A refused profile must not carry items or a range, so a caller cannot apply half of it
        // by mistake.
        QVERIFY(profile.selectedItems().isEmpty() && !profile.axisY1().valid);
    }

    void profileReads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("hasItems");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("y1");
        QTest::addColumn<bool>("y2");
        // Version 1.3 is newer than the lowest accepted one and has to load as well.
        const QByteArray values = "<value SettingsVersion=\"1.3\"/><value Device=\"DT4620\" PabVersion=\"1.02\"/>";
        // The file lists b before a, and the expected keys come sorted, as the map orders them by
        // name.
        QTest::newRow("groups before values")
            << QByteArray("<KCP_DIAGRAM_PROFILE><group name=\"SelectedItems\"><value name=\"b\" axis=\"right\"/>"
                          "<value name=\"a\" color=\"#ff0000\"/></group>" + values + "</KCP_DIAGRAM_PROFILE>")
            << true << QStringList{"a", "b"} << false << false;
        // A group that is present but empty differs from a missing one: hasSelectedItems() is true
        // with no names in it, which can mean that nothing is to be shown.
        QTest::newRow("empty SelectedItems")
            << QByteArray("<KCP_DIAGRAM_PROFILE>" + values + "<group name=\"SelectedItems\"/></KCP_DIAGRAM_PROFILE>")
            << true << QStringList() << false << false;
        // An unusable range does not spoil the profile. A missing maximum or a minimum of 5 above
        // a maximum of 4 marks that axis invalid, and the rest still loads.
        QTest::newRow("missing limit, minimum above maximum")
            << QByteArray("<KCP_DIAGRAM_PROFILE>" + values + "<group name=\"Ranges\">"
                          "<value name=\"axisY1\" minimum=\"5\"/><value name=\"axisY2\" minimum=\"5\" maximum=\"4\"/>"
                          "</group></KCP_DIAGRAM_PROFILE>")
            << false << QStringList() << false << false;
        // Limits may use exponent notation, so "1e3" is read as a number. The additional axisX
        // entry does no harm to the two ranges that are read.
        QTest::newRow("ranges")
            << QByteArray("<KCP_DIAGRAM_PROFILE>" + values + "<group name=\"Ranges\">"
                          "<value name=\"axisY1\" minimum=\"-5\" maximum=\"1e3\"/>"
                          "<value name=\"axisY2\" minimum=\"0\" maximum=\"1\"/><value name=\"axisX\" minimum=\"0\" maximum=\"1\"/>"
                          "</group></KCP_DIAGRAM_PROFILE>")
            << false << QStringList() << true << true;
    }
    void profileReads()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, hasItems);
        QFETCH(QStringList, items);
        QFETCH(bool, y1);
        QFETCH(bool, y2);
        // The preset text makes sure that a successful read clears the message itself and does not
        // merely leave it alone.
        QString text = QStringLiteral("unset");
        const CDiagramProfile profile = CDiagramProfile::fromXml(content, QStringLiteral("p.dgx"), Device, PabVersion, &text);
        QVERIFY2(profile.isValid(), qPrintable(text));
        QVERIFY(text.isEmpty());
        QCOMPARE(profile.hasSelectedItems(), hasItems);
        QCOMPARE(profile.selectedItems().keys(), items);
        QCOMPARE(profile.axisY1().valid, y1);
        QCOMPARE(profile.axisY2().valid, y2);
    }

    // Shown items, colours, axes and both ranges come back; what the profile does not name
    // ends hidden.
    void profileRoundTrip()
    {
        // Owns the two selection models. The items are created under group, so neither kind needs
        // deleting here.
        QObject owner;
        CItem group(nullptr);
        QList<CItem *> items;
        for (int i = 0; i < 4; ++i) {
            auto *item = new CItem(&group);
            item->setObjectName(QStringLiteral("v%1").arg(i));
            item->setCaption(item->objectName());
            item->setType(CItem::TYPE_INT16_T);
            items.append(item);
        }
        // The four items are split into two models, v0 and v1 in the first, v2 and v3 in the
        // second, because the profile has to merge several tables into one map and spread it
        // again.
        CSelectTableModel *first = selectionOf(&owner, items.mid(0, 2));
        CSelectTableModel *second = selectionOf(&owner, items.mid(2));
        // Column 5 switches visibility, column 4 holds the colour and column 2 the axis, where 1
        // becomes "right" in the profile. Row 1 of the second model is item v3.
        first->setData(first->index(0, 5), true);
        first->setData(first->index(0, 4), QStringLiteral("#123456"));
        first->setData(first->index(0, 2), 1);
        second->setData(second->index(1, 5), true);
        second->setData(second->index(1, 4), QStringLiteral("#00aa00"));
        const SelectedItemsMap saved = selectedItemsMap({first, second});
        // Hidden items are saved too, so the map has four entries although two items are shown.
        QCOMPARE(saved.size(), 4);
        QCOMPARE(saved.value("v0").value("axis"), QStringLiteral("right"));

        const QString file = dir.filePath(QStringLiteral("round.dgx"));
        QVERIFY(CDiagramProfile::write(file, Device, PabVersion, {0.123456789, 250}, {-40, 1e-7}, saved));
        // Wipes the state the profile is to restore. Item 1, which was hidden when the profile was
        // saved, is shown on purpose, so the test sees whether applying the profile hides it
        // again.
        for (CItem *item : items) {
            item->setChartVisible(false);
            item->setYAxis(0);
            item->setColor(QColor());
        }
        items.at(1)->setChartVisible(true);

        QString text;
        const CDiagramProfile profile = CDiagramProfile::read(file, Device, PabVersion, &text);
        QVERIFY2(profile.isValid(), qPrintable(text));
        QList<CSelectTableModel *> hidden;
        // The callback hides a whole model before the saved settings are applied to it. Recording
        // the calls shows that it runs once per model and in the given order.
        applySelectedItems({first, second}, profile.selectedItems(), [&hidden](CSelectTableModel *model) {
            hidden.append(model);
            for (int row = 0; row < model->rowCount(); ++row)
                model->setData(model->index(row, 5), false);
        });
        QCOMPARE(hidden, QList<CSelectTableModel *>({first, second}));
        QCOMPARE(selectedItemsMap({first, second}), saved);
        QVERIFY(!items.at(1)->isChartVisible());
        // Limits pass through single precision when they are read, so the expected value is the
        // float widened to double. The file text still holds the nine digits 0.123456789, as
        // checked further down.
        QCOMPARE(profile.axisY1().minimum, double(0.123456789f));
        QCOMPARE(profile.axisY1().maximum, 250.0);
        QCOMPARE(profile.axisY2().minimum, -40.0);
        QCOMPARE(profile.axisY2().maximum, double(1e-7f));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray xml = written.readAll();
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(xml.contains("minimum=\"0.123456789\""));
        // Items are written in the order of their names, which keeps saved files comparable.
        QVERIFY(xml.indexOf("name=\"v0\"") < xml.indexOf("name=\"v3\""));
    }

    void timeStamps_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QDateTime>("stamp");
        // The bytes are month, day, hour, year within the century, second and minute: 03 0f 0e 17
        // is 15 March, 14 h, 2023, then 1e is second 30 and 2d is minute 45. Seconds come before
        // minutes.
        QTest::newRow("15.03.2023 14:45:30") << QByteArray::fromHex("030f0e171e2d") << at(2023, 3, 15, 14, 45, 30);
        // Stamped by a clock without summer time in the hour the PC's clocks skip.
        QTest::newRow("29.03.2026 02:30:15") << QByteArray::fromHex("031d021a0f1e")
                                             << QDateTime(QDate(2026, 3, 29), QTime(2, 30, 15), Qt::OffsetFromUTC, 3600);
        // Invalid values are paired with a null date, and the test takes its validity as the
        // expected return value of decodeRecord.
        QTest::newRow("month 0") << QByteArray::fromHex("000f0e171e2d") << QDateTime();
        QTest::newRow("31 February") << QByteArray::fromHex("021f0e171e2d") << QDateTime();
        QTest::newRow("hour 24") << QByteArray::fromHex("030f18171e2d") << QDateTime();
    }
    void timeStamps()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QDateTime, stamp);
        QVERIFY(TestEnv::summerTimeZone());
        std::unique_ptr<CChartModel> model = realisticModel();
        const CItem *reference = DeviceRecord::referenceItem(model.get(), logger());
        QVERIFY(reference);
        // The 14 data bytes and the 6 bytes of the stamp make the 20 bytes per record that
        // readLogger expects in its requests.
        QCOMPARE(reference->dataLength(), 14);
        RecordTable record;
        // Sets the table up for the reference item and has to come before the first decodeRecord.
        DeviceRecord::prepareRecord(record, reference);
        // Istwert 12.5 (divider 10), status bits 0 and 2, the rest 0.
        const QByteArray values = QByteArray::fromHex("007d00000005000000000000000000");
        QCOMPARE(DeviceRecord::decodeRecord(record, wire + values.left(14), reference), stamp.isValid());
        // A record with an impossible stamp is dropped before a time is added, so the table keeps
        // no row without a time.
        QCOMPARE(record.value(Time).size(), stamp.isValid() ? 1 : 0);
        if (!stamp.isValid())
            return;
        QCOMPARE(record.value(Time).first().toDateTime(), stamp);
        // Date comparison looks at the instant, and 02:30:15 at offset 3600 is the same instant as
        // 03:30:15 in summer time. Comparing the formatted text as well catches a stamp whose wall
        // time has moved by an hour.
        QCOMPARE(record.value(Time).first().toDateTime().toString(CItem::dateTimeFormat(false)),
                 stamp.toString(CItem::dateTimeFormat(false)));
        const CItem *actual = model->findChild<CItem *>(QStringLiteral("Messwerte_Istwert"), Qt::FindChildrenRecursively);
        const CItem *bit = model->findChild<CItem *>(QStringLiteral("Messwerte_Status_Fuehlerbruch"), Qt::FindChildrenRecursively);
        QVERIFY(actual && bit);
        QCOMPARE(record.value(actual->extendedCaption()), QVector<QVariant>{12.5f});
        QCOMPARE(record.value(bit->extendedCaption()), QVector<QVariant>{1.0f});
        // A record that ends early gives the items beyond its end no sample.
        QVERIFY(DeviceRecord::decodeRecord(record, wire + values.left(3), reference));
        // Three data bytes cover the first word, Istwert, but not the status word in the third
        // position. Istwert thus gets its second sample while the bit stays at one.
        QCOMPARE(record.value(actual->extendedCaption()).size(), 2);
        QCOMPARE(record.value(bit->extendedCaption()).size(), 1);
    }

    void sortByTime()
    {
        const QDateTime t = at(2023, 3, 15, 14, 45, 30);
        // Two rows share the time t, with samples 2 and 4. They have to stay in that order after
        // sorting, so the sort must be stable. The column "short" has fewer samples than there are
        // times and is left untouched, since its sample cannot be matched to a row.
        RecordTable record{{Time, {t.addSecs(2), t, t.addSecs(1), t}}, {"a", {1.0f, 2.0f, 3.0f, 4.0f}}, {"short", {9.0f}}};
        DeviceRecord::sortByTime(record);
        QCOMPARE(record.value(Time), (QVector<QVariant>{t, t, t.addSecs(1), t.addSecs(2)}));
        QCOMPARE(record.value("a"), (QVector<QVariant>{2.0f, 4.0f, 3.0f, 1.0f}));
        QCOMPARE(record.value("short"), QVector<QVariant>{9.0f});
    }

    void eraseRequests_data()
    {
        QTest::addColumn<QVariantList>("attributes");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("function");
        QTest::addColumn<QByteArray>("data");
        // The value is 1 on both ways, but the byte order of the request data differs: 01 00 for
        // the single write, 00 01 for the multiple write. On the wire both carry 00 01, which
        // eraseLogger checks.
        QTest::newRow("single write") << QVariantList{"FC_WRS", "6", "Address_WR", "1791"}
                                      << int(REQUEST_WRITE_GENERIC_SINGLE) << 6 << QByteArray::fromHex("0100");
        QTest::newRow("multiple write") << QVariantList{"FC_WR", "16", "Address_WR", "1791"}
                                        << int(REQUEST_WRITE_GENERIC) << 16 << QByteArray::fromHex("0001");
        // The type -1 stands for a refusal: eraseRequest has to return false, and the remaining
        // columns are not looked at.
        QTest::newRow("no address") << QVariantList{"FC_WRS", "6"} << -1 << 0 << QByteArray();
        QTest::newRow("no function code") << QVariantList{"Address_WR", "1791"} << -1 << 0 << QByteArray();
    }
    void eraseRequests()
    {
        QFETCH(QVariantList, attributes);
        QFETCH(int, type);
        QFETCH(int, function);
        QFETCH(QByteArray, data);
        QList<QPair<QString, QString>> erase;
        // The flat list holds names and values in turn, so it is walked in steps of two.
        for (int i = 0; i + 1 < attributes.size(); i += 2)
            erase.append({attributes.at(i).toString(), attributes.at(i + 1).toString()});
        CRequest request;
        QCOMPARE(DeviceRecord::eraseRequest(logger(erase), &request), type >= 0);
        if (type < 0)
            return;
        QCOMPARE(int(request.type), type);
        QCOMPARE(int(request.functionCode), function);
        QCOMPARE(int(request.writeAddress), EraseAddress);
        QCOMPARE(int(request.writeLength), 2);
        QCOMPARE(request.data, data);
        CFunctionalFeature other = logger(erase);
        // The same complete attributes under another feature type must not yield an erase request,
        // so an error log cannot be cleared through this function.
        other.setType(CFunctionalFeature::FEATURE_ERROR_LOG);
        QVERIFY(!DeviceRecord::eraseRequest(other, &request));
    }

    // The whole logger through the real master from the simulated device.
    void readLogger_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("cancelAt");
        // The stamps differ in their last byte, the minute: 45, 44 and 46. The device thus holds
        // them out of order, which makes the sorting visible.
        const QStringList three{"--logger-record", "030f0e171e2d", "--logger-record", "030f0e171e2c",
                                "--logger-record", "030f0e171e2e"};
        QTest::newRow("tcp, three records") << false << three << 3 << false << 0;
        QTest::newRow("pty, three records, started twice") << true << three << 3 << true << 0;
        QTest::newRow("tcp, month 0")
            << false << QStringList{"--logger-record", "030f0e171e2d", "--logger-record", "000f0e171e2d",
                                    "--logger-record", "030f0e171e2e"}
            << 2 << false << 0;
        // A refused record costs its own sample and nothing more: the reader goes on with record
        // 3, and two samples remain.
        QTest::newRow("tcp, record 2 refused") << false << (three + QStringList{"--logger-refuse", "2"}) << 2 << false
                                               << 0;
        // A dropped answer is not a refusal. The master repeats the read, so all three samples
        // arrive and one more telegram is sent.
        QTest::newRow("pty, one answer dropped") << true << (three + QStringList{"--logger-drop", "2"}) << 3 << false
                                                 << 0;
        // The progress window closed while record 2 is outstanding: its answer still counts.
        QTest::newRow("tcp, cancelled") << false << three << 2 << false << 1;
    }
    void readLogger()
    {
        QFETCH(bool, serial);
        QFETCH(QStringList, options);
        QFETCH(int, samples);
        QFETCH(bool, twice);
        QFETCH(int, cancelAt);
        // Declared before the rig that works in this folder, so it is removed after the rig has
        // gone.
        QTemporaryDir work;
        MasterRig rig(serial, work.path());
        QVERIFY2(rig.start(QStringLiteral(KELVARA_DESCRIPTION), options), qPrintable(rig.errorString()));
        std::unique_ptr<CChartModel> model = realisticModel();
        BackendRelay relay;
        wire(rig, relay);
        CDeviceRecordReader reader;
        reader.setFeature(logger());
        reader.setChartModel(model.get());
        reader.setBackend(&relay);
        QList<CRequest> requests;
        // The request is passed on before cancel() is called, so the read is really outstanding at
        // that moment. With cancelAt 1 this happens at address 1792 + 2, the second record, and no
        // request for the third may follow.
        connect(&reader, &CDeviceRecordReader::buildRequest, rig.master.get(), [&](CRequest request) {
            requests.append(request);
            rig.master->buildRequest(request);
            if (cancelAt && request.readAddress == CountAddress + cancelAt + 1)
                reader.cancel();
        });
        QSignalSpy counts(&reader, &CDeviceRecordReader::countRead);
        QSignalSpy finished(&reader, &CDeviceRecordReader::finished);
        reader.start();
        // The second start comes while the first count read is still unanswered. It must begin the
        // reading anew and not mix two runs into one record.
        if (twice)
            reader.start();
        QVERIFY(finished.wait(ReadWaitMs));
        QCOMPARE(counts.last().at(0).toInt(), 3);
        QCOMPARE(reader.validRecords(), samples);
        const CItem *actual = model->findChild<CItem *>(QStringLiteral("Messwerte_Istwert"), Qt::FindChildrenRecursively);
        const QVector<QVariant> values = reader.record().value(actual->extendedCaption());
        QCOMPARE(values.size(), samples);
        const QVector<QVariant> times = reader.record().value(Time);
        // A comparison by date and time is given because the table holds plain variants.
        QVERIFY(std::is_sorted(times.cbegin(), times.cend(),
                               [](const QVariant &a, const QVariant &b) { return a.toDateTime() < b.toDateTime(); }));
        if (samples == 3) {
            // Record 2 holds the earliest stamp (14:44:30), so it comes first.
            QCOMPARE(times.first().toDateTime(), at(2023, 3, 15, 14, 44, 30));
            // The simulated device gives record n the value n, so sorting by time turns 1, 2, 3
            // into 2, 1, 3. This shows that the samples move together with their stamps.
            QCOMPARE(values, (QVector<QVariant>{2.0f, 1.0f, 3.0f}));
        }
        // The count word, then each record once at its address, L + 6 bytes each.
        QVector<int> addresses;
        for (const CRequest &request : qAsConst(requests)) {
            QCOMPARE(int(request.type), int(REQUEST_READ_DEVICE_RECORD));
            QCOMPARE(int(request.functionCode), 3);
            addresses.append(request.readAddress);
            // Lengths are in bytes: 2 for the count word, 6 + 14 = 20 for a record.
            QCOMPARE(int(request.readLength), request.readAddress == CountAddress ? 2 : 20);
        }
        // Two starts send two count reads. Removing the first leaves the list that a single start
        // would give, so a record read twice would still be noticed.
        if (twice)
            addresses.removeFirst();
        QVector<int> expected{CountAddress};
        // A cancelled run ends with the record that was outstanding, so with cancelAt 1 the
        // addresses stop at the second record. Otherwise all three are expected, refused or
        // invalid ones included.
        for (int n = 1; n <= (cancelAt ? cancelAt + 1 : 3); ++n)
            expected.append(CountAddress + n);
        QCOMPARE(addresses, expected);
        QVERIFY(!reader.isRunning());
        // The dropped answer was waited for: the master sent that read once more.
        const int resent = QByteArray(QTest::currentDataTag()).contains("dropped") ? 1 : 0;
        // Requests count what the reader asked for, sent counts the telegrams of the master. The
        // difference is the repeats, which the reader itself does not see.
        QCOMPARE(rig.sent.size(), requests.size() + resent);
    }

    // A Boolean of a logger record keeps its decoded value; numbers keep their divider.
    void loggerBooleans()
    {
        QTemporaryDir work;
        MasterRig rig(false, work.path());
        // Istwert 25,0 °C, Klemmentemperatur 20,0 °C, status 0, then the relay on and off.
        QVERIFY2(rig.start(QStringLiteral(KELVARA_DESCRIPTION),
                           {"--logger-record", "030f0e171e2d" "00fa" "00c8" "0000" "0001", "--logger-record",
                            "030f0e171e2e" "00fa" "00c8" "0000" "0000"}),
                 qPrintable(rig.errorString()));
        std::unique_ptr<CChartModel> model = realisticModel();
        BackendRelay relay;
        wire(rig, relay);
        CDeviceRecordReader reader;
        reader.setFeature(logger());
        reader.setChartModel(model.get());
        reader.setBackend(&relay);
        connect(&reader, &CDeviceRecordReader::buildRequest, rig.master.get(),
                [&rig](CRequest request) { rig.master->buildRequest(request); });
        QSignalSpy finished(&reader, &CDeviceRecordReader::finished);
        reader.start();
        QVERIFY(finished.wait(ReadWaitMs));
        QCOMPARE(reader.validRecords(), 2);
        // Returns an empty series when the item is not found, so a wrong name fails in the
        // comparison and not by a null pointer.
        const auto series = [&model, &reader](const char *name) {
            const CItem *item = model->findChild<CItem *>(QLatin1String(name), Qt::FindChildrenRecursively);
            return item ? reader.record().value(item->extendedCaption()) : QVector<QVariant>();
        };
        // The relay keeps 1 and 0 as decoded, while the raw 250 of Istwert in the same record is
        // divided by 10 to give 25.
        QCOMPARE(series("Messwerte_RelaisK1"), (QVector<QVariant>{1.0f, 0.0f}));
        QCOMPARE(series("Messwerte_Istwert"), (QVector<QVariant>{25.0f, 25.0f}));
    }

    // Value 1 in the erase register on both paths, then the acknowledgement; the memory is empty.
    void eraseLogger_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<QByteArray>("telegram");
        // In the Modbus telegram 06 is the function code, 06ff is the address 1791 and 0001 the
        // value. The multiple write adds the register count 0001 and the byte count 02 before the
        // value.
        QTest::newRow("single write") << true << QByteArray::fromHex("0606ff0001");
        QTest::newRow("multiple write") << false << QByteArray::fromHex("1006ff0001020001");
    }
    void eraseLogger()
    {
        QFETCH(bool, single);
        QFETCH(QByteArray, telegram);
        QTemporaryDir work;
        MasterRig rig(false, work.path());
        QVERIFY2(rig.start(QStringLiteral(KELVARA_DESCRIPTION), {"--logger-record", "030f0e171e2d"}),
                 qPrintable(rig.errorString()));
        BackendRelay relay;
        wire(rig, relay);
        CDeviceRecordReader reader;
        // No chart model is set, as erasing needs just the feature and the backend. The reading
        // afterwards finds no records and manages without one as well.
        reader.setFeature(single ? logger() : logger({{"FC_WR", "16"}, {"Address_WR", "1791"}}));
        reader.setBackend(&relay);
        connect(&reader, &CDeviceRecordReader::buildRequest, rig.master.get(),
                [&rig](CRequest request) { rig.master->buildRequest(request); });
        QSignalSpy erased(&reader, &CDeviceRecordReader::eraseFinished);
        reader.erase();
        QVERIFY(erased.wait(ReadWaitMs));
        QCOMPARE(erased.first().at(0).toBool(), true);
        QCOMPARE(rig.sent.size(), 1);
        // A substring is searched for because the transport puts its own framing around these
        // bytes.
        QVERIFY2(rig.sent.first().contains(telegram), rig.sent.first().toHex().constData());

        QSignalSpy counts(&reader, &CDeviceRecordReader::countRead);
        QSignalSpy finished(&reader, &CDeviceRecordReader::finished);
        // Reading again with the same reader proves two things: the device has really emptied its
        // memory, and the reader is ready for a new run after an erase. A count of 0 still has to
        // end with finished and an empty record.
        reader.start();
        QVERIFY(finished.wait(ReadWaitMs));
        QCOMPARE(counts.last().at(0).toInt(), 0);
        QVERIFY(reader.record().isEmpty());
    }

private:
    // Returns the path, or an empty string if the file could not be written completely, which then
    // fails in the caller's check.
    QString write(const QString &name, const QByteArray &content)
    {
        QString fileName = name;
        // Data row names contain blanks and signs that do not belong in a file name. The dot
        // stays, so an ending such as ".dgx" survives. Names that differ only in replaced
        // characters share one file, and the later write replaces the earlier one.
        fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]")), QStringLiteral("_"));
        const QString path = dir.filePath(fileName);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            return QString();
        return path;
    }

    // Builds a fresh model per call, so tests do not share samples. It depends on the description
    // loaded in initTestCase.
    std::unique_ptr<CChartModel> realisticModel() const
    {
        auto model = std::make_unique<CChartModel>(QStringLiteral("PabOut_Prozessdaten_Data"), nullptr);
        const CElementMap map = description.object(QStringLiteral("PabOut_Prozessdaten"));
        // The list and bit field types are handed over before setupModel() creates the items from
        // the classes. The tests later look those items up by object name, such as
        // "Messwerte_RelaisK1".
        model->setupListEntries(map.listTypes);
        model->setupBitfieldEntries(map.bitfieldTypes);
        model->setupModel(map.classes);
        return model;
    }

    // Connects record data, acknowledgement and refusal signal to signal. It has to be called
    // before the first request, or the answer would be lost and the reader would wait in vain.
    static void wire(MasterRig &rig, BackendRelay &relay)
    {
        connect(rig.master.get(), &CProtocolMaster::recordResponse, &relay, &BackendRelay::recordResponse);
        connect(rig.master.get(), &CProtocolMaster::ack, &relay, &BackendRelay::deviceAckResponse);
        connect(rig.master.get(), &CProtocolMaster::nack, &relay, &BackendRelay::deviceNackResponse);
    }

    // These members last for the whole run and are shared by the tests. The folder is removed with
    // the object, including the large file of hugeFileRefused.
    RealisticDescription description;
    RecordFileSource source;
    QTemporaryDir dir;
};

// Supplies main(), which lets the child process pick a single function by name. The moc output is
// included below because the classes with Q_OBJECT are defined in a source file and not in a
// header.
KELVARA_GUI_TEST_MAIN(TestDiagramRecords)
#include "tst_diagramrecords.moc"
