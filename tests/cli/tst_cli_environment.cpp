/*
 * Runs the command line program once for each pairing of a command with an environment and
 * compares exit code, standard error and output with what the row expects. One table of
 * environments drives both tests: their data functions put an entry's name in the row, and
 * environmentOf turns that name back into a process environment. A single simulated device,
 * started in initTestCase, answers the scan and save rows, whose arguments carry its port path.
 * The failure test asks for a port that does not exist and so needs no device.
 */
#include "clirun.h"
#include "simdevice.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// The program started from the environments of remote shells, cron and services: desktop
// platforms it cannot use, a display that is not there, no runtime folder. Every run ends
// as the command asks, and a successful one writes nothing to standard error.
namespace {

// An X display with no server behind it (its socket is checked in initTestCase).
const QString MissingDisplay = QStringLiteral(":4093");

// Changes to the base environment of CliRun. A variable in neither list keeps its base value, so
// an entry must unset whatever could hide the case it names.
struct Environment
{
    const char *name;
    QList<QPair<QString, QString>> set;
    QStringList unset;
};

const QList<Environment> &environments()
{
    static const QList<Environment> list = {
        {"no platform, no display", {}, {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}},
        {"xcb without DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}}, {"DISPLAY", "WAYLAND_DISPLAY"}},
        {"wayland", {{"QT_QPA_PLATFORM", "wayland"}}, {"WAYLAND_DISPLAY"}},
        {"DISPLAY of no server", {{"DISPLAY", MissingDisplay}}, {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}},
        {"xcb, DISPLAY of no server", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", MissingDisplay}}, {"WAYLAND_DISPLAY"}},
        {"no XDG_RUNTIME_DIR", {}, {"XDG_RUNTIME_DIR"}},
    };
    return list;
}

QProcessEnvironment environmentOf(const QString &name)
{
    // The row carries a name instead of the entry itself, so names must be unique: two entries
    // with one name would both be applied. An unknown name gives the base environment unchanged.
    QProcessEnvironment env = CliRun::environment();
    for (const Environment &entry : environments()) {
        if (name != QLatin1String(entry.name))
            continue;
        // Removal comes before insertion, so a variable listed in both would end up set.
        for (const QString &variable : entry.unset)
            env.remove(variable);
        for (const auto &variable : entry.set)
            env.insert(variable.first, variable.second);
    }
    return env;
}

} // namespace

class TestCliEnvironment : public QObject
{
    Q_OBJECT

private:
    // Declared before device, whose initialiser uses it; destruction runs in reverse, so the
    // device is gone before its folder is deleted.
    QTemporaryDir dir{TestEnv::tempPath("environment-XXXXXX")};
    SimulatedDevice device{true, dir.filePath("device")};

private slots:
    void initTestCase()
    {
        // mid(1) drops the colon: ":4093" is looked up as socket X4093.
        QVERIFY(!QFileInfo::exists("/tmp/.X11-unix/X" + MissingDisplay.mid(1)));
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));
    }

    void successLeavesStandardErrorEmpty_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("outLine");
        // Qt Test calls data functions after initTestCase, so the device is running and its port
        // path is known here.
        const QString com = "com=" + device.ptyPath();
        for (const Environment &entry : environments()) {
            const QString name = QLatin1String(entry.name);
            // QString::replace changes its object in place, hence the temporary copy. "xcb without
            // DISPLAY" gives the folder "xcb_without_DISPLAY", so each environment writes its own
            // PDF.
            const QString folder = dir.filePath(QString(name).replace(' ', '_'));
            QTest::addRow("%s: -v", entry.name) << name << QStringList{"-v"} << "Kelvara Zudozevi 4.0 CLI 1.12.1";
            QTest::addRow("%s: -h", entry.name) << name << QStringList{"-h"}
                                                << "Kelvara Zudozevi 4.0 Command Line Interface";
            QTest::addRow("%s: -d", entry.name)
                << name << QStringList{"-d"}
                << "Device: 'DT 4620 (Parameter version: 1.05, Order number: 462001XX)' found.";
            QTest::addRow("%s: scan", entry.name) << name << QStringList{"-s", com} << CliRun::foundLine(true);
            QTest::addRow("%s: save_para pdf", entry.name)
                << name << QStringList{"-p", com, "type=PDF", "path=" + folder}
                << "Save parameter finished! Stored parameter successful in file '" + folder + "/DT 4620.pdf'. ";
        }
    }
    void successLeavesStandardErrorEmpty()
    {
        QFETCH(QString, environment);
        QFETCH(QStringList, arguments);
        QFETCH(QString, outLine);
        // Section 1 is the text between the first and second quote, which is the PDF path in a
        // save row. Other rows leave it unused.
        const QString pdf = outLine.section('\'', 1, 1);
        if (outLine.startsWith("Save parameter"))
            QVERIFY(QDir().mkpath(QFileInfo(pdf).path()));

        const CliRun::Result run = CliRun::run(arguments, 30000, environmentOf(environment));
        // A crash (Qt's abort when it cannot load a platform) gives no exit code at all.
        QVERIFY2(run.finished, run.out.constData());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromLocal8Bit(run.err), QString());
        QVERIFY2(run.outLines().contains(outLine), run.out.constData());

        if (!outLine.startsWith("Save parameter"))
            return;
        // The "-" makes pdftotext write to standard output. Finding the words there shows that the
        // PDF holds real text even without a display.
        QByteArray text;
        QCOMPARE(TestEnv::run("pdftotext", {pdf, "-"}, &text), 0);
        QVERIFY(text.contains("DT 4620"));
        QVERIFY(text.contains("Grenzwert"));
        QVERIFY(text.contains("46200101"));
    }

    // A failure still reaches standard error, and only the program's own lines do.
    void failureKeepsItsOwnLines_data()
    {
        QTest::addColumn<QString>("environment");
        for (const Environment &entry : environments())
            QTest::newRow(entry.name) << QString::fromLatin1(entry.name);
    }
    void failureKeepsItsOwnLines()
    {
        QFETCH(QString, environment);
        const QString missing = dir.filePath("no-such-port");
        const CliRun::Result run = CliRun::run({"-s", "com=" + missing}, 30000, environmentOf(environment));
        QCOMPARE(run.exitCode, 1);
        // The whole list is compared, so one extra line from Qt about the platform or the runtime
        // folder fails the row.
        QCOMPARE(run.errLines(), QStringList{"Could not open serial interface '" + missing + "'!"});
    }
};

// The guiless main creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCliEnvironment)
#include "tst_cli_environment.moc"
