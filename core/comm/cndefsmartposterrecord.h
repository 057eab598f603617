#pragma once

#include "cndefrecord.h"
#include "kelvara_global.h"

#include <QList>
#include <QString>

// Smart posters ("Sp"): an NDEF message as payload, the URI record last. Their action
// ("act"), size ("s") and type ("t") records.
class KELVARA_EXPORT CNdefSmartPosterRecord
{
public:
    static CNdefRecord create(const QString &uri);
    // A title text record, then the URI record.
    static CNdefRecord create(const QString &uri, const QString &title, const QString &locale,
                              CNdefRecord::NdefRecordTextCodec codec);
    // The listed records in order, then the URI record.
    static CNdefRecord create(const QString &uri, const QList<CNdefRecord> &records);
    // One byte, the action.
    static CNdefRecord createAction(CNdefRecord::NdefRecordAction action);
    // The size as four bytes, most significant first.
    static CNdefRecord createSize(unsigned int size);
    // The media type in UTF-8.
    static CNdefRecord createType(const QString &type);
};
