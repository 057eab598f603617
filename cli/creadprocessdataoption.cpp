#include "creadprocessdataoption.h"

#include "cchartmodel.h"
#include "cconsole.h"
#include "ccyclewatch.h"
#include "cdatabackend.h"
#include "cglobals.h"
#include "citem.h"
#include "crecordfile.h"
#include "ctreemodel.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>

#include <csignal>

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
    // A file that was made but whose header did not fit (a full disk) says so itself.
    bool created = false;
    QStringList failures;
    const auto createdLog = connect(file, &CMessageSender::logMessage, this, [&created] { created = true; });
    const auto failureLog = connect(file, &CMessageSender::errorMessage, this,
                                    [&failures](const QString &, const QString &text) { failures.append(text); });
    const bool started = file->start(QString());
    disconnect(createdLog);
    disconnect(failureLog);
    if (!started) {
        if (!created || failures.isEmpty())
            failures = QStringList{QStringLiteral("Could not create record file in folder '")
                                   + QDir::toNativeSeparators(path) + QStringLiteral("'!")};
        for (const QString &failure : qAsConst(failures))
            CConsole::err(failure);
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

    if (!silence) {
        silence = new CCycleWatch(this);
        connect(silence, SIGNAL(silent(QString)), this, SLOT(timeout()));
    }
    connect(backend(), &CDataBackend::requestFailed, this, &CReadProcessDataOption::readFailed,
            Qt::UniqueConnection);
    connect(backend(), &CDataBackend::requestRefused, this, &CReadProcessDataOption::readRefused,
            Qt::UniqueConnection);
    if (!cycleTimer) {
        cycleTimer = new QTimer(this);
        cycleTimer->setSingleShot(true);
        cycleTimer->setTimerType(Qt::PreciseTimer);
        connect(cycleTimer, SIGNAL(timeout()), this, SLOT(readData()));
    }
    // The scan's time is up: the first read has its own silence allowance, as every later one.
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
    if (silence && !silence->isWatching())
        silence->start();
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

// A refusal follows its failure at once; only what is not refused is a lost answer.
void CReadProcessDataOption::readFailed(const CRequest &request)
{
    if (request.type != REQUEST_READ_PAB || isEnding())
        return;
    readGivenUp = true;
    QMetaObject::invokeMethod(this, &CReadProcessDataOption::readLost, Qt::QueuedConnection);
}

void CReadProcessDataOption::readRefused()
{
    readGivenUp = false;
}

// The master has given a read of the cycle up, so the cycle's sample is lost: the next cycle
// starts on its time, not after the wait for answers that will not come. The cycle's reads
// still queued would only delay it.
void CReadProcessDataOption::readLost()
{
    if (!readGivenUp || isEnding())
        return;
    readGivenUp = false;
    if (!dropTransfer())
        return;
    backend()->cyclicReadPabChanged(false);
    if (cycleTimer)
        cycleTimer->start(cycle);
}

void CReadProcessDataOption::printSample()
{
    if (silence)
        silence->stop();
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

// Ending the recording from outside is its normal end once a file is being written; a
// hang-up (a closed session) closes the file as well, but ends as aborted.
void CReadProcessDataOption::endRequested(int signalNumber)
{
    if (silence)
        silence->stop();
    if (cycleTimer)
        cycleTimer->stop();
    if (recordFile() && signalNumber != SIGHUP)
        finished();
    else
        aborted();
}

// Nobody reads the samples any more (a pipe's reader has ended): the recording ends as if
// stopped; the program then says that its output was lost and ends with 1.
void CReadProcessDataOption::outputClosed()
{
    endRequested(SIGINT);
}

CRecordFile *CReadProcessDataOption::recordFile() const
{
    const QList<CRecordFile *> files = findChildren<CRecordFile *>();
    return files.isEmpty() ? nullptr : files.first();
}
