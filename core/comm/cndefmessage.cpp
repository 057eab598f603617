/*
 * Keeps a list of records and converts it to and from its coded bytes. The first and last flags
 * are worked out from the list positions at coding time, so inserting or removing records needs no
 * correction of flags. Reading adds records one behind the other until the data ends or no further
 * record can be read. An index outside the list is tolerated: reading gives a default record,
 * inserting turns into appending, and removal and replacement do nothing.
 */
#include "cndefmessage.h"

CNdefMessage::CNdefMessage(const QList<CNdefRecord> &records)
    : m_records(records)
{
}

CNdefMessage::CNdefMessage(const CNdefRecord &record)
{
    m_records.append(record);
}

CNdefMessage::CNdefMessage(const QByteArray &bytes, const CNdefRecordType &type, int offset)
{
    m_records.append(CNdefRecord(bytes, type, offset, false, false));
}

QByteArray CNdefMessage::toByteArray() const
{
    QByteArray out;
    // This is -1 for an empty list, which skips the loop; a single record is both first and last
    // and gets both flags.
    const int last = m_records.size() - 1;
    for (int i = 0; i <= last; ++i) {
        int flags = 0;
        if (i == 0)
            flags |= CNdefRecord::FlagMb;
        if (i == last)
            flags |= CNdefRecord::FlagMe;
        out.append(m_records.at(i).toByteArray(flags));
    }
    return out;
}

CNdefMessage CNdefMessage::fromByteArray(const QByteArray &data, int offset)
{
    CNdefMessage message;
    if (offset < 0)
        return message;
    // MB, ME and CF do not steer the loop: every record found is kept, chunks separately.
    int pos = offset;
    while (pos < data.size()) {
        int consumed = 0;
        const CNdefRecord record = CNdefRecord::fromByteArray(data, pos, &consumed);
        // Without progress the loop would read the same position endlessly. The records read
        // before the stop are kept.
        if (record.tnf() == CNdefRecordType::Invalid || consumed <= 0)
            break;
        message.m_records.append(record);
        pos += consumed;
    }
    return message;
}

CNdefRecord CNdefMessage::record(int index) const
{
    if (index < 0 || index >= m_records.size())
        return CNdefRecord();
    return m_records.at(index);
}

CNdefRecord CNdefMessage::record(const QByteArray &id) const
{
    for (const CNdefRecord &candidate : m_records) {
        // An empty id finds the first record whose own id is empty.
        if (candidate.id() == id)
            return candidate;
    }
    return CNdefRecord();
}

QList<CNdefRecord> CNdefMessage::record(const CNdefRecordType &type) const
{
    QList<CNdefRecord> result;
    for (const CNdefRecord &candidate : m_records) {
        if (candidate.type() == type)
            result.append(candidate);
    }
    return result;
}

void CNdefMessage::appendRecord(const CNdefRecord &record)
{
    m_records.append(record);
}

void CNdefMessage::insertRecord(const CNdefRecord &record, int index)
{
    if (index >= 0 && index < m_records.size())
        m_records.insert(index, record);
    else
        m_records.append(record);
}

void CNdefMessage::removeRecord(int index)
{
    if (index >= 0 && index < m_records.size())
        m_records.removeAt(index);
}

void CNdefMessage::setRecord(const CNdefRecord &record, int index)
{
    // Writing through the index detaches a shared list, so copies of this message keep their old
    // record.
    if (index >= 0 && index < m_records.size())
        m_records[index] = record;
}

bool CNdefMessage::isValid() const
{
    if (m_records.isEmpty())
        return false;
    for (const CNdefRecord &record : m_records) {
        if (record.tnf() == CNdefRecordType::Invalid)
            return false;
    }
    return true;
}
