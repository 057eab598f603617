#pragma once

#include "cndefrecord.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QString>

// Media-type records: TNF 2, the media type as type name, the data as payload.
class KELVARA_EXPORT CNdefMimeRecord
{
public:
    // A media type longer than 255 Latin-1 characters gives the invalid record.
    static CNdefRecord create(const QString &type, const QByteArray &data);
};
