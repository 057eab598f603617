#pragma once

#include "ckelvaraplugin.h"
#include "cpluginbackend.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// One connection between a plug-in's backend and its front, as signature strings with the
// prefixes of Qt's SIGNAL and SLOT macros.
struct CFrontLink
{
    enum Direction { BackendToFront, FrontToBackend };
    Direction direction;
    const char *signal;
    const char *method;
};

// The file-level state of a device plug-in: its name and order-number prefixes, its one
// backend and its one front. Plug-in classes keep no data and delegate here.
class CPluginFrame
{
public:
    CPluginFrame(const QString &pluginName, const QStringList &prefixes,
                 const QList<CFrontLink> &frontLinks = {});

    const QString &pluginName() const { return m_name; }
    // The first order-number prefix.
    QString deviceType() const { return m_prefixes.value(0); }
    // True when the id starts with one of the prefixes, compared case-sensitively.
    bool supportsDevice(const QString &deviceId) const;
    static bool matchesPrefix(const QString &deviceId, const QStringList &prefixes);

    static STRUCT_SERIAL_SETTINGS usualSerialSettings();
    static QStringList usualFlashNames(const QString &name) { return QStringList{name}; }

    // Replaces the backend: the old one is released (see CPluginBackend::release), the new
    // one is created under the data backend and wired, and a front still alive is rewired
    // to it.
    template <class Backend> Backend *replaceBackend(QObject *dataBackend)
    {
        if (m_backend)
            m_backend->release();
        auto *backend = new Backend(dataBackend);
        m_backend = backend;
        backend->connectItems();
        wireFront();
        return backend;
    }
    CPluginBackend *backend() const { return m_backend; }

    // The front singleton: null until set and again after frontDestroyed.
    QObject *front() const { return m_front; }
    // Keeps the new front, wires it to the current backend and tells the plug-in object
    // (its frontDestroyed() slot) when it goes.
    void setFront(QObject *front, QObject *plugin);
    void frontDestroyed() { m_front = nullptr; }

private:
    void wireFront();

    QString m_name;
    QStringList m_prefixes;
    QList<CFrontLink> m_frontLinks;
    QPointer<CPluginBackend> m_backend;
    QPointer<QObject> m_front;
};
