#pragma once

#include "kelvara_global.h"
#include "modbus.h"

#include <QByteArray>
#include <QList>

// Framing of Modbus telegrams and the check of received frames. The field accessors may be
// used only on a frame that resolveResponse() accepted.
class KELVARA_EXPORT CModbusMode
{
public:
    CModbusMode() = default;
    virtual ~CModbusMode();
    CModbusMode(const CModbusMode &) = delete;
    CModbusMode &operator=(const CModbusMode &) = delete;

    virtual void setIdentifier(uchar address);
    // Unit address of a received frame.
    virtual uchar identifier(const char *frame) const = 0;
    virtual uchar functionCode(const char *frame) const = 0;
    // Body bytes of an exception answer of this size.
    virtual int exceptionByteCount(int size) const = 0;
    // Data bytes of a read answer of this size after its byte-count byte.
    virtual int userByteCount(int size) const = 0;
    // Start of the body, behind the function code.
    virtual const char *userData(const char *frame) const = 0;
    // The telegram carrying the first byteCount bytes of body; empty when they do not fit.
    virtual QByteArray buildTelegram(uchar functionCode, uint byteCount,
                                     const Modbus::UNION_MODBUS_RD_WR &body) = 0;
    // True when the frame is complete and intact.
    virtual bool resolveResponse(const char *frame, int size) const = 0;
    // True when an accepted frame answers this telegram, as far as the framing can tell.
    virtual bool matchesTelegram(const char *frame, const QByteArray &telegram) const;

    enum ENUM_ASSEMBLY { FRAME_READY, FRAME_INCOMPLETE, FRAME_GARBAGE };
    // Received bytes as the transport delivers them; they are kept until takeFrame() has
    // handed them on as frames.
    virtual void appendReceived(const char *bytes, int size) = 0;
    // The oldest complete frame received. FRAME_GARBAGE: the bytes cannot start a frame and
    // have been thrown away.
    virtual ENUM_ASSEMBLY takeFrame(QByteArray *frame) = 0;
    // Forgets whatever was received and not yet taken.
    virtual void clearReceived() = 0;

    uchar deviceAddress = 1;
};
