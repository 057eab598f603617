/*
 * Starts an Xvfb process, learns which display it serves and runs the current test executable
 * again on that display. start() has to succeed before runChild(), which hands the display to the
 * child through its environment. The child reports its result through the exit code, and its
 * output goes back to the caller.
 */
#include "screenserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

ScreenServer::~ScreenServer()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

bool ScreenServer::start(const QSize &size)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return false;
    QStringList arguments{QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")};
    // Without a fixed number, "-displayfd 1" lets the server choose a display and write its number
    // to standard output, where it can be read below. With the variable set to 99, the arguments
    // start with ":99" instead.
    const QString fixed = qEnvironmentVariable("KELVARA_TEST_DISPLAY");
    if (fixed.isEmpty())
        arguments << QStringLiteral("-displayfd") << QStringLiteral("1");
    else
        arguments.prepend(QLatin1Char(':') + fixed);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    // One deadline covers all rounds of whichever loop runs, and both loops also end when the
    // server exits.
    QDeadlineTimer deadline(15000);
    if (fixed.isEmpty()) {
        // The server names its display once it takes connections.
        while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        // An output of "5" gives ":5". Without any output only the colon is left, which the size
        // check at the end rejects.
        display = QLatin1Char(':') + QString::fromLatin1(process.readLine()).trimmed();
    } else {
        // A server with a given number does not print it, so the appearance of its Unix socket is
        // the sign to go on.
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + fixed;
        while (!QFileInfo::exists(socket) && !deadline.hasExpired() && process.state() == QProcess::Running)
            QTest::qWait(50);
        display = QLatin1Char(':') + fixed;
    }
    return display.size() > 1 && process.state() == QProcess::Running;
}

bool ScreenServer::runChild(const QString &function, const QString &runVariable, QByteArray *output)
{
    // Removed on return, so settings that one child writes do not reach the next.
    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(runVariable, QStringLiteral("1"));
    // Pixels scaled to the server's resolution, as the program has them.
    environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR_ROUNDING_POLICY"), QStringLiteral("PassThrough"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Qt Test runs a single data row when it is named as "function:tag".
    run.start(QCoreApplication::applicationFilePath(),
              {function + QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag())});
    // A child that needs more than two minutes is killed and counts as failed, but the output read
    // so far is still handed over.
    const bool ended = run.waitForFinished(120000);
    if (!ended)
        run.kill();
    *output = run.readAll();
    return ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}
