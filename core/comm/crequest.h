#pragma once

#include <QByteArray>
#include <QtGlobal>

// Kind of an exchange with a device. The value decides the framing, the answer signal, the
// time-out and whether a request that timed out is sent again. The underlying type is fixed
// so that -1 ("no request") and values from outside are valid values of the type.
enum ENUM_REQUEST_TYPE : qint32 {
    REQUEST_SCAN = 0,
    REQUEST_READ_DEVICE_INFO = 1,
    REQUEST_READ_DEVICE_ID = 2,
    REQUEST_READ_PARA = 3,
    REQUEST_READ_PAB = 4,
    REQUEST_READ_GENERIC = 5,
    REQUEST_READ_DATE_TIME = 6,
    REQUEST_READ_ERROR_LOG = 7,
    REQUEST_READ_IO_MAPPING = 8,
    REQUEST_READ_PROGRAM = 9,
    REQUEST_READ_DEVICE_RECORD = 10,
    REQUEST_READ_WRITE_SETUP = 11,
    REQUEST_READ_WRITE_GENERIC = 12,
    REQUEST_WRITE_PARA = 13,
    REQUEST_WRITE_GENERIC_SINGLE = 14,
    REQUEST_WRITE_GENERIC = 15,
    REQUEST_WRITE_DATE_TIME = 16,
    REQUEST_CLEAR_ERROR_LOG = 17,
    REQUEST_WRITE_IO_MAPPING = 18,
    REQUEST_WRITE_PROGRAM = 19,
    REQUEST_GOTO_BOOTLOADER = 20,
    REQUEST_GOTO_APPLICATION = 21,
    REQUEST_FIRMWARE_UPDATE = 22
};

// One exchange with a device, copied by value. The device plug-ins compile this header in:
// the field order is a contract.
//
// `data` holds the bytes to write: for multi-register writes the registers big-endian as on
// the wire; for the single-register types (14, 17, 20, 21) two bytes holding the value low
// byte first.
struct CRequest
{
    ENUM_REQUEST_TYPE type = ENUM_REQUEST_TYPE(-1);
    quint8 retries = 0;
    quint8 functionCode = 0;
    quint16 readAddress = 0;
    quint16 readLength = 0;
    quint16 writeAddress = 0;
    quint16 writeLength = 0;
    QByteArray data;
    // Secret data (a PIN): the telegram trace shows the data bytes and everything after them
    // (a checksum over them would give a short secret away) as "0x**".
    bool sensitive = false;
};
