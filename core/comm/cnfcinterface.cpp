/*
 * Forwards the PC/SC adapter's signals and turns port calls into adapter calls. openPort makes the
 * first attempt to start the adapter; when it fails, a single-shot timer leads to waitForAdapter,
 * which repeats the attempt until it succeeds or closePort stops the timer. portOpen holds the
 * result of the last start and gates sendData. The adapter's messages are passed on only while
 * connectAdapterMessages has them connected, which is undone for the retries.
 */
#include "cnfcinterface.h"

#include "cpcscadapter.h"

#include <QTimer>

namespace {

constexpr int RetryMs = 100;

} // namespace

CNfcInterface::CNfcInterface(QObject *parent)
    : CBaseInterface(INTERFACE_NFC, parent),
      adapter(new CPCSCAdapter(this)),
      retryTimer(new QTimer(this))
{
    // Each failed attempt arms the timer again itself, so the pause counts from the end of one
    // attempt and attempts cannot pile up.
    retryTimer->setSingleShot(true);
    retryTimer->setInterval(RetryMs);
    connect(retryTimer, SIGNAL(timeout()), this, SLOT(waitForAdapter()));

    connect(adapter, SIGNAL(targetConnected()), this, SLOT(targetConnected()), Qt::DirectConnection);
    connect(adapter, SIGNAL(targetLost()), this, SLOT(targetLost()), Qt::DirectConnection);
    connect(adapter, SIGNAL(error()), this, SIGNAL(adapterError()), Qt::DirectConnection);
    // The pointer refers to a buffer local to the adapter's writeData; a queued connection would
    // deliver it after that buffer is gone.
    connect(adapter, SIGNAL(dataRead(const char*,int)), this, SIGNAL(dataRead(const char*,int)),
            Qt::DirectConnection);
    connect(adapter, SIGNAL(dataWritten()), this, SIGNAL(dataWritten()), Qt::DirectConnection);
    connect(adapter, SIGNAL(targetSNrChanged(QString)), this, SIGNAL(targetSerialNumberChanged(QString)),
            Qt::DirectConnection);
    connect(adapter, SIGNAL(ndefRecordsRead(NdefRecordList)), this, SIGNAL(ndefRecordsRead(NdefRecordList)),
            Qt::DirectConnection);
    connectAdapterMessages(true);
}

CNfcInterface::~CNfcInterface()
{
    // The adapter stops itself first; it must go while this interface is still whole.
    delete adapter;
    adapter = nullptr;
}

void CNfcInterface::connectAdapterMessages(bool connected)
{
    const char *const signatures[] = {SIGNAL(errorMessage(QString,QString)),
                                      SIGNAL(warningMessage(QString,QString)),
                                      SIGNAL(infoMessage(QString,QString))};
    for (const char *signature : signatures) {
        // openPort connects what the constructor already connected; without UniqueConnection each
        // message would then be passed on twice.
        if (connected)
            connect(adapter, signature, this, signature, Qt::UniqueConnection);
        else
            disconnect(adapter, signature, this, signature);
    }
}

void CNfcInterface::setPortName(const QString &)
{
}

bool CNfcInterface::openPort()
{
    // The first attempt shows what went wrong; only the retries are quiet.
    retryTimer->stop();
    connectAdapterMessages(true);
    portOpen = adapter->start();
    if (!portOpen)
        retryTimer->start();
    return isPortOpen();
}

bool CNfcInterface::closePort()
{
    // A closed interface must not open itself again.
    retryTimer->stop();
    if (adapter->stop())
        portOpen = false;
    return isPortOpen();
}

int CNfcInterface::configurePort()
{
    return 0;
}

bool CNfcInterface::isPortOpen() const
{
    return portOpen;
}

QString CNfcInterface::portName() const
{
    return adapter->readerName();
}

bool CNfcInterface::isTargetConnected() const
{
    return adapter->isTargetConnected();
}

void CNfcInterface::readNdefMessages()
{
    adapter->readNdefMessages();
}

void CNfcInterface::sendData(const char *buffer, int byteCount)
{
    // Without an open port the data are dropped, not kept for later.
    if (!portOpen || !buffer || byteCount <= 0)
        return;
    adapter->writeData(QByteArray(buffer, byteCount));
}

void CNfcInterface::waitForAdapter()
{
    if (!adapter)
        return;
    // Otherwise a missing reader would raise the same message about ten times a second; the
    // messages stay off until an attempt succeeds or openPort is called.
    connectAdapterMessages(false);
    portOpen = adapter->start();
    if (!portOpen) {
        retryTimer->start();
        return;
    }
    const QString ready = tr("NFC interface is ready!");
    emit logMessage(ready);
    emit infoMessage(tr("NFC interface"), ready);
    connectAdapterMessages(true);
}

void CNfcInterface::targetConnected()
{
    emit logMessage(tr("Device connected."));
    emit targetConnectionChanged(true);
}

void CNfcInterface::targetLost()
{
    emit targetConnectionChanged(false);
    emit logMessage(tr("Device removed."));
}
