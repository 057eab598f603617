#pragma once

#include "cmessagesender.h"
#include "kelvara_global.h"

#include <QString>

enum ENUM_INTERFACE_TYPE : qint32 {
    INTERFACE_NONE = -1,
    INTERFACE_SERIAL = 0,
    INTERFACE_BLUETOOTH = 1,
    INTERFACE_TCP = 2,
    INTERFACE_NFC = 3
};

// A transport between a protocol master and a device. The master's write(const char*, int)
// goes to sendData; dataRead carries one received frame. Both pointers are valid only during
// the call, so both connections must be direct. Bytes that arrive while a dataRead handler
// runs a nested event loop are handed over inside that loop: dataRead can come again before
// the handler of the one before has returned.
class KELVARA_EXPORT CBaseInterface : public CMessageSender
{
    Q_OBJECT

public:
    CBaseInterface(ENUM_INTERFACE_TYPE type, QObject *parent = nullptr);
    explicit CBaseInterface(QObject *parent = nullptr);

    virtual void setPortName(const QString &name) = 0;
    virtual bool openPort() = 0;
    virtual bool closePort() = 0;
    // 0 nothing changed, 1 failed, 2 reconfigured.
    virtual int configurePort() = 0;
    virtual bool isPortOpen() const = 0;
    virtual QString portName() const = 0;

    // Which transport this is; the backend reads it.
    const ENUM_INTERFACE_TYPE type;

public slots:
    virtual void sendData(const char *buffer, int bytecount) = 0;

signals:
    void dataRead(const char *data, int size);
    void dataWritten();
    // The link to the device broke without being asked to: a serial port that reported a
    // resource error (and is closed now), a TCP connection that dropped (and is being
    // restored). linkRestored follows once a dropped TCP connection is back. Both come after
    // the transport's own signal handling has ended, so their receivers may open dialogs.
    void linkLost();
    void linkRestored();
};
