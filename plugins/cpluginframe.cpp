/*
 * Keeps a plug-in's one backend and one front wired in whichever order they arrive. setFront and
 * replaceBackend both call wireFront, which does nothing until both exist.
 */
#include "cpluginframe.h"

CPluginFrame::CPluginFrame(const QString &pluginName, const QStringList &prefixes,
                           const QList<CFrontLink> &frontLinks)
    : m_name(pluginName)
    , m_prefixes(prefixes)
    , m_frontLinks(frontLinks)
{
}

bool CPluginFrame::matchesPrefix(const QString &deviceId, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes) {
        // An empty prefix would match every id.
        if (!prefix.isEmpty() && deviceId.startsWith(prefix, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool CPluginFrame::supportsDevice(const QString &deviceId) const
{
    return matchesPrefix(deviceId, m_prefixes);
}

STRUCT_SERIAL_SETTINGS CPluginFrame::usualSerialSettings()
{
    // 115200 baud, even parity, no flow control, 8 data bits, 1 stop bit.
    return STRUCT_SERIAL_SETTINGS{115200, 2, 0, 8, 1};
}

void CPluginFrame::setFront(QObject *front, QObject *plugin)
{
    m_front = front;
    if (!front)
        return;
    // Connected directly rather than through link, so this notice survives a change of backend.
    QObject::connect(front, SIGNAL(destroyed(QObject *)), plugin, SLOT(frontDestroyed()));
    wireFront();
}

void CPluginFrame::wireFront()
{
    // The old backend's links went with its release; only the current one is wired.
    if (!m_front || !m_backend)
        return;
    // link ties each connection, in either direction, to this backend's release.
    for (const CFrontLink &l : qAsConst(m_frontLinks)) {
        if (l.direction == CFrontLink::BackendToFront)
            m_backend->link(m_backend, l.signal, m_front, l.method);
        else
            m_backend->link(m_front, l.signal, m_backend, l.method);
    }
    // Told last, when its signals can already reach the front.
    m_backend->frontWired();
}
