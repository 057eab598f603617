/*
 * Runs the plug-in frame's own functions for a test that reaches them through FrameProbe. Setup
 * has the one static frame replace its backend by a CFrameTestBackend, and the probe's calls then
 * work on the backend the frame holds at that moment, so setup comes before those that need one.
 * The call counter and the address list belong to the whole plug-in: they outlive a replaced
 * backend and are not reset.
 */
#include "frametestplugin.h"

#include "citem.h"
#include "cpluginbackend.h"
#include "cpluginframe.h"
#include "cpluginwidgets.h"

#include <QDialog>
#include <QLabel>

namespace {

// Stands before the frame: objects of one translation unit are initialised in order, and the
// frame's constructor takes this name.
const QString PluginName = QStringLiteral("FrameTest");
CPluginFrame frame(PluginName, {QStringLiteral("4170"), QStringLiteral("KX9")},
                   {{CFrontLink::BackendToFront, SIGNAL(display(QVariant)), SLOT(showValue(QVariant))},
                    {CFrontLink::FrontToBackend, SIGNAL(requestRead()), SLOT(readDisplay())}});
int slotCalls = 0;
QList<quint16> decoded;

CPluginBackend *backend()
{
    return frame.backend();
}

} // namespace

CFrameTestBackend::CFrameTestBackend(QObject *dataBackend)
    : CPluginBackend(dataBackend, PluginName)
{
}

void CFrameTestBackend::connectItems()
{
    QList<QStringList> items;
    // The leading digits are what SIGNAL and SLOT put before a signature: 2 marks a signal, 1 a
    // slot.
    const QList<QPair<QString, QString>> pairs{{"2valueChanged(QVariant)", "1onLimit(QVariant)"}};
    appendItemRows(items, QStringLiteral("Grenzwert"), pairs);
    appendItemRows(items, QStringLiteral("NichtVorhanden"), pairs);
    connectByPattern(items);
    // These rows name sender, signal, receiver and slot. Replies run from the master to this
    // object, requests the other way.
    connectByName({{"ModbusMaster", "2dataResponse(QByteArray)", objectName(), "1decodeData(QByteArray)"},
                   {objectName(), "2buildRequest(CRequest)", "ModbusMaster", "1buildRequest(CRequest)"}});
}

void CFrameTestBackend::onLimit(QVariant value)
{
    ++slotCalls;
    emit display(value);
}

void CFrameTestBackend::decodeData(QByteArray data)
{
    quint16 address = 0;
    // Data that replyAddress() does not accept leaves no entry in the list.
    if (replyAddress(data, &address))
        decoded.append(address);
}

void CFrameTestBackend::readDisplay()
{
    // The length counts bytes: 12 bytes are six registers, 0x7000 to 0x7005.
    readRegisters(0x7000, 12);
}

int CFrameTestBackend::waitForAck(int timeoutMs)
{
    const EWaitResult result = waitFor(this, dataBackend()->findChild<QObject *>("ModbusMaster"), SIGNAL(ack()), timeoutMs);
    // The backend may be gone once the wait reports Released, so this path uses the local result
    // alone and touches no member.
    if (result == EWaitResult::Released)
        return int(result);
    // Sent after a timeout as well as after the ack. Two bytes are one register.
    readRegisters(0x7000, 2);
    return int(result);
}

bool CFrameTestPlugin::setup(QObject *dataBackend, const QString &)
{
    frame.replaceBackend<CFrameTestBackend>(dataBackend);
    return true;
}

bool CFrameTestPlugin::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString CFrameTestPlugin::pluginName()
{
    return frame.pluginName();
}

QString CFrameTestPlugin::deviceType()
{
    return frame.deviceType();
}

QStringList CFrameTestPlugin::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS CFrameTestPlugin::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

QList<CBaseWidget *> CFrameTestPlugin::pluginWidgets()
{
    return {};
}

CBaseWidget *CFrameTestPlugin::deviceFront()
{
    // As long as the frame returns a front, that one is handed out again and no second is built.
    // The cast relies on setFront() below being given a CBaseWidget.
    if (auto *front = static_cast<CBaseWidget *>(frame.front()))
        return front;
    auto *front = new CFrameTestFront(nullptr);
    frame.setFront(front, this);
    return front;
}

void CFrameTestPlugin::frontDestroyed()
{
    frame.frontDestroyed();
}

QStringList CFrameTestPlugin::findItemNames(QObject *root, const QString &pattern)
{
    QStringList names;
    for (const QObject *o : CPluginBackend::findAll(root, pattern))
        names.append(o->objectName());
    return names;
}

QString CFrameTestPlugin::findItemName(QObject *root, const QString &pattern)
{
    const QObject *o = CPluginBackend::findFirst(root, pattern);
    // No match gives an empty string, the same as a match that has no name.
    return o ? o->objectName() : QString();
}

QList<QStringList> CFrameTestPlugin::itemRows(const QString &pattern)
{
    QList<QStringList> table;
    // The same signal and slot pair as in connectItems(), so the rows compare with those made
    // there.
    backend()->appendItemRows(table, pattern, {{"2valueChanged(QVariant)", "1onLimit(QVariant)"}});
    return table;
}

int CFrameTestPlugin::connectTable(const QList<QStringList> &table, bool byName)
{
    return byName ? backend()->connectByName(table) : backend()->connectByPattern(table);
}

void CFrameTestPlugin::readRegisters(quint16 address, quint16 byteCount)
{
    backend()->readRegisters(address, byteCount);
}

void CFrameTestPlugin::writeRegisters(quint16 address, const QByteArray &data)
{
    backend()->writeRegisters(address, data);
}

int CFrameTestPlugin::itemSlotCalls()
{
    return slotCalls;
}

QList<quint16> CFrameTestPlugin::decodedAddresses()
{
    return decoded;
}

int CFrameTestPlugin::waitForAck(int timeoutMs)
{
    // The cast holds because setup() has the frame build its backend as a CFrameTestBackend, the
    // class that declares waitForAck().
    return static_cast<CFrameTestBackend *>(backend())->waitForAck(timeoutMs);
}

int CFrameTestPlugin::waitForDialog(int timeoutMs)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FrameTestDialog"));
    dialog.show();
    // Neither sender nor signal is given, just the dialog and the timeout. The dialog lives on the
    // stack and is destroyed on return.
    return int(waitFor(backend(), nullptr, nullptr, timeoutMs, &dialog));
}

int CFrameTestPlugin::fittedPointSize(const QString &family, int pointSize, int width, const QString &sample)
{
    QLabel label;
    QFont font(family);
    font.setPointSize(pointSize);
    label.setFont(font);
    label.resize(width, 40);
    // Font and width must be set before the fit, which leaves its result in the label's own font.
    fitSevenSegment(&label, sample);
    return label.font().pointSize();
}

QString CFrameTestPlugin::listEntry(QObject *item)
{
    // An object that is not a CItem arrives in the frame's function as null.
    return CPluginBackend::listEntry(dynamic_cast<CItem *>(item));
}
