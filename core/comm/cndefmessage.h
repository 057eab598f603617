#pragma once

#include "cndefrecord.h"
#include "cndefrecordtype.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QList>

// An NDEF message: records in message order. Users iterate it directly
// (for (const CNdefRecord &record : message)) or take records().
class KELVARA_EXPORT CNdefMessage
{
public:
    CNdefMessage() = default;
    explicit CNdefMessage(const QList<CNdefRecord> &records);
    explicit CNdefMessage(const CNdefRecord &record);
    // One record with the payload bytes[offset..], no id, both flags false.
    CNdefMessage(const QByteArray &bytes, const CNdefRecordType &type, int offset);

    const QList<CNdefRecord> &records() const { return m_records; }
    int count() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    QList<CNdefRecord>::const_iterator begin() const { return m_records.cbegin(); }
    QList<CNdefRecord>::const_iterator end() const { return m_records.cend(); }

    // The first record with MB, the last with ME; no records code to an empty array.
    QByteArray toByteArray() const;
    // The records coded from data[offset] on, each read by the bytes it occupies. Reading
    // stops at the end, at a record with TNF 7 and when fewer than 3 bytes remain.
    static CNdefMessage fromByteArray(const QByteArray &data, int offset);

    // A copy of the record at index, or a default record.
    CNdefRecord record(int index) const;
    // A copy of the first record with this id, or a default record.
    CNdefRecord record(const QByteArray &id) const;
    // All records of this type, in message order.
    QList<CNdefRecord> record(const CNdefRecordType &type) const;

    void appendRecord(const CNdefRecord &record);
    // Before the record at index when 0 <= index < count, else at the end.
    void insertRecord(const CNdefRecord &record, int index);
    // Both act only when 0 <= index < count.
    void removeRecord(int index);
    void setRecord(const CNdefRecord &record, int index);

    // False without records or when any record has TNF 7.
    bool isValid() const;

    bool operator==(const CNdefMessage &other) const { return m_records == other.m_records; }
    bool operator!=(const CNdefMessage &other) const { return m_records != other.m_records; }

private:
    QList<CNdefRecord> m_records;
};
