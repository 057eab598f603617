#include "cndeftextrecord.h"

#include <QTextCodec>

namespace {

constexpr quint8 StatusUtf16 = 0x80;
constexpr quint8 StatusLocaleLengthMask = 0x3F;
// The IANA number of UTF-8.
constexpr int Utf8Mib = 106;

QByteArray encodeUtf16BigEndian(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

// Code unit by code unit, so neither a byte-order mark nor a zero byte is treated apart; an
// odd last byte is dropped.
QString decodeUtf16BigEndian(const char *data, int size)
{
    QString text(size / 2, Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i) {
        const ushort unit = ushort((quint8(data[2 * i]) << 8) | quint8(data[2 * i + 1]));
        text[i] = QChar(unit);
    }
    return text;
}

// A leading U+FEFF is text like any other here, which QString::fromUtf8 would drop.
QString decodeUtf8(const char *data, int size)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QString text = QTextCodec::codecForMib(Utf8Mib)->toUnicode(data, size, &state);
    // The decoder keeps a sequence cut off at the end for a next chunk; there is none.
    if (state.remainingChars > 0)
        text.append(QChar(QChar::ReplacementCharacter));
    return text;
}

} // namespace

CNdefRecord CNdefTextRecord::create(const QString &text, const QString &locale,
                                    CNdefRecord::NdefRecordTextCodec codec)
{
    const QByteArray language = locale.left(MaxLocaleLength).toLatin1();
    const bool utf16 = codec == CNdefRecord::Utf16;

    QByteArray payload;
    payload.append(char((utf16 ? StatusUtf16 : 0x00) | language.size()));
    payload.append(language);
    payload.append(utf16 ? encodeUtf16BigEndian(text) : text.toUtf8());
    return CNdefRecord(CNdefRecordType::textRecordType(), QByteArray(), payload, false, false);
}

QByteArray CNdefTextRecord::locale(const QByteArray &payload)
{
    if (payload.isEmpty())
        return QByteArray();
    const int length = quint8(payload.at(0)) & StatusLocaleLengthMask;
    return payload.mid(1, length);
}

QString CNdefTextRecord::text(const QByteArray &payload)
{
    if (payload.isEmpty())
        return QString();
    const quint8 status = quint8(payload.at(0));
    const int start = 1 + (status & StatusLocaleLengthMask);
    const int size = payload.size() - start;
    if (size <= 0)
        return QString();
    const char *data = payload.constData() + start;
    // Sized decoders, so that zero bytes are decoded like any other character.
    if (status & StatusUtf16)
        return decodeUtf16BigEndian(data, size);
    return decodeUtf8(data, size);
}
