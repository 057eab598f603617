/*
 * Each test starts the program afresh through CliRun with one command line and checks its exit
 * code and what it wrote to the two output streams. Qt Test runs the private slots as tests, and a
 * slot with a matching _data slot runs once for each row, fetching the columns by name. Tests that
 * need other descriptions stage a copy of the program in a temporary directory, so the build tree
 * stays as it is. The tests do not depend on each other's order, but the memory check in
 * oddDescriptionFilesSkipped counts the programs that ran before it too.
 */
#include "clirun.h"
#include "testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

// The program's entry without a device: help, version, listings, parse errors, the
// too-few-arguments messages and every argument check that ends before a port is opened.
class TestCliEntry : public QObject
{
    Q_OBJECT

private slots:
    void versionWinsOverHelp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-v") << QStringList{"-v"};
        QTest::newRow("--version") << QStringList{"--version"};
        // The help option comes first here, so the version does not win by its place on the
        // command line.
        QTest::newRow("help and version") << QStringList{"-h", "-v"};
    }
    void versionWinsOverHelp()
    {
        QFETCH(QStringList, arguments);
        const CliRun::Result run = CliRun::run(arguments);
        QCOMPARE(run.exitCode, 0);
        // The whole output is compared, so help text printed along with the version would fail.
        QCOMPARE(run.outLines(), QStringList{"Kelvara Zudozevi 4.0 CLI 1.12.1"});
    }

    void help_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("-h") << "-h";
        QTest::newRow("--help") << "--help";
        // One dash with a long name means the long option. Read as single letters, it would be -h
        // followed by an unknown -e.
        QTest::newRow("-help") << "-help";
    }
    void help()
    {
        QFETCH(QString, option);
        const CliRun::Result run = CliRun::run({option});
        QCOMPARE(run.exitCode, 0);
        // The help text is wrapped into lines and columns; with each run of white space made one
        // space, a phrase is found even across a line break.
        const QString text = QString::fromLocal8Bit(run.out).simplified();
        QVERIFY(text.contains("Kelvara Zudozevi 4.0 Command Line Interface"));
        for (const char *word : {"-d, --devices", "-i, --interfaces", "-s, --scan <com add>",
                                 "-u, --update <com file add>", "-p, --save_para <com type path add>",
                                 "-l, --load_para <com file add>", "-f, --device_info <com add>",
                                 "-r, --read_data <com path cycle add>"})
            QVERIFY2(text.contains(QLatin1String(word)), word);
        // The update flashes only, and says so.
        QVERIFY(text.contains("The update flashes the firmware only: the device's parameters are neither saved "
                              "before nor written back after it."));
    }

    // Each row gives a command line and the first line expected on standard error.
    void parseErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown word") << QStringList{"-x"} << "Unknown option 'x'.";
        QTest::newRow("unknown long option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
        QTest::newRow("scan without value") << QStringList{"-s"} << "Missing value after '-s'.";
        QTest::newRow("read_data without value") << QStringList{"--read_data"} << "Missing value after '--read_data'.";
        // Qt's own GUI options are none of the program's.
        QTest::newRow("-reverse") << QStringList{"-reverse"} << "Unknown option 'reverse'.";
        // Just the option's name is reported; the "x" after it brings no message of its own.
        QTest::newRow("-style") << QStringList{"-style", "x"} << "Unknown option 'style'.";
        QTest::newRow("-session") << QStringList{"-session", "x"} << "Unknown option 'session'.";
        QTest::newRow("-qwindowtitle") << QStringList{"-qwindowtitle", "x"} << "Unknown option 'qwindowtitle'.";
        QTest::newRow("-platformtheme") << QStringList{"-platformtheme", "x"} << "Unknown option 'platformtheme'.";
        QTest::newRow("-plugin") << QStringList{"-plugin", "x"} << "Unknown option 'plugin'.";
        QTest::newRow("-platform") << QStringList{"-platform", "x"} << "Unknown option 'platform'.";
        // The value is one Qt would accept and -v is valid, yet the unknown option still decides
        // the outcome.
        QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen", "-v"}
                                             << "Unknown option 'platform'.";
        QTest::newRow("--platformpluginpath") << QStringList{"--platformpluginpath", "x"}
                                              << "Unknown option 'platformpluginpath'.";
        // The valid -d in front must not list devices before the error is found: parseErrors wants
        // standard output empty.
        QTest::newRow("-qwindowgeometry after an option")
            << QStringList{"-d", "-qwindowgeometry", "1x1"} << "Unknown option 'qwindowgeometry'.";
    }
    void parseErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const CliRun::Result run = CliRun::run(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        // The expected help comes from a second run with -h, so a change to its wording needs no
        // change here. That run writes it to standard output, the failing one to standard error.
        const QStringList lines = CliRun::run({"-h"}).outLines();
        // The message is followed by one empty line, and the help starts at the third line.
        QCOMPARE(run.errLines().mid(0, 2), (QStringList{error, QString()}));
        // The help text follows in full.
        QCOMPARE(run.errLines().mid(2, lines.size()), lines);
    }

    void tooFewArguments_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("message");
        // Option and value form a single argument here: the first "=" ends the option's name and
        // "com=x" is its value. With the value in an argument of its own, as in argumentChecks,
        // the checks of the value itself answer instead.
        QTest::newRow("scan") << "-s=com=x"
                              << "To few arguments! Arguments for scan have to be <com=interface_name add=device_address>.";
        QTest::newRow("update") << "--update=com=x"
                                << "To few arguments! Arguments for update have to be <com=interface_name "
                                   "file=file_name add=device_address>.";
        QTest::newRow("save_para") << "-p=com=x"
                                   << "To few arguments! Arguments for save_para have to be <com=interface_name "
                                      "type=file_type path=file_path add=device_address>.";
        QTest::newRow("load_para") << "-l=com=x"
                                   << "To few arguments! Arguments for load_para have to be <com=interface_name "
                                      "file=file_name add=device_address>.";
        QTest::newRow("device_info") << "-f=com=x"
                                     << "To few arguments! Arguments for device_info have to be "
                                        "<com=interface_name add=device_address>.";
        QTest::newRow("read_data") << "-r=com=x"
                                   << "To few arguments! Arguments for read_data have to be <com=interface_name "
                                      "path=file_path cycle=cycle_time add=device_address>.";
    }
    void tooFewArguments()
    {
        QFETCH(QString, argument);
        QFETCH(QString, message);
        const CliRun::Result run = CliRun::run({argument});
        QCOMPARE(run.exitCode, 1);
        // The message stands alone, without the help text that follows a parse error.
        QCOMPARE(run.errLines(), QStringList{message});
        QVERIFY(run.out.isEmpty());
    }

    // Each of these ends with its message before any port is opened: a port would not open
    // ("Could not open serial interface" would follow).
    void argumentChecks_data()
    {
        // One path that does not exist serves as the update file, the parameter file and the port.
        const QString missing = TestEnv::tempPath("does-not-exist.bin");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString noCom = "No COM interface set! Wrong syntax?! Argument has to be <com=interface_name>.";
        // A key with nothing after its "=" counts as not given; the update row with "file=" below
        // shows the same.
        QTest::newRow("empty com") << QStringList{"-s", "com="} << noCom;
        // Keys are matched with their case, so "COM" is not "com".
        QTest::newRow("COM in capitals") << QStringList{"-f", "COM=/dev/null"} << noCom;
        QTest::newRow("no com for read_data") << QStringList{"-r", "cycle=200"} << noCom;
        // /dev/null exists but is no serial port. Were a check to come only after the opening, the
        // row would get the message about the interface instead of its own.
        QTest::newRow("update without file") << QStringList{"-u", "com=/dev/null", "file="}
                                             << "No update file specified! Argument has to be <file=file_name>.";
        QTest::newRow("update, missing file")
            << QStringList{"-u", "com=/dev/null", "file=" + missing}
            << "File '" + missing + "' does not exist! Select a valid update file.";
        QTest::newRow("save_para without type")
            << QStringList{"-p", "com=/dev/null"}
            << "No file type set! Argument has to be <type=file_type>. Valid file types are 'prx' or 'pdf'!";
        // The type is put into lower case before it is checked, which is why the message says
        // 'txt' for "TXT".
        QTest::newRow("save_para, type txt") << QStringList{"-p", "com=/dev/null", "type=TXT"}
                                             << "Wrong file type 'txt' set! Valid file types are 'prx' or 'pdf'!";
        QTest::newRow("load_para without file")
            << QStringList{"-l", "com=/dev/null"}
            << "No parameter file specified! Argument has to be <file=file_name>.";
        QTest::newRow("load_para, missing file")
            << QStringList{"-l", "com=/dev/null", "file=" + missing}
            << "File '" + missing + "' does not exist! Select a valid parameter file.";
        // The common end of the address messages; its leading quote closes the one opened before
        // the address.
        const QString address = "'! Argument has to be <add=device_address> with a number from 0 to 255.";
        QTest::newRow("address no number") << QStringList{"-s", "com=/dev/null", "add=abc"}
                                           << "Invalid device address 'abc" + address;
        // 256 is the first number above the range. Cut to one byte, 256 would become 0, 300 would
        // become 44 and -1 would become 255, all valid addresses, so these rows fail if the range
        // is checked after such a cut.
        QTest::newRow("address 256") << QStringList{"-f", "com=/dev/null", "add=256"}
                                     << "Invalid device address '256" + address;
        QTest::newRow("address 300") << QStringList{"-r", "com=/dev/null", "add=300"}
                                     << "Invalid device address '300" + address;
        QTest::newRow("address negative") << QStringList{"-s", "com=/dev/null", "add=-1"}
                                          << "Invalid device address '-1" + address;
        // This row passes the checks and ends at the opening itself. It has no add, so leaving out
        // the address is no error up to there.
        QTest::newRow("no such port") << QStringList{"-s", "com=" + missing}
                                      << "Could not open serial interface '" + missing + "'!";
    }
    void argumentChecks()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliRun::Result run = CliRun::run(arguments);
        QCOMPARE(run.exitCode, 1);
        // Exactly one line: neither a second check nor the opening of the port may add its own
        // message.
        QCOMPARE(run.errLines(), QStringList{message});
        QVERIFY(run.out.isEmpty());
    }

    // A failing option ends the run: the options after it do not start.
    void failureStopsLaterOptions()
    {
        // The second option has no com either, so if it started it would print the same message
        // again and the list would have two lines.
        const CliRun::Result run = CliRun::run({"-r", "com=", "-s", "add=2"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(),
                 QStringList{"No COM interface set! Wrong syntax?! Argument has to be <com=interface_name>."});
    }

    void listings()
    {
        // The order is the reverse of the expected output, to show that the listing does not
        // follow the command line.
        const CliRun::Result run = CliRun::run({"-i", "-d"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        const QStringList lines = run.outLines();
        // Devices first, whatever the order on the command line; then "port - description".
        QVERIFY(lines.contains("Device: 'DT 4620 (Parameter version: 1.05, Order number: 462001XX)' found."));
        // Turns true at the first line that is not a device and stays so. A device line after a
        // port is then held against the port pattern and fails, as "Device:" is not followed by "
        // - ".
        bool inPorts = false;
        for (const QString &line : lines) {
            if (line.startsWith("Device: '") && !inPorts)
                continue;
            inPorts = true;
            // Which ports exist depends on the machine, so only the form is checked: a name
            // without spaces, " - " and a description that is not empty.
            QVERIFY2(QRegularExpression("^\\S+ - \\S.*$").match(line).hasMatch(), qPrintable(line));
        }
    }

    void noDevices()
    {
        // The X's are replaced by random characters, and the directory is removed when dir goes
        // out of scope.
        QTemporaryDir dir(TestEnv::tempPath("appdir-XXXXXX"));
        // With no descriptions given, the copy gets an empty xml folder.
        const QString program = CliRun::stageAppDir(dir.path(), {});
        QVERIFY(!program.isEmpty());
        // The environment made for the directory lets the copy find its library in the build tree.
        const CliRun::Result run = CliRun::run({"--devices"}, 30000, CliRun::environment(dir.path()), program);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outLines(), QStringList{"No devices found."});
    }

    // What lies in the description folder under a description's name but cannot be one (a
    // huge file, a link to an endless device, a pipe) is passed over without being read.
    void oddDescriptionFilesSkipped()
    {
        QTemporaryDir dir(TestEnv::tempPath("appdir-XXXXXX"));
        // One real description lies among the odd files, so the test also shows that they do not
        // stop the program from finding it.
        const QString program = CliRun::stageAppDir(dir.path(), {QStringLiteral(KELVARA_DESCRIPTION)});
        QVERIFY(!program.isEmpty());
        QFile huge(dir.filePath("xml/huge.xml"));
        // Sparse: a gigabyte that costs no disk space.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
        huge.close();
        QVERIFY(QFile::link("/dev/zero", dir.filePath("xml/zero.xml")));
        // Opening a pipe to read blocks until a writer comes, and none does here, so a program
        // that simply opened it would hang until the time limit.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("xml/pipe.xml")).constData(), 0600), 0);

        // The limit of 20 seconds is twice the time allowed below, so a run that is slow but ends
        // is still measured.
        const CliRun::Result run = CliRun::run({"--devices"}, 20000, CliRun::environment(dir.path()), program);
        // Checked first, since a run that timed out has exit code -1, which would say less about
        // the cause.
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outLines(),
                 QStringList{"Device: 'DT 4620 (Parameter version: 1.05, Order number: 462001XX)' found."});
        QVERIFY2(run.elapsedMs < 10000, qPrintable(QString::number(run.elapsedMs)));
        // The largest of the programs this suite ran stayed far below the huge file's size
        // (with room for a sanitizer's quarantine).
        rusage usage = {};
        QCOMPARE(::getrusage(RUSAGE_CHILDREN, &usage), 0);
        // ru_maxrss is the peak of the largest single child that has ended, not a sum, and Linux
        // gives it in kilobytes. The bound is thus 600 MB, while reading the huge file whole would
        // take 1024 MB.
        QVERIFY2(usage.ru_maxrss < 600 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
    }

    // Output that cannot be written (standard output on a full disk, or a pipe whose reader
    // has gone) is no success: one line on standard error and exit code 1.
    void outputNotWritten_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("readerGone");
        QTest::addColumn<QString>("reason");
        // The reasons are the system's own texts for the errors ENOSPC and EPIPE.
        const QString full = "No space left on device";
        QTest::newRow("devices") << QStringList{"-d"} << false << full;
        QTest::newRow("version") << QStringList{"-v"} << false << full;
        QTest::newRow("help") << QStringList{"-h"} << false << full;
        QTest::newRow("devices, reader gone") << QStringList{"-d"} << true << "Broken pipe";
        QTest::newRow("help, reader gone") << QStringList{"-h"} << true << "Broken pipe";
    }
    void outputNotWritten()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, readerGone);
        QFETCH(QString, reason);
        // A Process is used directly because the run functions cannot send standard output to a
        // file.
        CliRun::Process process;
        process.closedOutput = readerGone;
        process.setProcessEnvironment(CliRun::environment());
        // Writes to /dev/full fail as on a full disk. When the reader is gone, the output is left
        // alone here, as setupChildProcess puts its own pipe in place in the child.
        if (!readerGone)
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(CliRun::program(), arguments);
        QVERIFY(process.waitForFinished(30000));
        // Writing to a pipe without a reader raises SIGPIPE, which by default kills the process.
        // The program has to survive it to report the error and return 1.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        // The text is compared with its line end, so a second line or a repeated message would
        // fail.
        QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()),
                 "Could not write to standard output: " + reason + "\n");
    }

    // Without arguments the program succeeds silently; it does not print the help on standard
    // output.
    void nothingAsked()
    {
        const CliRun::Result run = CliRun::run({});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.isEmpty());
    }
};

// The guiless main makes a QCoreApplication, so the tests need no display while QProcess still has
// its event handling.
QTEST_GUILESS_MAIN(TestCliEntry)
#include "tst_cli_entry.moc"
