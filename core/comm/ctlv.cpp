/*
 * Converts single TLV blocks to bytes and splits a byte sequence back into blocks. Null and
 * terminator blocks consist of the type byte alone; others carry a length and a value. Both
 * directions share the rule that lengths up to 254 take one byte and longer ones three.
 */
#include "ctlv.h"

#include "cndefmessage.h"

namespace {

constexpr quint8 LongLengthMark = 0xFF;
constexpr int MaxShortLength = 254;

} // namespace

CTlv::CTlv(unsigned char type, const QByteArray &value)
    : m_type(type), m_value(value)
{
}

CTlv CTlv::createNullTlv()
{
    return CTlv(NullTlv, QByteArray());
}

CTlv CTlv::createTerminatorTlv()
{
    return CTlv(TerminatorTlv, QByteArray());
}

CTlv CTlv::createNdefMessageTlv(const CNdefMessage &message)
{
    return CTlv(NdefMessageTlv, message.toByteArray());
}

// Decided by type, not content: an NDEF block with an empty value still writes a length byte of 0.
bool CTlv::hasValue() const
{
    return m_type != NullTlv && m_type != TerminatorTlv;
}

int CTlv::length() const
{
    return hasValue() ? m_value.size() : 0;
}

QByteArray CTlv::value() const
{
    return hasValue() ? m_value : QByteArray();
}

QByteArray CTlv::toByteArray() const
{
    QByteArray out(1, char(m_type));
    if (!hasValue())
        return out;

    const int length = m_value.size();
    // Too long a value gives an empty array, never a shortened block, so callers can tell by the
    // empty result.
    if (length > MaxValueLength)
        return QByteArray();
    // 255 itself marks the long form. A length of 300 is written as FF 01 2C, one of 254 as FE.
    if (length > MaxShortLength) {
        out.append(char(LongLengthMark));
        out.append(char(length >> 8));
    }
    out.append(char(length & 0xFF));
    out.append(m_value);
    return out;
}

QList<CTlv> CTlv::fromByteArray(const QByteArray &data, int offset)
{
    QList<CTlv> blocks;
    // An offset at or past the end also gives an empty list, as the loop never starts.
    if (offset < 0)
        return blocks;

    const int size = data.size();
    int p = offset;
    while (p < size) {
        const quint8 t = quint8(data.at(p));
        if (t == TerminatorTlv) {
            // The terminator is part of the result; bytes after it are not read.
            blocks.append(createTerminatorTlv());
            break;
        }
        if (t != NdefMessageTlv) {
            // Lock and memory control blocks are not known: each of their bytes is taken as
            // a block of its own.
            blocks.append(createNullTlv());
            ++p;
            continue;
        }
        if (p + 1 >= size)
            break;

        const quint8 f = quint8(data.at(p + 1));
        int length = f;
        int start = p + 2;
        if (f == LongLengthMark) {
            // The 3-byte form is taken only when more than its two length bytes follow.
            if (size - (p + 2) > 2) {
                length = (quint8(data.at(p + 2)) << 8) | quint8(data.at(p + 3));
                start = p + 4;
            } else {
                length = 0;
            }
        }
        // A value cut off by the end of the data is dropped, and the blocks found before it are
        // still returned.
        if (size - start < length)
            break;
        blocks.append(CTlv(NdefMessageTlv, data.mid(start, length)));
        p = start + length;
    }
    return blocks;
}

bool CTlv::operator==(const CTlv &other) const
{
    // Compares through value(), so bytes stored in a null or terminator block make no difference.
    return m_type == other.m_type && value() == other.value();
}

bool CTlv::operator!=(const CTlv &other) const
{
    return !(*this == other);
}
