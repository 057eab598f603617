#pragma once

#include "cndefrecord.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QString>

// URI records ("U"): an identifier code that stands for a common beginning of the URI,
// followed by the rest of the URI in UTF-8.
class KELVARA_EXPORT CNdefUriRecord
{
public:
    static constexpr int AbbreviationCount = 35;

    // Code of the longest abbreviation the URI begins with (case-sensitive, the lower code
    // among equally long ones), 0 when none.
    static CNdefRecord create(const QString &uri);
    // The abbreviation of the payload's identifier code; empty for codes outside 1 to 35 and
    // for an empty payload.
    static QByteArray protocol(const QByteArray &payload);
    // The abbreviation of a code, empty outside 1 to 35.
    static QByteArray abbreviation(int code);
    static int abbreviationCode(const QString &uri);
};
