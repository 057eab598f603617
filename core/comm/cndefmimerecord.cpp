/*
 * Wraps data of a media type in a single unchunked record without an id.
 */
#include "cndefmimerecord.h"

CNdefRecord CNdefMimeRecord::create(const QString &type, const QByteArray &data)
{
    return CNdefRecord(CNdefRecordType(CNdefRecordType::MediaType, type.toLatin1()), QByteArray(),
                       data, false, false);
}
