#include "cbaseoption.h"

#include "cconsole.h"
#include "cdatabackend.h"
#include "citem.h"
#include "cglobals.h"
#include "ctreemodel.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr uint DefaultAddress = 1;
constexpr uint HighestAddress = 255;

// An option opened the backend's port; the backend keeps it open for the next option.
bool portOpened = false;

// A signal to end only writes its number here; the running option reads it in its loop. A
// signal that comes while no option runs waits here for the next one.
int endPipe[2] = {-1, -1};

extern "C" void onEndSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    const ssize_t written = ::write(endPipe[1], &byte, 1);
    Q_UNUSED(written)
    errno = savedErrno;
}

// Kept to the process's end, so that a repeat while the program ends (a terminal or `timeout`
// signals the whole group) cannot kill it. SIGINT and SIGTERM are the documented ends even
// where the caller left them ignored (a script's background job starts with SIGINT ignored);
// a hang-up ignored by the caller (nohup) stays ignored.
bool watchEndSignals()
{
    if (endPipe[0] >= 0)
        return true;
    if (::pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous = {};
        if (signalNumber == SIGHUP && ::sigaction(signalNumber, nullptr, &previous) == 0
            && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
    return true;
}

// A pseudo-terminal (a simulated device's line) has no parity: the kernel clears it, so a
// port opened with the devices' even parity would not open. It gets the same line without.
bool isPseudoTerminal(const QString &port)
{
    return QFileInfo(port).canonicalFilePath().startsWith(QLatin1String("/dev/pts/"));
}

void appendItemLines(const CItem *item, const QString &indent, bool withUnits, QStringList *lines)
{
    for (QObject *child : item->children()) {
        const auto *childItem = qobject_cast<const CItem *>(child);
        if (!childItem)
            continue;
        const QString value = childItem->toValueString();
        QString line = indent + (value.isEmpty() ? QString() : QStringLiteral("\t"))
            + childItem->caption() + QLatin1Char(':') + value;
        if (withUnits)
            line += childItem->unit();
        lines->append(line);
        appendItemLines(childItem, indent, withUnits, lines);
    }
}

} // namespace

CBaseOption::CBaseOption(const QStringList &arguments, QObject *parent)
    : QObject(parent)
    , watchdog(new QTimer(this))
    , arguments(arguments)
{
    watchdog->setSingleShot(true);
    // A coarse timer may end a 10 s wait half a second early.
    watchdog->setTimerType(Qt::PreciseTimer);
    connect(watchdog, SIGNAL(timeout()), this, SLOT(timeout()));
}

CBaseOption::CBaseOption(QObject *parent)
    : CBaseOption(QStringList(), parent)
{
}

CBaseOption::~CBaseOption()
{
    watchdog->stop();
    delete transfer;
}

void CBaseOption::closeDevice()
{
    if (!portOpened)
        return;
    backend()->closeInterface();
    portOpened = false;
}

int CBaseOption::exec(const QStringList &arguments)
{
    setArguments(arguments);
    return exec();
}

void CBaseOption::setArguments(const QStringList &arguments)
{
    if (this->arguments != arguments)
        this->arguments = arguments;
}

void CBaseOption::aborted()
{
    if (watchdog->isActive())
        watchdog->stop();
    if (loop) {
        ending = true;
        loop->exit(1);
    }
}

void CBaseOption::finished()
{
    if (watchdog->isActive())
        watchdog->stop();
    if (loop) {
        ending = true;
        loop->exit(0);
    }
}

void CBaseOption::timeout()
{
    if (ending)
        return;
    CConsole::err(QStringLiteral("TIMEOUT!!!"));
    aborted();
}

void CBaseOption::endRequested(int signalNumber)
{
    Q_UNUSED(signalNumber)
    aborted();
}

int CBaseOption::runLoop()
{
    QEventLoop eventLoop;
    loop = &eventLoop;
    ending = false;
    std::unique_ptr<QSocketNotifier> endNotifier;
    if (endPipe[0] >= 0) {
        endNotifier = std::make_unique<QSocketNotifier>(endPipe[0], QSocketNotifier::Read);
        connect(endNotifier.get(), SIGNAL(activated(int)), this, SLOT(endSignalled()));
    }
    // Queued: the option learns of it once the write that found the reader gone has returned.
    CConsole::setOutputClosedHandler([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isEnding())
                    outputClosed();
            },
            Qt::QueuedConnection);
    });
    watchdog->start(WatchdogMs);
    const int result = eventLoop.exec();
    CConsole::setOutputClosedHandler(nullptr);
    loop = nullptr;
    return result;
}

void CBaseOption::endSignalled()
{
    char numbers[16];
    int first = 0;
    ssize_t count = 0;
    while ((count = ::read(endPipe[0], numbers, sizeof numbers)) > 0) {
        if (first == 0)
            first = numbers[0];
    }
    if (first != 0 && !isEnding())
        endRequested(first);
}

int CBaseOption::runOption()
{
    QTimer::singleShot(StartDelayMs, this, SLOT(started()));
    return runLoop();
}

QString CBaseOption::token(const QString &key) const
{
    // The value is everything after the first "=": paths may hold one themselves.
    QString value;
    for (const QString &argument : arguments) {
        const int separator = argument.indexOf(QLatin1Char('='));
        if (separator >= 0 && argument.leftRef(separator) == key)
            value = argument.mid(separator + 1);
    }
    return value;
}

bool CBaseOption::checkCom(const QString &com)
{
    if (!com.isEmpty())
        return true;
    CConsole::err(QStringLiteral("No COM interface set! Wrong syntax?! Argument has to be <com=interface_name>."));
    return false;
}

bool CBaseOption::openDevice()
{
    if (!watchEndSignals()) {
        CConsole::err(QStringLiteral("Could not watch the stop signals: ") + QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    const QString port = token(QStringLiteral("com"));
    const QString add = token(QStringLiteral("add"));
    // Any other text would address another device, or every device at once.
    uint address = DefaultAddress;
    if (!add.isEmpty()) {
        bool isNumber = false;
        address = add.toUInt(&isNumber, 10);
        if (!isNumber || address > HighestAddress) {
            CConsole::err(QStringLiteral("Invalid device address '") + add
                          + QStringLiteral("'! Argument has to be <add=device_address> with a number from 0 to 255."));
            return false;
        }
    }

    CDataBackend *dataBackend = backend();
    dataBackend->setComProtocol(PROTOCOL_MODBUS_RTU);
    if (isPseudoTerminal(port)) {
        const STRUCT_SERIAL_SETTINGS settings = {QSerialPort::Baud115200, QSerialPort::NoParity,
                                                 QSerialPort::NoFlowControl, QSerialPort::Data8,
                                                 QSerialPort::OneStop};
        dataBackend->setInterfaceSettings(settings);
    }
    if (!dataBackend->openInterface(INTERFACE_SERIAL, port, uchar(address))) {
        CConsole::err(QStringLiteral("Could not open serial interface '") + port + QStringLiteral("'!"));
        return false;
    }
    com = port;
    portOpened = true;
    // A port left open by an earlier option of the same call is not opened again, so the
    // address is set here; its device is dropped here too, so that its deactivation by the
    // next scan is not taken as this option's end.
    dataBackend->setDeviceAddress(uchar(address));
    if (dataBackend->isDeviceActive())
        dataBackend->deactivateDevice();
    return true;
}

void CBaseOption::startScan()
{
    // A device that refuses what the option asks is told as such, not by the watchdog later.
    connect(backend(), &CDataBackend::requestFailed, this,
            [this](const CRequest &, const QString &text) { failedText = text; });
    connect(backend(), SIGNAL(deviceNackResponse()), this, SLOT(requestRefused()));
    CConsole::out(QStringLiteral("Scan on Port ") + com + QStringLiteral("..."));
    backend()->scanDevice();
}

// A running transfer takes its own refusals and tells them.
void CBaseOption::requestRefused()
{
    if (isEnding() || transferRunning)
        return;
    CConsole::err(failedText.isEmpty() ? QStringLiteral("The device refused a request!") : failedText);
    aborted();
}

void CBaseOption::startTransfer(CTreeModel *model, CModelTransfer::Direction direction, std::function<void()> done,
                                int timeoutMs)
{
    // An earlier transfer may still be announcing its end: it goes once that is done.
    if (transfer)
        transfer->deleteLater();
    // A child of the model: it goes when the backend drops the device.
    transfer = new CModelTransfer(model, direction, model);
    transferDone = std::move(done);
    connect(transfer, SIGNAL(finished(bool)), this, SLOT(transferFinished(bool)));
    transferRunning = true;
    if (!transfer->start(timeoutMs)) {
        transferRunning = false;
        CConsole::err(transfer->failure());
        aborted();
    }
}

bool CBaseOption::dropTransfer()
{
    if (!transferRunning)
        return false;
    transferRunning = false;
    if (transfer) {
        disconnect(transfer, nullptr, this, nullptr);
        transfer->deleteLater();
    }
    return true;
}

void CBaseOption::transferFinished(bool success)
{
    transferRunning = false;
    if (isEnding())
        return;
    if (!success) {
        if (transfer && transfer->answersStopped() && transferUnanswered())
            return;
        CConsole::err(transfer ? transfer->failure() : QString());
        aborted();
        return;
    }
    if (transferDone)
        transferDone();
}

CDataBackend *CBaseOption::backend()
{
    return CDataBackend::instance();
}

CTreeModel *CBaseOption::treeModel(const QString &name)
{
    const QList<CTreeModel *> models = backend()->findChildren<CTreeModel *>(name);
    return models.isEmpty() ? nullptr : models.first();
}

CTreeModel *CBaseOption::processDataModel()
{
    const QList<CTreeModel *> models = backend()->findChildren<CTreeModel *>();
    for (CTreeModel *model : models) {
        if (model->objectName().contains(CGlobals::ModelName_Pab))
            return model;
    }
    return nullptr;
}

QString CBaseOption::foundDeviceLine(bool scanEnding)
{
    const CDeviceDescription description = backend()->currentDescription();
    return QStringLiteral("Scan finished! Found device '")
        + QStringLiteral("%1 (Parameter version: %2, Order number: %3)")
              .arg(description.name, description.paraVersion, description.orderNumber)
        + (scanEnding ? QStringLiteral("'. ") : QStringLiteral("'."));
}

QStringList CBaseOption::dumpLines(CTreeModel *model, bool withUnits)
{
    QStringList lines;
    const QList<CItem *> topItems = model->findChildren<CItem *>(QString(), Qt::FindDirectChildrenOnly);
    for (const CItem *item : topItems) {
        const QString value = item->toValueString();
        QString line = item->caption() + QLatin1Char(':') + value;
        if (withUnits)
            line += item->unit();
        lines.append(line);
        appendItemLines(item, value.isEmpty() ? QStringLiteral("\t") : QString(), withUnits, &lines);
    }
    return lines;
}

