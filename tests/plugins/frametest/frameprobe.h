#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// What the frame's test plug-in offers the test besides the plug-in interface: the frame's
// functions run on its private copy, on the objects the test builds.
class FrameProbe
{
public:
    virtual ~FrameProbe() = default;
    virtual QStringList findItemNames(QObject *root, const QString &pattern) = 0;
    virtual QString findItemName(QObject *root, const QString &pattern) = 0;
    // The rows the current backend appends for the pattern.
    virtual QList<QStringList> itemRows(const QString &pattern) = 0;
    // Resolves a table on the current backend; returns the number of connections.
    virtual int connectTable(const QList<QStringList> &table, bool byName) = 0;
    virtual void readRegisters(quint16 address, quint16 byteCount) = 0;
    virtual void writeRegisters(quint16 address, const QByteArray &data) = 0;
    // Calls of the backend slots connected to items, and the addresses decodeData accepted.
    virtual int itemSlotCalls() = 0;
    virtual QList<quint16> decodedAddresses() = 0;
    // A backend slot waiting for the master's ack; it reads 0x7000 afterwards unless its
    // backend was released. Returns the wait's result (EWaitResult as int).
    virtual int waitForAck(int timeoutMs) = 0;
    // Waits on a shown dialog that the test closes.
    virtual int waitForDialog(int timeoutMs) = 0;
    // The point size the seven-segment fit gives a label of that width and font.
    virtual int fittedPointSize(const QString &family, int pointSize, int width, const QString &sample) = 0;
    // The list entry the frame's rules compare for an item of the test's copy.
    virtual QString listEntry(QObject *item) = 0;
};

#define FrameProbe_iid "org.morvane.kelvara.test.frameprobe/1.0"
Q_DECLARE_INTERFACE(FrameProbe, FrameProbe_iid)
