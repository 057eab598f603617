// What a tag and its reader hand back: the NFC master's answers to a request of each type,
// the device information record, the reader's ATR and the polled NDEF data. The first byte
// picks the request type (low 5 bits) and its address and length (high 3 bits); the rest is
// the answer, status word first. Nothing may read or write outside the bytes given.
#include "cndefmessage.h"
#include "cnfcmaster.h"
#include "cpcscadapter.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int RequestTypes = 23;

// Addresses and lengths the models and the backend use, and the edges of the block area.
struct Area
{
    quint16 address;
    quint16 length;
};
constexpr Area Areas[] = {{20, 4}, {128, 6}, {1024, 16}, {0, 20}, {40, 2}, {1016, 6}, {0, 294}, {100, 5}};

class FuzzMaster : public CNfcMaster
{
public:
    // The request's telegram has left; the master waits for its answer.
    void waitFor(const CRequest &request)
    {
        currentRequest = request;
        state = STATE_WAITING;
        answered = false;
    }
};

class FuzzAdapter : public CPCSCAdapter
{
public:
    using CPCSCAdapter::handlePolledNdefMessage;
    using CPCSCAdapter::parseAtr;
};

CRequest requestFor(uint8_t selector)
{
    const Area area = Areas[selector >> 5];
    CRequest r;
    r.type = ENUM_REQUEST_TYPE((selector & 0x1F) % RequestTypes);
    r.readAddress = area.address;
    r.readLength = area.length;
    r.writeAddress = area.address;
    r.writeLength = 2;
    r.data = QByteArray::fromHex("0100");
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_nfcanswer";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    if (size < 1 || size > 4096)
        return 0;
    const CRequest request = requestFor(data[0]);
    const int length = int(size - 1);
    // An exact copy, so that AddressSanitizer sees a read behind the last byte.
    std::unique_ptr<char[]> exact(new char[size_t(qMax(1, length))]);
    std::memcpy(exact.get(), data + 1, size_t(length));
    const QByteArray answer(exact.get(), length);

    CNfcMaster::resolveResponse(answer);
    CNfcMaster::resolveNdefRecord(answer);
    CNfcMaster::handleScanDataResponse(exact.get(), length);
    CNfcMaster::handleScanVersionResponse(exact.get(), length);
    CNfcMaster::handleReadResponse(exact.get(), length, request.readAddress);

    FuzzMaster master;
    master.waitFor(request);
    master.resolveResponse(exact.get(), length);

    // The same bytes as the payload of the device information record, asked for by a scan
    // or a device information read beyond the block area.
    FuzzMaster recordMaster;
    const NdefRecordList records{{QStringLiteral("morvane.org:devinfo"), answer}};
    QObject::connect(&recordMaster, &CNfcMaster::readNdefMessages, &recordMaster,
                     [&] { recordMaster.ndefRecordsRead(records); });
    CRequest recordRequest = request;
    recordRequest.type = (data[0] & 1) ? REQUEST_READ_DEVICE_INFO : REQUEST_SCAN;
    recordRequest.readAddress = quint16(CNfcMaster::maxAddress());
    recordMaster.buildRequest(recordRequest);

    FuzzAdapter adapter;
    adapter.parseAtr(answer);
    adapter.resolveResponse(answer);
    adapter.handlePolledNdefMessage(CNdefMessage::fromByteArray(answer, 0));
    return 0;
}
