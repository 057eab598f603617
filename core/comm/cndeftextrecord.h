#pragma once

#include "cndefrecord.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QString>

// Text records ("T"): a status byte (codec in bit 7, language-code length in bits 5 to 0),
// the language code in Latin-1 and the text in UTF-8 or UTF-16BE without byte-order mark.
class KELVARA_EXPORT CNdefTextRecord
{
public:
    static constexpr int MaxLocaleLength = 5;

    // The locale is cut to its first five characters.
    static CNdefRecord create(const QString &text, const QString &locale,
                              CNdefRecord::NdefRecordTextCodec codec);
    // The language code; no more bytes than the payload holds.
    static QByteArray locale(const QByteArray &payload);
    // The text after the language code; empty when the payload ends before it.
    static QString text(const QByteArray &payload);
};
