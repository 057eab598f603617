#pragma once

#include "kelvara_global.h"

#include <QByteArray>

// The type of an NDEF record: its type name format (TNF) and its type name. TNF 7 marks a
// type that could not be read, or a record that could not be built.
class KELVARA_EXPORT CNdefRecordType
{
public:
    enum NdefRecordTypeId : qint32 {
        Empty = 0,
        WellKnown = 1,
        MediaType = 2,
        AbsoluteUri = 3,
        ExternalType = 4,
        Unknown = 5,
        Unchanged = 6,
        Reserved = 7,
        Invalid = Reserved
    };

    CNdefRecordType() = default;
    // An id outside 0 to 7 gives the invalid type; id 0 (Empty) always has an empty name.
    CNdefRecordType(NdefRecordTypeId id, const QByteArray &name);

    NdefRecordTypeId id() const { return m_id; }
    QByteArray name() const { return m_name; }

    bool operator==(const CNdefRecordType &other) const;
    bool operator!=(const CNdefRecordType &other) const;

    // The type of the record whose coding starts at data[offset]; the invalid type {7, ""}
    // when fewer than 3 bytes are there or the offset lies outside data. Type-name bytes
    // beyond the end of data read as 0x00.
    static CNdefRecordType fromByteArray(const QByteArray &data, int offset);

    static CNdefRecordType textRecordType();
    static CNdefRecordType uriRecordType();
    static CNdefRecordType smartPosterRecordType();
    static CNdefRecordType genericControlRecordType();
    static CNdefRecordType spActionRecordType();
    static CNdefRecordType spSizeRecordType();
    static CNdefRecordType spTypeRecordType();
    static CNdefRecordType gcTargetRecordType();
    static CNdefRecordType gcActionRecordType();
    static CNdefRecordType gcDataRecordType();

private:
    NdefRecordTypeId m_id = Empty;
    QByteArray m_name;
};
