#pragma once

#include "citem.h"
#include "crequest.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// Base of every plug-in backend. It lives below the core's data backend object, finds the
// core's objects there by object name, wires them from connection tables of signature
// strings and sends its requests through buildRequest. Backends keep no item pointers:
// every slot looks its items up again.
class CPluginBackend : public QObject
{
    Q_OBJECT

public:
    CPluginBackend(QObject *dataBackend, const QString &pluginName);
    ~CPluginBackend() override;

    // Builds and resolves the backend's tables; called once, right after construction.
    virtual void connectItems();
    // A front was just wired to this backend: it is told what the backend already knows,
    // since it heard nothing of what went before.
    virtual void frontWired();

    QObject *dataBackend() const { return m_dataBackend; }

    // The first descendant of the data backend whose name matches the pattern (unanchored,
    // case-sensitive), in Qt's recursive child order; null when none does.
    QObject *findItem(const QString &pattern) const;
    // All matching descendants in the same order.
    QList<QObject *> findItems(const QString &pattern) const;
    // The first match as a data item; null when missing or not an item.
    CItem *item(const QString &pattern) const;

    // The description's own text (never a translation) of a list item's current entry: the
    // value truncated toward zero indexes the comma-separated list; empty when the item is
    // missing, the value is no number or lies outside the list. Plug-in rules compare these
    // texts, so they hold whatever language the device texts are shown in.
    static QString listEntry(const CItem *item);

    static QObject *findFirst(QObject *root, const QString &pattern);
    static QList<QObject *> findAll(QObject *root, const QString &pattern);

    // Appends one row per (signal, slot) pair with the exact name of the item found for the
    // pattern as sender and this backend as receiver; a missing item adds no row.
    void appendItemRows(QList<QStringList> &table, const QString &pattern,
                        const QList<QPair<QString, QString>> &pairs) const;
    // Resolve a table: ends found by pattern, or by exact name (the data backend's own name
    // gives the data backend). Rows without exactly four strings or with a missing end are
    // skipped. Returns the number of connections made.
    int connectByPattern(const QList<QStringList> &table);
    int connectByName(const QList<QStringList> &table);

    // Where the value of the item whose signal is being handled comes from, as the code that
    // handed it over said: the user's editor, a parameter file, or the device (also every value
    // that names no origin, and a call that no item's signal made). Each rule decides by it
    // which values move; no rule guesses it from the order of signals.
    CItem::ENUM_VALUE_ORIGIN senderOrigin() const;

    // A connection that goes when this backend is released.
    bool link(QObject *sender, const char *signal, QObject *receiver, const char *method);

    // Register access through the protocol master; a byte count of 0 or no data sends nothing.
    // Sensitive data (a PIN) stays out of the telegram trace.
    void readRegisters(quint16 address, quint16 byteCount);
    void writeRegisters(quint16 address, const QByteArray &data, bool sensitive = false);

    // The start address at the head of a reply; false for a reply too short to hold one.
    static bool replyAddress(const QByteArray &reply, quint16 *address);

    // Taken out of service by a newer backend: it left the data backend's tree, holds no
    // connections and is deleted once its last wait has returned.
    bool isReleased() const { return m_released; }
    void release();

    // Bracket a local wait; endWait returns true when the backend was released meanwhile.
    void beginWait();
    bool endWait();

signals:
    void buildRequest(CRequest request);
    // Emitted once on release, before the connections go; ends running waits.
    void released();

private:
    QObject *findByName(const QString &name) const;
    int connectTable(const QList<QStringList> &table, bool byName);

    QPointer<QObject> m_dataBackend;
    QList<QMetaObject::Connection> m_links;
    int m_waits = 0;
    bool m_released = false;
};
