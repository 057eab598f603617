/*
 * Links a plug-in's rules to the core by object name: lookups search the tree below the data
 * backend, tables of four strings become connections, and register access leaves as buildRequest
 * signals. Every connection made through link is kept in m_links, so release can cut them all.
 * Once m_released is set, link and the register methods do nothing. A backend inside a local wait
 * outlives its release until the last endWait.
 */
#include "cpluginbackend.h"

#include "citem.h"

#include <QRegularExpression>
#include <QtEndian>

#include <cmath>

CPluginBackend::CPluginBackend(QObject *dataBackend, const QString &pluginName)
    : QObject(dataBackend)
    , m_dataBackend(dataBackend)
{
    // appendItemRows writes this name into its rows as the receiver, so it must be set before any
    // table is built.
    setObjectName(QStringLiteral("%1_Backend").arg(pluginName));
}

CPluginBackend::~CPluginBackend() = default;

void CPluginBackend::frontWired()
{
}

void CPluginBackend::connectItems()
{
}

QObject *CPluginBackend::findFirst(QObject *root, const QString &pattern)
{
    if (!root)
        return nullptr;
    const QList<QObject *> found = root->findChildren<QObject *>(QRegularExpression(pattern));
    return found.isEmpty() ? nullptr : found.first();
}

QList<QObject *> CPluginBackend::findAll(QObject *root, const QString &pattern)
{
    if (!root)
        return {};
    return root->findChildren<QObject *>(QRegularExpression(pattern));
}

QObject *CPluginBackend::findItem(const QString &pattern) const
{
    return findFirst(m_dataBackend, pattern);
}

QList<QObject *> CPluginBackend::findItems(const QString &pattern) const
{
    return findAll(m_dataBackend, pattern);
}

CItem *CPluginBackend::item(const QString &pattern) const
{
    // The core's items are of another copy of the class: only dynamic_cast recognises them.
    return dynamic_cast<CItem *>(findItem(pattern));
}

QString CPluginBackend::listEntry(const CItem *item)
{
    if (!item)
        return {};
    bool ok = false;
    const double v = item->value().toDouble(&ok);
    // The negated test also rejects NaN. A value of -0.5 truncates to entry 0, while -1 is
    // refused; the upper bound is checked as a double, so a huge value never reaches the cast to
    // int.
    if (!ok || !(v > -1.0))
        return {};
    const QStringList entries = item->textList().split(QLatin1Char(','));
    const double index = std::trunc(v);
    if (index >= entries.size())
        return {};
    return entries.at(int(index));
}

CItem::ENUM_VALUE_ORIGIN CPluginBackend::senderOrigin() const
{
    // The core's items are of another copy of the class: only dynamic_cast recognises them.
    const auto *item = dynamic_cast<const CItem *>(sender());
    return item ? item->valueOrigin() : CItem::ORIGIN_READ;
}

void CPluginBackend::appendItemRows(QList<QStringList> &table, const QString &pattern,
                                    const QList<QPair<QString, QString>> &pairs) const
{
    const QObject *found = findItem(pattern);
    if (!found)
        return;
    for (const auto &pair : pairs)
        table.append(QStringList{found->objectName(), pair.first, objectName(), pair.second});
}

QObject *CPluginBackend::findByName(const QString &name) const
{
    if (!m_dataBackend)
        return nullptr;
    // findChild searches descendants only, so the data backend's own name is tested first.
    if (m_dataBackend->objectName() == name)
        return m_dataBackend;
    return m_dataBackend->findChild<QObject *>(name);
}

int CPluginBackend::connectTable(const QList<QStringList> &table, bool byName)
{
    int made = 0;
    for (const QStringList &row : table) {
        if (row.size() != 4)
            continue;
        QObject *sender = byName ? findByName(row.at(0)) : findItem(row.at(0));
        QObject *receiver = byName ? findByName(row.at(2)) : findItem(row.at(2));
        if (!sender || !receiver)
            continue;
        // The temporary byte arrays live until the end of this full expression, so the pointers
        // hold during the call.
        if (link(sender, row.at(1).toLatin1().constData(), receiver, row.at(3).toLatin1().constData()))
            ++made;
    }
    return made;
}

int CPluginBackend::connectByPattern(const QList<QStringList> &table)
{
    return connectTable(table, false);
}

int CPluginBackend::connectByName(const QList<QStringList> &table)
{
    return connectTable(table, true);
}

bool CPluginBackend::link(QObject *sender, const char *signal, QObject *receiver, const char *method)
{
    if (m_released)
        return false;
    QMetaObject::Connection c = QObject::connect(sender, signal, receiver, method);
    if (!c)
        return false;
    m_links.append(c);
    return true;
}

void CPluginBackend::readRegisters(quint16 address, quint16 byteCount)
{
    if (byteCount == 0 || m_released)
        return;
    CRequest request;
    request.type = REQUEST_READ_GENERIC;
    request.retries = 0;
    request.functionCode = 3;
    request.readAddress = address;
    request.readLength = byteCount;
    emit buildRequest(request);
}

void CPluginBackend::writeRegisters(quint16 address, const QByteArray &data, bool sensitive)
{
    if (data.isEmpty() || m_released)
        return;
    CRequest request;
    request.type = REQUEST_WRITE_GENERIC;
    request.retries = 0;
    request.functionCode = 16;
    request.writeAddress = address;
    request.writeLength = quint16(data.size());
    request.data = data;
    request.sensitive = sensitive;
    emit buildRequest(request);
}

// The first two bytes are read high byte first: 0x01 0x2C gives 300. On false the target is left
// unchanged.
bool CPluginBackend::replyAddress(const QByteArray &reply, quint16 *address)
{
    if (reply.size() < 2)
        return false;
    *address = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(reply.constData()));
    return true;
}

void CPluginBackend::release()
{
    if (m_released)
        return;
    // Set before released() is emitted, so that slots it runs can neither add links nor send
    // requests.
    m_released = true;
    // Out of the tree at once, so that lookups of the backend's name find only its successor.
    setParent(nullptr);
    emit released();
    for (const QMetaObject::Connection &c : qAsConst(m_links))
        QObject::disconnect(c);
    m_links.clear();
    // This also drops connections from the backend's own signals that were not made through link.
    disconnect();
    // With a wait still running, its code is further down the call stack, so deletion is left to
    // endWait. Otherwise the object is gone here and the caller must not touch it again.
    if (m_waits == 0)
        delete this;
}

void CPluginBackend::beginWait()
{
    ++m_waits;
}

// Must match one beginWait. With two nested waits the first call leaves the count at 1 and only
// the second schedules the deletion.
bool CPluginBackend::endWait()
{
    --m_waits;
    if (!m_released)
        return false;
    // The slot that waited is still running on this object: delete after it returned.
    if (m_waits == 0)
        deleteLater();
    return true;
}
