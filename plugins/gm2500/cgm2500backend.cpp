#include "cgm2500backend.h"

#include "cmessagebox.h"
#include "cpluginwidgets.h"

#include <QPointer>
#include <QWidget>

namespace {

// The maker's commands: 0x54 writes a single command register, 0x4C a command word.
constexpr quint8 FunctionCommand = 0x54;
constexpr quint8 FunctionStore = 0x4C;
constexpr quint16 RegisterLoadFactory = 0x2001;
constexpr quint16 RegisterArmSave = 0x2004;
constexpr quint16 RegisterStore = 0x2000;
// 16-bit value 1 and 32-bit command 6, each stored low byte first.
const QByteArray CommandOn("\x01\x00", 2);
const QByteArray CommandStore("\x06\x00\x00\x00", 4);

constexpr int AnswerTimeoutMs = 3000;
// The device needs this long after a command before it takes the next request.
constexpr int SettleMs = 500;

const QString MasterName = QStringLiteral("ModbusMaster");
const QString ParameterName = QStringLiteral("Parameter");

// Marks a running sequence for as long as it lives.
class CBusy
{
public:
    explicit CBusy(bool &flag) : m_flag(flag) { m_flag = true; }
    ~CBusy() { m_flag = false; }
    CBusy(const CBusy &) = delete;
    CBusy &operator=(const CBusy &) = delete;

private:
    bool &m_flag;
};

} // namespace

CGM2500Backend::CGM2500Backend(QObject *dataBackend)
    : CPluginBackend(dataBackend, QStringLiteral("GM 2500 WP"))
{
    connect(this, SIGNAL(ack()), this, SIGNAL(answered()));
    connect(this, SIGNAL(nack()), this, SLOT(refused()));
}

void CGM2500Backend::connectItems()
{
    const QString own = objectName();
    connectByName({
        {own, "2buildRequest(CRequest)", MasterName, "1buildRequest(CRequest)"},
        {MasterName, "2ack()", own, "2ack()"},
        {own, "2readParameter()", ParameterName, "1readData()"},
        {own, "2writeParameter()", ParameterName, "1writeData()"},
        {ParameterName, "2buildWriteRequests(QList<CRequest>)", own, "1writeRequestsBuilt(QList<CRequest>)"},
        {MasterName, "2nack()", own, "2nack()"},
    });
}

void CGM2500Backend::writeRequestsBuilt(QList<CRequest> requests)
{
    m_writeRequests += requests.size();
}

void CGM2500Backend::refused()
{
    m_refused = true;
    emit answered();
}

void CGM2500Backend::send(quint8 functionCode, quint16 address, const QByteArray &data)
{
    CRequest request;
    request.type = data.size() == 2 ? REQUEST_WRITE_GENERIC_SINGLE : REQUEST_WRITE_GENERIC;
    request.retries = 0;
    request.functionCode = functionCode;
    request.writeAddress = address;
    request.writeLength = quint16(data.size());
    request.data = data;
    emit buildRequest(request);
}

CGM2500Backend::EAnswer CGM2500Backend::awaitAnswer()
{
    m_refused = false;
    switch (waitFor(this, this, SIGNAL(answered()), AnswerTimeoutMs)) {
    case EWaitResult::Released:
        return EAnswer::Released;
    case EWaitResult::Signalled:
        return m_refused ? EAnswer::Failed : EAnswer::Acknowledged;
    default:
        return EAnswer::Failed;
    }
}

bool CGM2500Backend::pause(int ms)
{
    return waitFor(this, nullptr, nullptr, ms) != EWaitResult::Released;
}

bool CGM2500Backend::warn(QWidget *parent, const QString &text)
{
    // A newer backend may release this one while the box is open.
    beginWait();
    CMessageBox::warning(parent, tr("GM2500 Factory Defaults"), text, QDialogButtonBox::Ok);
    return !endWait();
}

void CGM2500Backend::loadFactoryDefaults()
{
    if (m_busy || isReleased())
        return;
    QPointer<QWidget> page = qobject_cast<QWidget *>(sender());
    CBusy busy(m_busy);

    send(FunctionCommand, RegisterLoadFactory, CommandOn);
    const EAnswer answer = awaitAnswer();
    if (answer == EAnswer::Released)
        return;
    // Reading after a refused or lost load would show the old values as the defaults.
    if (answer == EAnswer::Failed) {
        warn(page, tr("Load factory defaults failed!"));
        return;
    }
    if (!pause(SettleMs))
        return;
    emit readParameter();
}

void CGM2500Backend::saveFactoryDefaults()
{
    if (m_busy || isReleased())
        return;
    QPointer<QWidget> page = qobject_cast<QWidget *>(sender());
    CBusy busy(m_busy);

    // The device must hold every parameter of the page before it stores them: each write
    // request of the parameter write is acknowledged, or nothing is stored.
    m_writeRequests = 0;
    emit writeParameter();
    EAnswer answer = m_writeRequests > 0 ? EAnswer::Acknowledged : EAnswer::Failed;
    for (int i = 0; i < m_writeRequests && answer == EAnswer::Acknowledged; ++i)
        answer = awaitAnswer();
    if (answer == EAnswer::Acknowledged) {
        send(FunctionCommand, RegisterArmSave, CommandOn);
        answer = awaitAnswer();
    }
    if (answer == EAnswer::Released)
        return;
    if (answer == EAnswer::Failed) {
        warn(page, tr("Save factory defaults failed!"));
        return;
    }
    if (!pause(SettleMs))
        return;
    send(FunctionStore, RegisterStore, CommandStore);
}
