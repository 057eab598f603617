/*
 * Pairs a TNF with a type name, reads the pair from a coded record and supplies the well-known
 * types used by the record classes. The parser finds the name without decoding the rest of the
 * record, and its result passes through the constructor, which keeps the id within 0 to 7 and the
 * name of an Empty type empty.
 */
#include "cndefrecordtype.h"

#include "cndefrecord.h"

namespace {

// Header, TYPE_LENGTH and a one-byte PAYLOAD_LENGTH.
constexpr int MinimumRecordSize = 3;
constexpr quint8 HeaderTnfMask = 0x07;

CNdefRecordType wellKnown(const char *name)
{
    return CNdefRecordType(CNdefRecordType::WellKnown, QByteArray(name));
}

} // namespace

CNdefRecordType::CNdefRecordType(NdefRecordTypeId id, const QByteArray &name)
    : m_id(id), m_name(name)
{
    // A cast can put any qint32 into the enum, so the range is tested here.
    if (m_id < Empty || m_id > Reserved)
        m_id = Invalid;
    if (m_id == Empty)
        m_name.clear();
}

bool CNdefRecordType::operator==(const CNdefRecordType &other) const
{
    return m_id == other.m_id && m_name == other.m_name;
}

bool CNdefRecordType::operator!=(const CNdefRecordType &other) const
{
    return !(*this == other);
}

CNdefRecordType CNdefRecordType::fromByteArray(const QByteArray &data, int offset)
{
    if (offset < 0 || data.size() - offset < MinimumRecordSize)
        return CNdefRecordType(Invalid, QByteArray());

    const quint8 header = quint8(data.at(offset));
    const int typeLength = quint8(data.at(offset + 1));
    // The name follows the length fields: at offset + 3 for a short record without an id, at
    // offset + 7 with a four-byte payload length and IL.
    const int nameStart = offset + 2 + ((header & CNdefRecord::FlagSr) ? 1 : 4)
                          + ((header & CNdefRecord::FlagIl) ? 1 : 0);

    // A type name cut off by the end of the data is filled up with zero bytes.
    QByteArray name(typeLength, '\0');
    // Negative when the data ends before the name starts; the bound turns that into 0 and the name
    // stays all zeros.
    const int present = qBound(0, data.size() - nameStart, typeLength);
    if (present > 0)
        name.replace(0, present, data.constData() + nameStart, present);

    return CNdefRecordType(NdefRecordTypeId(header & HeaderTnfMask), name);
}

CNdefRecordType CNdefRecordType::textRecordType() { return wellKnown("T"); }
CNdefRecordType CNdefRecordType::uriRecordType() { return wellKnown("U"); }
CNdefRecordType CNdefRecordType::smartPosterRecordType() { return wellKnown("Sp"); }
CNdefRecordType CNdefRecordType::genericControlRecordType() { return wellKnown("Gc"); }
CNdefRecordType CNdefRecordType::spActionRecordType() { return wellKnown("act"); }
CNdefRecordType CNdefRecordType::spSizeRecordType() { return wellKnown("s"); }
CNdefRecordType CNdefRecordType::spTypeRecordType() { return wellKnown("t"); }
// Same name as the smart poster type record, so the two types compare equal; only the enclosing
// record tells them apart.
CNdefRecordType CNdefRecordType::gcTargetRecordType() { return wellKnown("t"); }
CNdefRecordType CNdefRecordType::gcActionRecordType() { return wellKnown("a"); }
CNdefRecordType CNdefRecordType::gcDataRecordType() { return wellKnown("d"); }
