// Tag memory into TLV blocks, as the reader adapter reads it: parsing must never fail, and the
// blocks found code back to bytes that parse to the same blocks.
#include "cndefmessage.h"
#include "ctlv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QList<CTlv> blocks = CTlv::fromByteArray(bytes, 0);

    QByteArray coded;
    for (const CTlv &block : blocks) {
        if (block.length() != block.value().size())
            abort();
        coded.append(block.toByteArray());
        if (block.type() == CTlv::NdefMessageTlv)
            CNdefMessage::fromByteArray(block.value(), 0).isValid();
    }
    if (CTlv::fromByteArray(coded, 0) != blocks)
        abort();

    if (size > 0)
        CTlv::fromByteArray(bytes, int(int8_t(data[0])) * 3);
    return 0;
}
