/*
 * Builds smart poster records and the small records that describe their content. The create
 * overloads with a title or with the URI alone reduce to the one taking a list, which codes the
 * list and the URI record as a message and stores those bytes as the poster's payload.
 */
#include "cndefsmartposterrecord.h"

#include "cndefmessage.h"
#include "cndefurirecord.h"
#include "cndeftextrecord.h"

namespace {

CNdefRecord wellKnownRecord(const CNdefRecordType &type, const QByteArray &payload)
{
    return CNdefRecord(type, QByteArray(), payload, false, false);
}

} // namespace

CNdefRecord CNdefSmartPosterRecord::create(const QString &uri)
{
    return create(uri, QList<CNdefRecord>());
}

CNdefRecord CNdefSmartPosterRecord::create(const QString &uri, const QString &title,
                                           const QString &locale,
                                           CNdefRecord::NdefRecordTextCodec codec)
{
    return create(uri, QList<CNdefRecord>{CNdefTextRecord::create(title, locale, codec)});
}

CNdefRecord CNdefSmartPosterRecord::create(const QString &uri, const QList<CNdefRecord> &records)
{
    // The message coding gives the first record MB and the URI record, last, ME.
    CNdefMessage message(records);
    // Appended after the caller's records, so a URI record already in the list stays and this one
    // is added to it.
    message.appendRecord(CNdefUriRecord::create(uri));
    return wellKnownRecord(CNdefRecordType::smartPosterRecordType(), message.toByteArray());
}

CNdefRecord CNdefSmartPosterRecord::createAction(CNdefRecord::NdefRecordAction action)
{
    // Count and fill value: one byte even for ActionDo, whose code is 0.
    return wellKnownRecord(CNdefRecordType::spActionRecordType(), QByteArray(1, char(action)));
}

CNdefRecord CNdefSmartPosterRecord::createSize(unsigned int size)
{
    QByteArray payload;
    // Always four bytes, leading zeros included: 1024 becomes 00 00 04 00.
    payload.append(char((size >> 24) & 0xFF));
    payload.append(char((size >> 16) & 0xFF));
    payload.append(char((size >> 8) & 0xFF));
    payload.append(char(size & 0xFF));
    return wellKnownRecord(CNdefRecordType::spSizeRecordType(), payload);
}

CNdefRecord CNdefSmartPosterRecord::createType(const QString &type)
{
    return wellKnownRecord(CNdefRecordType::spTypeRecordType(), type.toUtf8());
}
