/*
 * Nests NDEF records inside the payload of a generic control record and takes them out again.
 * create() wraps target, action and data in records of their own, codes them one after the other
 * behind the configuration byte and refuses a target of the wrong type. The getters do not decode
 * the whole payload: they look for the header bytes of the wanted record and read what it embeds
 * at fixed distances from there. Those distances must therefore stay in step with what the create
 * functions write.
 */
#include "cndefgenericcontrolrecord.h"

namespace {

// Nested records are coded as first and last at once, even where several follow one another;
// findSingle() looks for a header byte with both flags set.
constexpr int SinglePlacement = CNdefRecord::FlagMb | CNdefRecord::FlagMe;
constexpr char ActionNumeric = 0x01;
constexpr char ActionRecord = 0x00;

// An embedded record is looked for by its first bytes: a short, single well-known record
// (header 0xD1) with a one-character type.
constexpr quint8 EmbeddedHeader = 0xD1;
constexpr int TypeLengthOffset = 1;
constexpr int TypeOffset = 3;
// From a "t" or "d" record: the embedded record's payload length, type and payload.
constexpr int InnerLengthOffset = 6;
// From an "a" record: the action flag, the action code, the embedded record's payload length.
constexpr int ActionFlagOffset = 4;
constexpr int ActionCodeOffset = 5;
constexpr int ActionInnerLengthOffset = 7;

CNdefRecord wellKnownRecord(const CNdefRecordType &type, const QByteArray &payload)
{
    // Both flags stay false here; the placement is given when the record is coded.
    return CNdefRecord(type, QByteArray(), payload, false, false);
}

CNdefRecord invalidRecord()
{
    // Its TNF is what create() tests to notice a refused target; the getters return a default
    // record instead.
    return CNdefRecord(CNdefRecordType(CNdefRecordType::Invalid, QByteArray()), QByteArray(),
                       QByteArray(), false, false);
}

quint8 byteAt(const QByteArray &bytes, int index)
{
    // Where char is signed, 0xD1 would otherwise read as -47 and a length above 127 as negative.
    return quint8(bytes.at(index));
}

// The position of the only embedded record of this type character, -1 when there is none or
// more than one.
int findSingle(const QByteArray &payload, char typeChar)
{
    int found = -1;
    // Stops where the type character would lie beyond the payload. Offsets inside other records
    // are tested as well, so a matching byte sequence there counts as a find.
    for (int p = 0; p + TypeOffset < payload.size(); ++p) {
        if (byteAt(payload, p) == EmbeddedHeader && byteAt(payload, p + TypeLengthOffset) == 1
            && payload.at(p + TypeOffset) == typeChar) {
            if (found >= 0)
                return -1;
            found = p;
        }
    }
    return found;
}

// The text or URI record whose payload length lies at lengthAt, followed by its type
// character and its payload; the payload bytes are taken unchanged, no more than remain.
CNdefRecord embeddedRecord(const QByteArray &payload, int lengthAt)
{
    // The type character must exist; an embedded payload of zero bytes is still accepted.
    if (lengthAt + 1 >= payload.size())
        return CNdefRecord();
    const int length = byteAt(payload, lengthAt);
    const char typeChar = payload.at(lengthAt + 1);
    const QByteArray bytes = payload.mid(lengthAt + 2, length);
    if (typeChar == 'U')
        return wellKnownRecord(CNdefRecordType::uriRecordType(), bytes);
    if (typeChar == 'T')
        return wellKnownRecord(CNdefRecordType::textRecordType(), bytes);
    return CNdefRecord();
}

bool isGenericControl(const CNdefRecord &gc)
{
    return gc.typeName() == CNdefRecordType::genericControlRecordType().name();
}

CNdefRecord embeddedOf(const CNdefRecord &gc, char typeChar)
{
    if (!isGenericControl(gc))
        return CNdefRecord();
    const QByteArray payload = gc.payload();
    const int p = findSingle(payload, typeChar);
    if (p < 0)
        return CNdefRecord();
    // With the target record at p = 1 its type character is at 4 and the embedded header at 5; the
    // embedded length is read at 7, the type at 8 and the payload from 9.
    return embeddedRecord(payload, p + InnerLengthOffset);
}

} // namespace

CNdefRecord CNdefGenericControlRecord::create(unsigned char configuration,
                                              const CNdefRecord &target, const CNdefRecord &action,
                                              const CNdefRecord &data)
{
    const CNdefRecord targetRecord = createTarget(target);
    if (targetRecord.tnf() == CNdefRecordType::Invalid)
        return invalidRecord();
    QByteArray payload(1, char(configuration));
    payload.append(targetRecord.toByteArray(SinglePlacement));
    if (action.tnf() != CNdefRecordType::Empty)
        payload.append(createAction(action).toByteArray(SinglePlacement));
    if (data.tnf() != CNdefRecordType::Empty)
        payload.append(createData(data).toByteArray(SinglePlacement));
    return wellKnownRecord(CNdefRecordType::genericControlRecordType(), payload);
}

CNdefRecord CNdefGenericControlRecord::create(unsigned char configuration,
                                              const CNdefRecord &target,
                                              CNdefRecord::NdefRecordAction action,
                                              const CNdefRecord &data)
{
    const CNdefRecord targetRecord = createTarget(target);
    if (targetRecord.tnf() == CNdefRecordType::Invalid)
        return invalidRecord();
    QByteArray payload(1, char(configuration));
    payload.append(targetRecord.toByteArray(SinglePlacement));
    payload.append(createAction(action).toByteArray(SinglePlacement));
    if (data.tnf() != CNdefRecordType::Empty)
        payload.append(createData(data).toByteArray(SinglePlacement));
    return wellKnownRecord(CNdefRecordType::genericControlRecordType(), payload);
}

CNdefRecord CNdefGenericControlRecord::createTarget(const CNdefRecord &target)
{
    if (target.type() != CNdefRecordType::textRecordType()
        && target.type() != CNdefRecordType::uriRecordType())
        return invalidRecord();
    return wellKnownRecord(CNdefRecordType::gcTargetRecordType(),
                           target.toByteArray(SinglePlacement));
}

CNdefRecord CNdefGenericControlRecord::createAction(CNdefRecord::NdefRecordAction action)
{
    QByteArray payload(1, ActionNumeric);
    payload.append(char(action));
    return wellKnownRecord(CNdefRecordType::gcActionRecordType(), payload);
}

CNdefRecord CNdefGenericControlRecord::createAction(const CNdefRecord &action)
{
    QByteArray payload(1, ActionRecord);
    payload.append(action.toByteArray(SinglePlacement));
    return wellKnownRecord(CNdefRecordType::gcActionRecordType(), payload);
}

CNdefRecord CNdefGenericControlRecord::createData(const CNdefRecord &data)
{
    return wellKnownRecord(CNdefRecordType::gcDataRecordType(),
                           data.toByteArray(SinglePlacement));
}

CNdefRecord CNdefGenericControlRecord::target(const CNdefRecord &gc)
{
    return embeddedOf(gc, 't');
}

CNdefRecord CNdefGenericControlRecord::data(const CNdefRecord &gc)
{
    return embeddedOf(gc, 'd');
}

CNdefRecord CNdefGenericControlRecord::action(const CNdefRecord &gc)
{
    if (!isGenericControl(gc))
        return CNdefRecord();
    const QByteArray payload = gc.payload();
    const int p = findSingle(payload, 'a');
    if (p < 0 || p + ActionFlagOffset >= payload.size())
        return CNdefRecord();
    // Any value but 0 counts as numeric. With the action record at p = 13 the flag is at 17 and
    // the code at 18.
    if (payload.at(p + ActionFlagOffset) != 0) {
        if (p + ActionCodeOffset >= payload.size())
            return CNdefRecord();
        // Gives the action record rebuilt from its code, whereas the path below gives the embedded
        // text or URI record itself.
        return createAction(CNdefRecord::NdefRecordAction(byteAt(payload, p + ActionCodeOffset)));
    }
    // The flag byte moves the embedded record one further than in a target or data record, so its
    // length is at p + 7 instead of p + 6.
    return embeddedRecord(payload, p + ActionInnerLengthOffset);
}
