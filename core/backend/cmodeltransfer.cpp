#include "cmodeltransfer.h"

#include "cdatabackend.h"
#include "cfunctionalfeature.h"
#include "cprotocolmaster.h"
#include "ctreemodel.h"

#include <QPointer>
#include <QTimer>

namespace {

// The master the backend talks through now. A master replaced a moment ago may still wait
// for its deletion among the children; the current one was added last.
CProtocolMaster *currentMaster(CDataBackend *backend)
{
    const QList<CProtocolMaster *> masters =
        backend->findChildren<CProtocolMaster *>(QString(), Qt::FindDirectChildrenOnly);
    return masters.isEmpty() ? nullptr : masters.last();
}

quint16 startAddress(const QByteArray &reply)
{
    return quint16((uchar(reply.at(0)) << 8) | uchar(reply.at(1)));
}

} // namespace

CModelTransfer::CModelTransfer(CTreeModel *model, Direction direction, QObject *parent)
    : QObject(parent), model(model), direction(direction)
{
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &CModelTransfer::timedOut);
    if (model)
        connect(model, &QObject::destroyed, this, &CModelTransfer::modelDestroyed);
}

CModelTransfer::~CModelTransfer()
{
    disconnectAll();
}

bool CModelTransfer::start(int timeoutMs)
{
    if (running) {
        reason = tr("A transfer is already running.");
        return false;
    }
    reason.clear();
    stopped = false;
    succeeded = false;
    pending.clear();
    expected = 0;
    received = 0;
    this->timeoutMs = timeoutMs;

    if (!model) {
        reason = tr("No model to transfer.");
        return false;
    }
    CDataBackend *backend = CDataBackend::instance();
    CProtocolMaster *master = currentMaster(backend);
    if (!master || !backend->isConnected()) {
        reason = tr("No connection to the device.");
        return false;
    }

    if (direction == Read) {
        connections << connect(model, &CTreeModel::buildReadRequests, this, &CModelTransfer::requestsBuilt)
                    << connect(model, &CTreeModel::buildReadRequest, this, &CModelTransfer::requestBuilt)
                    << connect(master, &CProtocolMaster::dataResponse, this, &CModelTransfer::dataAnswered);
    } else {
        connections << connect(model, &CTreeModel::buildWriteRequests, this, &CModelTransfer::requestsBuilt)
                    << connect(model, &CTreeModel::buildWriteRequest, this, &CModelTransfer::requestBuilt);
    }
    // A plug-in that takes the write over answers its own requests (a PIN, read-backs) and
    // may let the user try again after a refusal: only its outcome counts.
    if (direction == Write && writeTakenOver()) {
        connections << connect(model, &CTreeModel::writeFinished, this, &CModelTransfer::pluginWriteFinished);
    } else {
        if (direction == Write)
            connections << connect(backend, &CDataBackend::deviceAckResponse, this, &CModelTransfer::acknowledged);
        connections << connect(backend, &CDataBackend::deviceNackResponse, this, &CModelTransfer::refused);
    }

    // The model hands its requests to the backend over direct connections; they only go out
    // on the master's next tick, so no answer can arrive before the count is complete.
    running = true;
    starting = true;
    QPointer<CModelTransfer> alive(this);
    if (direction == Read)
        model->readData();
    else
        model->writeData();
    // A plug-in's procedure runs nested event loops, in which the owner may have let go.
    if (!alive)
        return false;
    starting = false;

    if (!running) {
        // Ended inside the model's write; the caller hears of it once start() has returned.
        QTimer::singleShot(0, this, [this] { emit finished(succeeded); });
        return true;
    }
    if (expected == 0) {
        running = false;
        disconnectAll();
        reason = direction == Read ? tr("The model '%1' has nothing to read.").arg(model->objectName())
                                   : tr("The model '%1' has nothing to write.").arg(model->objectName());
        return false;
    }
    timer->start(timeoutMs);
    return true;
}

QString CModelTransfer::failure() const
{
    return reason;
}

void CModelTransfer::requestBuilt(CRequest request)
{
    ++expected;
    pending.append(request.readAddress);
}

void CModelTransfer::requestsBuilt(QList<CRequest> requests)
{
    for (const CRequest &request : requests)
        requestBuilt(request);
}

void CModelTransfer::dataAnswered(QByteArray data)
{
    if (!running || data.size() < 2)
        return;
    // Replies to other readers (cyclic process data, device information) pass by.
    if (!pending.removeOne(startAddress(data)))
        return;
    answered();
}

void CModelTransfer::acknowledged()
{
    if (running)
        answered();
}

void CModelTransfer::refused()
{
    if (!running)
        return;
    fail(tr("The device refused a request of model '%1' (%2 of %3 requests answered).")
             .arg(model ? model->objectName() : QString())
             .arg(received)
             .arg(expected));
}

void CModelTransfer::pluginWriteFinished(bool success)
{
    if (!running)
        return;
    if (success) {
        finish(true);
        return;
    }
    fail(tr("The device plug-in could not write model '%1' completely, or its write was cancelled.")
             .arg(model ? model->objectName() : QString()));
}

void CModelTransfer::timedOut()
{
    if (!running)
        return;
    stopped = true;
    fail(tr("No answer from the device within %1 ms for model '%2' (%3 of %4 requests answered).")
             .arg(timeoutMs)
             .arg(model ? model->objectName() : QString())
             .arg(received)
             .arg(expected));
}

void CModelTransfer::modelDestroyed()
{
    model = nullptr;
    if (running)
        fail(tr("The model was removed before the transfer ended."));
}

void CModelTransfer::answered()
{
    ++received;
    if (received >= expected) {
        finish(true);
        return;
    }
    timer->start(timeoutMs);
}

void CModelTransfer::fail(const QString &why)
{
    reason = why;
    finish(false);
}

void CModelTransfer::finish(bool success)
{
    running = false;
    succeeded = success;
    timer->stop();
    disconnectAll();
    if (!starting)
        emit finished(success);
}

bool CModelTransfer::writeTakenOver() const
{
    const QString &function = CFunctionalFeature::Feature_Attribute_Function_WR;
    return model && model->hasFeature(function)
           && model->feature(function).toString() == CFunctionalFeature::Feature_Attribute_Function_Special;
}

void CModelTransfer::disconnectAll()
{
    for (const QMetaObject::Connection &connection : qAsConst(connections))
        disconnect(connection);
    connections.clear();
}
