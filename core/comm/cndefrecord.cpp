/*
 * Holds one NDEF record and converts it to and from its byte coding. The constructors defined here
 * and the setters for type, id and payload end in checkConsistency, so a stored name or id fits
 * its one-byte length field and a TNF 0 record has no payload; toByteArray relies on both.
 * Decoding lets the type parser check and read the start, then reads the lengths, id and payload
 * itself and builds the record through the same constructor. The static functions at the end pass
 * their arguments on to the class for each record kind.
 */
#include "cndefrecord.h"

#include "cndefgenericcontrolrecord.h"
#include "cndefmimerecord.h"
#include "cndefsmartposterrecord.h"
#include "cndeftextrecord.h"
#include "cndefurirecord.h"

namespace {

// The header bits taken from the caller of toByteArray. SR and IL decide which length fields
// follow, so they have to come from the record itself.
constexpr int PlacementFlags = CNdefRecord::FlagMb | CNdefRecord::FlagMe;
// Exclusive: 255 is the largest payload size that fits the single length byte of a short record;
// 256 is coded in four bytes, 00 00 01 00.
constexpr int ShortPayloadLimit = 256;

// The byte at index, 0 beyond the end: a record cut short reads as if padded with zeros.
quint8 byteAt(const QByteArray &data, qint64 index)
{
    // Tests the upper end only, so index must not be negative.
    return index < data.size() ? quint8(data.at(int(index))) : 0;
}

// Up to length bytes from start, fewer when data ends earlier.
QByteArray takeBytes(const QByteArray &data, qint64 start, qint64 length)
{
    if (start >= data.size() || length <= 0)
        return QByteArray();
    // The minimum never exceeds data.size(), so the casts to int lose nothing, even when a record
    // claims 4294967295 payload bytes.
    const qint64 available = qMin<qint64>(length, data.size() - start);
    return data.mid(int(start), int(available));
}

// Most significant byte first, the order in which fromByteArray shifts the bytes back in: 300
// becomes 00 00 01 2C.
void appendLength32(QByteArray &out, quint32 length)
{
    out.append(char((length >> 24) & 0xFF));
    out.append(char((length >> 16) & 0xFF));
    out.append(char((length >> 8) & 0xFF));
    out.append(char(length & 0xFF));
}

// Only the types 1 to 4 carry their name on the tag.
bool writesTypeName(CNdefRecordType::NdefRecordTypeId tnf)
{
    return tnf >= CNdefRecordType::WellKnown && tnf <= CNdefRecordType::ExternalType;
}

} // namespace

CNdefRecord::CNdefRecord(const QByteArray &bytes, const CNdefRecordType &type, int offset,
                         bool chunked, bool idFlag)
    : m_type(type), m_chunked(chunked), m_idFlag(idFlag)
{
    // The id stays empty in this constructor, so a true idFlag gives a record coded with an
    // ID_LENGTH of 0.
    if (offset >= 0 && offset < bytes.size())
        m_payload = bytes.mid(offset);
    checkConsistency();
}

CNdefRecord::CNdefRecord(const CNdefRecordType &type, const QByteArray &id,
                         const QByteArray &payload, bool chunked, bool idFlag)
    : m_type(type), m_id(id), m_payload(payload), m_chunked(chunked), m_idFlag(idFlag)
{
    checkConsistency();
}

void CNdefRecord::setType(const CNdefRecordType &type)
{
    m_type = type;
    checkConsistency();
}

void CNdefRecord::setId(const QByteArray &id)
{
    m_id = id;
    checkConsistency();
}

void CNdefRecord::setPayload(const QByteArray &payload)
{
    // On a default record, which is Empty, a first payload turns the type into Unknown; a setType
    // before or after this call gives it its real type.
    m_payload = payload;
    checkConsistency();
}

void CNdefRecord::appendPayload(const QByteArray &payload)
{
    m_payload.append(payload);
    checkConsistency();
}

void CNdefRecord::setChuncked(bool chunked)
{
    // No check is needed here or in setIdFlag, as checkConsistency looks at neither flag.
    m_chunked = chunked;
}

void CNdefRecord::setIdFlag(bool idFlag)
{
    m_idFlag = idFlag;
}

bool CNdefRecord::hasIdField() const
{
    // Clearing the flag cannot hide an id: after setIdFlag(false) a 3-byte id is still coded with
    // IL and ID_LENGTH 3. The flag matters for an empty id, where it adds an ID_LENGTH of 0.
    return m_idFlag || !m_id.isEmpty();
}

void CNdefRecord::makeInvalid()
{
    // One overlong field discards the whole record. A later setType can make it codable again but
    // does not bring the id and payload back.
    m_type = CNdefRecordType(CNdefRecordType::Invalid, QByteArray());
    m_id.clear();
    m_payload.clear();
    m_chunked = false;
    m_idFlag = false;
}

void CNdefRecord::checkConsistency()
{
    // TYPE_LENGTH and ID_LENGTH are single bytes: a longer name or id is refused, not cut.
    if (m_type.name().size() > MaxFieldLength || m_id.size() > MaxFieldLength) {
        makeInvalid();
        return;
    }
    // This works one way: emptying the payload later leaves the type Unknown.
    if (m_type.id() == CNdefRecordType::Empty && !m_payload.isEmpty())
        m_type = CNdefRecordType(CNdefRecordType::Unknown, QByteArray());
}

int CNdefRecord::flags() const
{
    int result = 0;
    if (m_chunked)
        result |= FlagCf;
    if (m_payload.size() < ShortPayloadLimit)
        result |= FlagSr;
    if (hasIdField())
        result |= FlagIl;
    return result;
}

QByteArray CNdefRecord::toByteArray(int flags) const
{
    const CNdefRecordType::NdefRecordTypeId tnf = m_type.id();
    if (tnf == CNdefRecordType::Invalid)
        return QByteArray();

    // An Empty record has no payload (checkConsistency), so it codes like 5 and 6.
    const QByteArray name = writesTypeName(tnf) ? m_type.name() : QByteArray();
    // The bare name is the parameter, this->flags() the method. MB and ME (0xC0) with SR (0x10)
    // and TNF 1 give 0xD1.
    const int header = (flags & PlacementFlags) | this->flags() | int(tnf);

    QByteArray out;
    // Seven is the largest fixed part: header, TYPE_LENGTH, four bytes of PAYLOAD_LENGTH and
    // ID_LENGTH.
    out.reserve(7 + name.size() + m_id.size() + m_payload.size());
    out.append(char(header));
    // One byte is enough here and for ID_LENGTH because checkConsistency limits both fields to 255
    // bytes.
    out.append(char(name.size()));
    if (header & FlagSr)
        out.append(char(m_payload.size()));
    else
        appendLength32(out, quint32(m_payload.size()));
    if (header & FlagIl)
        out.append(char(m_id.size()));
    out.append(name);
    out.append(m_id);
    out.append(m_payload);
    return out;
}

CNdefRecord CNdefRecord::fromByteArray(const QByteArray &data, int offset)
{
    return fromByteArray(data, offset, nullptr);
}

CNdefRecord CNdefRecord::fromByteArray(const QByteArray &data, int offset, int *consumed)
{
    if (consumed)
        *consumed = 0;
    // Any result other than Invalid also proves that offset is not negative and that at least 3
    // bytes start there, which data.at(offset) below needs. A TNF 7 header ends here too with
    // consumed at 0, so a loop over records has to stop on 0 or it would not advance.
    const CNdefRecordType type = CNdefRecordType::fromByteArray(data, offset);
    if (type.id() == CNdefRecordType::Invalid)
        return CNdefRecord(type, QByteArray(), QByteArray(), false, false);

    const quint8 header = quint8(data.at(offset));
    // Kept in 64 bits, since adding a claimed payload length of up to 4294967295 would overflow an
    // int.
    qint64 pos = offset + 1;
    const int typeLength = byteAt(data, pos++);
    quint32 payloadLength = 0;
    if (header & FlagSr) {
        payloadLength = byteAt(data, pos++);
    } else {
        for (int i = 0; i < 4; ++i)
            payloadLength = (payloadLength << 8) | byteAt(data, pos++);
    }
    const bool il = header & FlagIl;
    const int idLength = il ? byteAt(data, pos++) : 0;
    // Skips by the coded length, not by type.name().size(): a TNF 0 type drops its name, yet the
    // name's bytes still stand in data before the id.
    pos += typeLength;

    const QByteArray id = takeBytes(data, pos, idLength);
    pos += idLength;
    const QByteArray payload = takeBytes(data, pos, payloadLength);
    pos += payloadLength;

    // A record cut short counts only up to the end of data. D1 01 01 54 41 has name 54, payload 41
    // and consumed 5; without its last byte the payload is empty and consumed is 4.
    if (consumed)
        *consumed = int(qMin<qint64>(pos, data.size()) - offset);
    // Passing il on preserves an IL bit that came with ID_LENGTH 0, so the record codes back with
    // that field.
    return CNdefRecord(type, id, payload, header & FlagCf, il);
}

bool CNdefRecord::operator==(const CNdefRecord &other) const
{
    // The id flag is compared as stored, not as coded: a record with an id but a false flag
    // differs from the one read back from its bytes, where IL sets the flag.
    return m_type == other.m_type && m_id == other.m_id && m_payload == other.m_payload
           && m_chunked == other.m_chunked && m_idFlag == other.m_idFlag;
}

bool CNdefRecord::operator!=(const CNdefRecord &other) const
{
    return !(*this == other);
}

CNdefRecord CNdefRecord::createTextRecord(const QString &text, const QString &locale,
                                          NdefRecordTextCodec codec)
{
    return CNdefTextRecord::create(text, locale, codec);
}

// Sees only the payload, as textText and uriProtocol do, so the caller has to check the record's
// type first; another kind's first byte would be taken for the status byte.
QByteArray CNdefRecord::textLocale(const QByteArray &payload)
{
    return CNdefTextRecord::locale(payload);
}

QString CNdefRecord::textText(const QByteArray &payload)
{
    return CNdefTextRecord::text(payload);
}

CNdefRecord CNdefRecord::createUriRecord(const QString &uri)
{
    return CNdefUriRecord::create(uri);
}

// Gives only the abbreviated beginning, for instance "tel:" for code 5. It is empty for code 0,
// where the payload holds the whole URI after the first byte.
QByteArray CNdefRecord::uriProtocol(const QByteArray &payload)
{
    return CNdefUriRecord::protocol(payload);
}

CNdefRecord CNdefRecord::createMimeRecord(const QString &type, const QByteArray &data)
{
    return CNdefMimeRecord::create(type, data);
}

CNdefRecord CNdefRecord::createSmartPosterRecord(const QString &uri)
{
    return CNdefSmartPosterRecord::create(uri);
}

CNdefRecord CNdefRecord::createSmartPosterRecord(const QString &uri, const QString &title,
                                                 const QString &locale, NdefRecordTextCodec codec)
{
    return CNdefSmartPosterRecord::create(uri, title, locale, codec);
}

CNdefRecord CNdefRecord::createSmartPosterRecord(const QString &uri,
                                                 const QList<CNdefRecord> &records)
{
    return CNdefSmartPosterRecord::create(uri, records);
}

CNdefRecord CNdefRecord::createSpActionRecord(NdefRecordAction action)
{
    return CNdefSmartPosterRecord::createAction(action);
}

CNdefRecord CNdefRecord::createSpSizeRecord(unsigned int size)
{
    return CNdefSmartPosterRecord::createSize(size);
}

CNdefRecord CNdefRecord::createSpTypeRecord(const QString &type)
{
    return CNdefSmartPosterRecord::createType(type);
}

CNdefRecord CNdefRecord::createGenericControlRecord(unsigned char configuration,
                                                    const CNdefRecord &target,
                                                    const CNdefRecord &action,
                                                    const CNdefRecord &data)
{
    return CNdefGenericControlRecord::create(configuration, target, action, data);
}

CNdefRecord CNdefRecord::createGenericControlRecord(unsigned char configuration,
                                                    const CNdefRecord &target,
                                                    NdefRecordAction action,
                                                    const CNdefRecord &data)
{
    return CNdefGenericControlRecord::create(configuration, target, action, data);
}

CNdefRecord CNdefRecord::createGcTargetRecord(const CNdefRecord &target)
{
    return CNdefGenericControlRecord::createTarget(target);
}

CNdefRecord CNdefRecord::createGcActionRecord(NdefRecordAction action)
{
    return CNdefGenericControlRecord::createAction(action);
}

CNdefRecord CNdefRecord::createGcActionRecord(const CNdefRecord &action)
{
    return CNdefGenericControlRecord::createAction(action);
}

CNdefRecord CNdefRecord::createGcDataRecord(const CNdefRecord &data)
{
    return CNdefGenericControlRecord::createData(data);
}

// Takes the whole record, unlike the text and URI readers, which take a payload.
CNdefRecord CNdefRecord::getGcTargetRecord(const CNdefRecord &gc)
{
    return CNdefGenericControlRecord::target(gc);
}

CNdefRecord CNdefRecord::getGcActionRecord(const CNdefRecord &gc)
{
    return CNdefGenericControlRecord::action(gc);
}

CNdefRecord CNdefRecord::getGcDataRecord(const CNdefRecord &gc)
{
    return CNdefGenericControlRecord::data(gc);
}
