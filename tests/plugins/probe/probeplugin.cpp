/*
 * Follows one item through the plug-in's own copy of the item class, recording each value it
 * signals.
 */
#include "probeplugin.h"

#include "citem.h"

bool ProbePlugin::attach(QObject *root, const QString &itemName)
{
    QObject *object = root->findChild<QObject *>(itemName);
    // qobject_cast compares meta-object addresses, which can differ between two copies of a class;
    // dynamic_cast goes by C++ type information.
    m_item = dynamic_cast<CItem *>(object);
    m_object = object;
    if (!m_item)
        return false;
    return connect(object, SIGNAL(valueChanged(QVariant)), this, SLOT(onValueChanged(QVariant)));
}

void ProbePlugin::writeValue(const QVariant &value)
{
    if (m_item && m_object)
        m_item->setValue(value);
}

QString ProbePlugin::formatted() const
{
    return (m_item && m_object) ? m_item->toValueString() : QString();
}

bool ProbePlugin::qobjectCastWorks() const
{
    return m_object && qobject_cast<CItem *>(m_object.data()) != nullptr;
}

void ProbePlugin::onValueChanged(QVariant value)
{
    m_seen.append(value);
}
