#include "creadprocessdataoption.h"

#include "cchartmodel.h"
#include "cconsole.h"
#include "cdatabackend.h"
#include "cglobals.h"
#include "citem.h"
#include "crecordfile.h"
#include "ctreemodel.h"

#include <QDateTime>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A stop signal only writes a byte here; the option reads it in its event loop.
int stopPipe[2] = {-1, -1};
// Set by the first stop signal; from then on the program is ending on its own terms.
volatile sig_atomic_t stopSignalled = 0;

extern "C" void onStopSignal(int)
{
    const int savedErrno = errno;
    stopSignalled = 1;
    const char byte = 1;
    const ssize_t written = ::write(stopPipe[1], &byte, 1);
    Q_UNUSED(written)
    errno = savedErrno;
}

} // namespace

CReadProcessDataOption::CReadProcessDataOption(const QStringList &arguments, QObject *parent)
    : CBaseOption(arguments, parent)
{
}

CReadProcessDataOption::CReadProcessDataOption(QObject *parent)
    : CBaseOption(parent)
{
}

CReadProcessDataOption::~CReadProcessDataOption()
{
    // Deleting the record file closes it.
    delete recordFile();
    if (cycleTimer && cycleTimer->isActive())
        cycleTimer->stop();
    releaseStopSignals();
}

int CReadProcessDataOption::exec()
{
    const QString comToken = token(QStringLiteral("com"));
    if (!checkCom(comToken))
        return 1;
    if (!openDevice())
        return 1;

    // No timer runs with a negative period; such a cycle would neither read again nor end.
    const QString cycleToken = token(QStringLiteral("cycle"));
    const int cycleValue = cycleToken.toInt(nullptr, 10);
    cycle = (!cycleToken.isEmpty() && cycleValue > 0) ? cycleValue : DefaultCycleMs;
    path = token(QStringLiteral("path"));
    if (path.isEmpty())
        path = QDir::homePath();

    if (!watchStopSignals()) {
        CConsole::err(QStringLiteral("Could not watch the stop signals: ") + QString::fromLocal8Bit(strerror(errno)));
        return 1;
    }
    connect(backend(), SIGNAL(deviceActivated(QString)), this, SLOT(scanFinished()));
    return runOption();
}

void CReadProcessDataOption::started()
{
    startScan();
}

void CReadProcessDataOption::aborted()
{
    if (isEnding())
        return;
    CConsole::err(QStringLiteral("Read prcess data aborted!"));
    CBaseOption::aborted();
}

void CReadProcessDataOption::finished()
{
    if (isEnding())
        return;
    CRecordFile *file = recordFile();
    const QString fileName = file ? file->fileName() : QString();
    // Rows that did not all reach the file are no finished recording; the file said why.
    if (file && !file->stop()) {
        aborted();
        return;
    }
    // A file with its header only is no recording: the device never completed a read cycle.
    if (file && rowsRecorded == 0) {
        CConsole::err(QStringLiteral("No process data recorded in file '") + fileName + QStringLiteral("'!"));
        aborted();
        return;
    }
    CConsole::out(QStringLiteral("Read process data finished! Recorded process data in file '") + fileName
                  + QStringLiteral("'."));
    CBaseOption::finished();
}

void CReadProcessDataOption::scanFinished()
{
    if (isEnding())
        return;
    CConsole::out(foundDeviceLine(false));
    CConsole::out(QStringLiteral("Wait for parameter to read..."));

    CTreeModel *model = processDataModel();
    if (!model)
        return;

    const QList<CChartModel *> charts =
        model->findChildren<CChartModel *>(model->objectName() + CGlobals::ModelName_Data);
    if (charts.isEmpty())
        return;
    CChartModel *chart = charts.first();

    delete recordFile();
    auto *file = new CRecordFile(this);
    const CDeviceDescription description = backend()->currentDescription();
    file->setHeaderNames(chart->dataNames());
    file->setDevice(description.name, description.pabVersion);
    file->setFilePath(path);
    if (!file->start(QString())) {
        CConsole::err(QStringLiteral("Could not create record file in folder '") + QDir::toNativeSeparators(path)
                      + QStringLiteral("'!"));
        aborted();
        return;
    }
    // From here on the file's failures are the recording's: said on standard error, and the end.
    connect(file, &CMessageSender::errorMessage, this,
            [](const QString &, const QString &text) { CConsole::err(text); });
    connect(file, SIGNAL(writeFailed()), this, SLOT(aborted()));
    connect(chart, SIGNAL(newDataAdded(QHash<QString,QString>)), file, SLOT(appendData(QHash<QString,QString>)));
    rowsRecorded = 0;
    connect(chart, qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded), file,
            [this](const QHash<QString, QString> &row) { rowsRecorded += row.isEmpty() ? 0 : 1; });

    if (!cycleTimer) {
        cycleTimer = new QTimer(this);
        cycleTimer->setSingleShot(true);
        cycleTimer->setTimerType(Qt::PreciseTimer);
        connect(cycleTimer, SIGNAL(timeout()), this, SLOT(readData()));
    }
    // The scan's time is up: the first read has its own 10 s, as every later one.
    watchdog->stop();
    readData();
}

// One cycle reads every block of the process data; it is printed once all have answered,
// which is also when the chart model completes the row that goes into the file.
void CReadProcessDataOption::readData()
{
    if (isEnding())
        return;
    // Counts from the first read that has not been answered yet: a read asked again after a
    // lost answer does not put the end of a silent device off.
    if (!watchdog->isActive())
        watchdog->start(WatchdogMs);
    CTreeModel *model = processDataModel();
    if (!model)
        return;
    // The port is closed for a moment while the interface is reset after a garbled answer.
    if (!backend()->isConnected()) {
        if (cycleTimer)
            cycleTimer->start(cycle);
        return;
    }
    startTransfer(model, CModelTransfer::Read, [this] { printSample(); }, AnswerWaitMs);
}

// A single lost or garbled answer costs one sample; only the watchdog ends the recording.
bool CReadProcessDataOption::transferUnanswered()
{
    if (cycleTimer)
        cycleTimer->start(cycle);
    return true;
}

void CReadProcessDataOption::printSample()
{
    watchdog->stop();
    if (cycleTimer)
        cycleTimer->start(cycle);
    CTreeModel *model = processDataModel();
    if (!model) {
        CConsole::err(QStringLiteral("Could not read process data of connected device!"));
        return;
    }
    CConsole::out(QDateTime::currentDateTime().toString(CItem::dateTimeFormat(true)));
    for (const QString &line : dumpLines(model, true))
        CConsole::out(line);
}

// Ending the recording from outside is its normal end once a file is being written.
void CReadProcessDataOption::stopRequested()
{
    char buffer[16];
    while (::read(stopPipe[0], buffer, sizeof buffer) > 0) {
    }
    if (isEnding())
        return;
    if (cycleTimer)
        cycleTimer->stop();
    if (recordFile())
        finished();
    else
        aborted();
}

bool CReadProcessDataOption::watchStopSignals()
{
    if (stopNotifier)
        return true;
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previousInt);
    ::sigaction(SIGTERM, &action, &previousTerm);
    stopNotifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, this);
    connect(stopNotifier, SIGNAL(activated(int)), this, SLOT(stopRequested()));
    return true;
}

void CReadProcessDataOption::releaseStopSignals()
{
    if (!stopNotifier)
        return;
    // A stop already asked for is being carried out: `timeout` and a terminal signal the
    // whole process group, and such a repeat must not kill the program after its clean end.
    if (stopSignalled) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, nullptr);
        ::sigaction(SIGTERM, &ignore, nullptr);
    } else {
        ::sigaction(SIGINT, &previousInt, nullptr);
        ::sigaction(SIGTERM, &previousTerm, nullptr);
    }
    delete stopNotifier;
    stopNotifier = nullptr;
    ::close(stopPipe[0]);
    ::close(stopPipe[1]);
    stopPipe[0] = stopPipe[1] = -1;
}

CRecordFile *CReadProcessDataOption::recordFile() const
{
    const QList<CRecordFile *> files = findChildren<CRecordFile *>();
    return files.isEmpty() ? nullptr : files.first();
}
