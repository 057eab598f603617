// NDEF message bytes, as found in a tag's NDEF message block: parsing must never fail, and the
// records read code back to bytes that read to the same records.
#include "cndefmessage.h"
#include "ctlv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Unknown and Unchanged records carry no type name on the tag, whatever they were read with.
bool sameAfterCoding(const CNdefRecord &read, const CNdefRecord &again)
{
    const bool namesDropped = read.tnf() == CNdefRecordType::Unknown
                              || read.tnf() == CNdefRecordType::Unchanged;
    const QByteArray name = namesDropped ? QByteArray() : read.typeName();
    return again.tnf() == read.tnf() && again.typeName() == name && again.id() == read.id()
           && again.payload() == read.payload() && again.isChunked() == read.isChunked()
           && again.idFlag() == read.idFlag();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const CNdefMessage message = CNdefMessage::fromByteArray(bytes, 0);
    if (message.isValid() == message.isEmpty())
        abort();

    const QByteArray coded = message.toByteArray();
    const CNdefMessage again = CNdefMessage::fromByteArray(coded, 0);
    if (again.count() != message.count() || again.toByteArray() != coded)
        abort();
    for (int i = 0; i < message.count(); ++i) {
        if (!sameAfterCoding(message.record(i), again.record(i)))
            abort();
        message.record(message.record(i).id());
        message.record(message.record(i).type());
    }

    const CTlv block = CTlv::createNdefMessageTlv(message);
    CTlv::fromByteArray(block.toByteArray(), 0);
    if (size > 0) {
        const int offset = int(int8_t(data[0]));
        CNdefRecordType::fromByteArray(bytes, offset);
        int consumed = 0;
        CNdefRecord::fromByteArray(bytes, offset, &consumed);
        if (consumed < 0 || consumed > bytes.size())
            abort();
        CNdefMessage::fromByteArray(bytes, offset);
    }
    return 0;
}
