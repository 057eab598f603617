/*
 * Declares the probe that watches one item at a time for a test.
 */
#pragma once

#include "probeinterface.h"

#include <QPointer>

class CItem;

class ProbePlugin : public QObject, public ProbeInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ProbeInterface_iid)
    Q_INTERFACES(ProbeInterface)

public:
    bool attach(QObject *root, const QString &itemName) override;
    QVariantList seenValues() const override { return m_seen; }
    void writeValue(const QVariant &value) override;
    QString formatted() const override;
    bool qobjectCastWorks() const override;

private slots:
    void onValueChanged(QVariant value);

private:
    QPointer<QObject> m_object;
    /* Points to the same object as m_object and is usable only while that is not null. */
    CItem *m_item = nullptr;
    /* In order of arrival; a further attach() does not clear it. */
    QVariantList m_seen;
};
