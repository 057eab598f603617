// Payloads of typed records taken apart: the generic control getters, the text and URI
// readers. Nothing may be read beyond the payload, embedded payloads are copied unchanged, and
// a text read from a payload codes back to the same text.
#include "cndefrecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkEmbedded(const CNdefRecord &found, const QByteArray &payload)
{
    if (found.tnf() == CNdefRecordType::Empty)
        return;
    if (found.tnf() != CNdefRecordType::WellKnown)
        abort();
    // A numeric action is built anew; every other result is a text or URI record whose
    // payload was copied out of the generic control payload.
    if (found.type() == CNdefRecordType::gcActionRecordType()) {
        if (found.payload().size() != 2 || found.payload().at(0) != 0x01)
            abort();
        return;
    }
    if ((found.type() != CNdefRecordType::textRecordType()
         && found.type() != CNdefRecordType::uriRecordType())
        || !payload.contains(found.payload()))
        abort();
    CNdefRecord::textText(found.payload());
    CNdefRecord::uriProtocol(found.payload());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray payload(reinterpret_cast<const char *>(data), int(size));

    const CNdefRecord gc(CNdefRecordType::genericControlRecordType(), QByteArray(), payload, false,
                         false);
    checkEmbedded(CNdefRecord::getGcTargetRecord(gc), payload);
    checkEmbedded(CNdefRecord::getGcActionRecord(gc), payload);
    checkEmbedded(CNdefRecord::getGcDataRecord(gc), payload);

    const QByteArray locale = CNdefRecord::textLocale(payload);
    const QString text = CNdefRecord::textText(payload);
    const auto codec = (size > 0 && (data[0] & 0x80)) ? CNdefRecord::Utf16 : CNdefRecord::Utf8;
    const CNdefRecord textRecord = CNdefRecord::createTextRecord(
        text, QString::fromLatin1(locale.constData(), locale.size()), codec);
    if (CNdefRecord::textText(textRecord.payload()) != text
        || CNdefRecord::textLocale(textRecord.payload()) != locale.left(5))
        abort();

    const QByteArray protocol = CNdefRecord::uriProtocol(payload);
    const CNdefRecord uriRecord = CNdefRecord::createUriRecord(
        QString::fromLatin1(protocol) + QString::fromUtf8(payload.mid(1)));
    const CNdefRecord gcBuilt = CNdefRecord::createGenericControlRecord(
        size > 0 ? data[0] : 0, size % 2 ? textRecord : uriRecord,
        CNdefRecord::NdefRecordAction(size & 0xFF), uriRecord);
    CNdefRecord::getGcTargetRecord(gcBuilt);
    CNdefRecord::getGcActionRecord(gcBuilt);
    CNdefRecord::getGcDataRecord(gcBuilt);
    return 0;
}
