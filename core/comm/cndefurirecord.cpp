/*
 * Shortens URIs by replacing a common beginning with a one-byte code, and maps codes back to text.
 * Creating a record looks up the code and cuts the matching text off; reading turns the first
 * payload byte back into that text.
 */
#include "cndefurirecord.h"

namespace {

// Identifier codes 0x01 to 0x23 of the NFC Forum URI record type.
const char *const Abbreviations[CNdefUriRecord::AbbreviationCount] = {
    "http://www.",
    "https://www.",
    "http://",
    "https://",
    "tel:",
    "mailto:",
    "ftp://anonymous:anonymous@",
    "ftp://ftp.",
    "ftps://",
    "sftp://",
    "smb://",
    "nfs://",
    "ftp://",
    "dav://",
    "news:",
    "telnet://",
    "imap:",
    "rtsp://",
    "urn:",
    "pop:",
    "sip:",
    "sips:",
    "tftp:",
    "btspp://",
    "btl2cap://",
    "btgoep://",
    "tcpobex://",
    "irdaobex://",
    "file://",
    "urn:epc:id:",
    "urn:epc:tag:",
    "urn:epc:pat:",
    "urn:epc:raw:",
    "urn:epc:",
    "urn:nfc:",
};

} // namespace

QByteArray CNdefUriRecord::abbreviation(int code)
{
    if (code < 1 || code > AbbreviationCount)
        return QByteArray();
    // Codes start at 1, the array at 0; code 0 is left for "no abbreviation".
    return QByteArray(Abbreviations[code - 1]);
}

int CNdefUriRecord::abbreviationCode(const QString &uri)
{
    int best = 0;
    int bestLength = 0;
    for (int code = 1; code <= AbbreviationCount; ++code) {
        const QLatin1String prefix(Abbreviations[code - 1]);
        // Strictly longer, so a tie keeps the lower code. All entries are tried because short ones
        // can come first: "urn:epc:id:1" matches code 19 (4 characters), then 30 (11), and 34 (8)
        // no longer replaces it.
        if (prefix.size() > bestLength && uri.startsWith(prefix, Qt::CaseSensitive)) {
            best = code;
            bestLength = prefix.size();
        }
    }
    return best;
}

CNdefRecord CNdefUriRecord::create(const QString &uri)
{
    const int code = abbreviationCode(uri);
    QByteArray payload;
    payload.append(char(code));
    // The abbreviations are plain ASCII, so their byte count is also the number of characters to
    // skip. "tel:112" becomes 05 and "112"; with code 0 nothing is skipped.
    payload.append(uri.mid(abbreviation(code).size()).toUtf8());
    return CNdefRecord(CNdefRecordType::uriRecordType(), QByteArray(), payload, false, false);
}

QByteArray CNdefUriRecord::protocol(const QByteArray &payload)
{
    if (payload.isEmpty())
        return QByteArray();
    // Read as a signed byte: codes from 0x80 on are negative and name no abbreviation.
    return abbreviation(qint8(payload.at(0)));
}
