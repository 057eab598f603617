#pragma once

#include "kelvara_global.h"

#include <QByteArray>
#include <QList>

class CNdefMessage;

// One TLV block of NFC tag memory: type, length, value. NULL (0x00) and terminator (0xFE)
// blocks have neither length nor value, whatever value was stored.
class KELVARA_EXPORT CTlv
{
public:
    enum TlvType : unsigned char {
        NullTlv = 0x00,
        NdefMessageTlv = 0x03,
        TerminatorTlv = 0xFE
    };
    // The 3-byte length form carries 16 bits.
    static constexpr int MaxValueLength = 0xFFFF;

    CTlv() = default;
    CTlv(unsigned char type, const QByteArray &value);

    static CTlv createNullTlv();
    static CTlv createTerminatorTlv();
    static CTlv createNdefMessageTlv(const CNdefMessage &message);

    unsigned char type() const { return m_type; }
    // 0 and empty for NULL and terminator blocks.
    int length() const;
    QByteArray value() const;

    // The block's bytes; empty when the value is longer than 65535 bytes and cannot be coded.
    QByteArray toByteArray() const;
    // The blocks found in data from offset on: NDEF message blocks, a NULL block for every
    // other byte, and a terminator, which ends the parse. An NDEF message block whose value
    // does not fit ends the parse too. An offset outside data gives no blocks.
    static QList<CTlv> fromByteArray(const QByteArray &data, int offset);

    bool operator==(const CTlv &other) const;
    bool operator!=(const CTlv &other) const;

private:
    bool hasValue() const;

    unsigned char m_type = NullTlv;
    QByteArray m_value;
};
