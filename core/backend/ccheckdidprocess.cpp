#include "ccheckdidprocess.h"

#include "cdatabackend.h"

#include <QEventLoop>
#include <QTimer>

const int CCheckDidProcess::STEP_TIMEOUT = 5000;
const int CCheckDidProcess::START_DELAY = 100;

namespace {

constexpr ushort GOTO_BOOTLOADER = 1;
constexpr ushort GOTO_APPLICATION = 2;

} // namespace

CCheckDidProcess::CCheckDidProcess(QObject *parent)
    : QObject(parent)
{
    timer = new QTimer(this);
    timer->setSingleShot(true);
    // A coarse timer may end a step up to 5 % early.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeout()));
}

CCheckDidProcess::~CCheckDidProcess()
{
    if (timer->isActive())
        timer->stop();
}

int CCheckDidProcess::start()
{
    QTimer::singleShot(START_DELAY, this, SLOT(started()));
    return exec();
}

int CCheckDidProcess::exec()
{
    QEventLoop eventLoop;
    loop = &eventLoop;
    timer->start(STEP_TIMEOUT);
    const int code = eventLoop.exec();
    loop = nullptr;
    return code;
}

void CCheckDidProcess::started()
{
    CDataBackend *backend = CDataBackend::instance();
    connect(backend, SIGNAL(deviceAckResponse()), this, SLOT(readDID_BL()));
    backend->writeGotoBl(GOTO_BOOTLOADER);
}

void CCheckDidProcess::aborted()
{
    if (loop)
        loop->exit(1);
}

void CCheckDidProcess::finished()
{
    timer->stop();
    if (loop)
        loop->exit(0);
}

void CCheckDidProcess::timeout()
{
    fail();
}

void CCheckDidProcess::readDID_BL()
{
    CDataBackend *backend = CDataBackend::instance();
    disconnect(backend, SIGNAL(deviceAckResponse()), this, SLOT(readDID_BL()));
    inBootLoader = true;
    connect(backend, SIGNAL(deviceIdCheck(QString,QString)), this, SLOT(writeGotoApp(QString,QString)));
    backend->readDid();
    timer->start(STEP_TIMEOUT);
}

void CCheckDidProcess::writeGotoApp(QString deviceId, QString version)
{
    CDataBackend *backend = CDataBackend::instance();
    disconnect(backend, SIGNAL(deviceIdCheck(QString,QString)), this, SLOT(writeGotoApp(QString,QString)));
    connect(backend, SIGNAL(deviceAckResponse()), this, SLOT(finished()));
    this->deviceId = deviceId;
    this->version = version;
    // From here on the device has been asked back into its application.
    inBootLoader = false;
    backend->writeGotoBl(GOTO_APPLICATION);
    timer->start(STEP_TIMEOUT);
}

void CCheckDidProcess::fail()
{
    if (!inBootLoader) {
        aborted();
        return;
    }
    // The device acknowledged the switch but the check went no further: ask it back into its
    // application before giving up, and give that request one step's time to be answered,
    // so that the caller does not end the connection before it went out.
    inBootLoader = false;
    CDataBackend *backend = CDataBackend::instance();
    disconnect(backend, nullptr, this, nullptr);
    connect(backend, SIGNAL(deviceAckResponse()), this, SLOT(aborted()));
    connect(backend, SIGNAL(deviceNackResponse()), this, SLOT(aborted()));
    backend->writeGotoBl(GOTO_APPLICATION);
    timer->start(STEP_TIMEOUT);
}
