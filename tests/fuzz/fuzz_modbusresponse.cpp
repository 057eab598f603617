// Device answers in both framings with a request of each type waiting. The first byte picks
// the framing (bit 7: TCP), whether the frame is mended so that it passes the frame checks
// and reaches the decoders (bit 6), and the request type (the low bits); the rest is the
// frame. TCP bytes are also cut into segments and joined, as a stream delivers them.
// Nothing may read or write outside the bytes given.
#include "cmodbusmaster.h"
#include "cmodbusrtumode.h"
#include "cmodbustcpmode.h"
#include "crc16.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int RequestTypes = 23;
constexpr uchar GotoBootloaderFunction = 0x57;

// A request of each type as the models and the backend build them.
CRequest requestOfType(int type)
{
    CRequest r;
    r.type = ENUM_REQUEST_TYPE(type);
    r.functionCode = 3;
    r.readAddress = 0x0400;
    r.readLength = 20;
    r.writeAddress = 0x0500;
    r.writeLength = 4;
    r.data = QByteArray::fromHex("00010002");
    switch (type) {
    case REQUEST_READ_DEVICE_ID:
        r.functionCode = 0x2B;
        break;
    case REQUEST_READ_WRITE_SETUP:
    case REQUEST_READ_WRITE_GENERIC:
        r.functionCode = 0x17;
        break;
    case REQUEST_WRITE_GENERIC_SINGLE:
    case REQUEST_CLEAR_ERROR_LOG:
        r.functionCode = 6;
        r.writeLength = 2;
        r.data = QByteArray::fromHex("0100");
        break;
    case REQUEST_GOTO_BOOTLOADER:
    case REQUEST_GOTO_APPLICATION:
        r.functionCode = GotoBootloaderFunction;
        r.writeAddress = 0x5000;
        r.writeLength = 2;
        r.data = QByteArray::fromHex("0100");
        break;
    default:
        if (type >= REQUEST_WRITE_PARA)
            r.functionCode = 16;
        break;
    }
    return r;
}

// The frame with the unit address, the function code (keeping the exception bit given) and
// the CRC or length field the master expects.
QByteArray mended(bool tcp, QByteArray frame, uchar functionCode)
{
    const int header = tcp ? 8 : 2;
    if (frame.size() < header)
        frame.append(QByteArray(header - frame.size(), '\0'));
    const int unit = tcp ? 6 : 0;
    frame[unit] = 1;
    frame[unit + 1] = char((uchar(frame.at(unit + 1)) & 0x80) | functionCode);
    if (tcp) {
        frame[0] = 0;
        frame[1] = 1;
        const int length = frame.size() - 6;
        frame[4] = char(length >> 8);
        frame[5] = char(length & 0xFF);
    } else {
        const quint16 crc = CRC16::calc_crc(frame);
        frame.append(char(crc >> 8)).append(char(crc & 0xFF));
    }
    return frame;
}

// The framing's own view of the bytes: the accessors only on a frame it accepted.
bool frameAccepted(const CModbusMode &mode, const char *frame, int size)
{
    if (!mode.resolveResponse(frame, size))
        return false;
    volatile int sink = mode.identifier(frame) + mode.functionCode(frame) + mode.exceptionByteCount(size)
                        + mode.userByteCount(size) + int(mode.userData(frame) - frame);
    (void)sink;
    return true;
}

// An exact heap copy, so that AddressSanitizer sees a read behind the last byte.
std::unique_ptr<char[]> exactCopy(const QByteArray &bytes)
{
    std::unique_ptr<char[]> copy(new char[size_t(qMax(1, bytes.size()))]);
    std::memcpy(copy.get(), bytes.constData(), size_t(bytes.size()));
    return copy;
}

// The bytes as a TCP stream in pieces of 1 to 16 bytes, the sizes taken from the bytes
// themselves: every frame cut from it must be whole by its own length field.
void assembleStream(const QByteArray &stream)
{
    CModbusTCPMode mode;
    int from = 0;
    while (from < stream.size()) {
        const int piece = qMin(1 + (uchar(stream.at(from)) & 0x0F), stream.size() - from);
        mode.appendReceived(exactCopy(stream.mid(from, piece)).get(), piece);
        from += piece;
        QByteArray frame;
        while (mode.takeFrame(&frame) == CModbusMode::FRAME_READY) {
            const int length = frame.size();
            const std::unique_ptr<char[]> exact = exactCopy(frame);
            if (length < 7 || length - 6 != (uchar(exact[4]) << 8 | uchar(exact[5])))
                __builtin_trap();
            frameAccepted(mode, exact.get(), length);
        }
    }
}

void decodeDirectly(const uchar *bytes, int size)
{
    CModbusMaster::handleScanResponse(bytes, size);
    CModbusMaster::handleReadResponse(bytes, size, 0x1234);
    if (size > 0)
        CModbusMaster::handleDidResponse(bytes + 1, bytes[0], size - 1);
    Modbus::UNION_MODBUS_RD_WR body{};
    std::memcpy(body.data, bytes, size_t(qMin(size, Modbus::BodySize)));
    CModbusMaster::exceptionCode(size % 4, body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_modbusresponse";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    if (size < 1 || size > 4096)
        return 0;
    const bool tcp = data[0] & 0x80;
    const bool mend = data[0] & 0x40;
    const int type = (data[0] & 0x3F) % RequestTypes;
    const QByteArray raw(reinterpret_cast<const char *>(data + 1), int(size - 1));
    decodeDirectly(data + 1, int(size - 1));
    if (tcp)
        assembleStream(raw);

    std::unique_ptr<CModbusMode> mode;
    if (tcp)
        mode = std::make_unique<CModbusTCPMode>();
    else
        mode = std::make_unique<CModbusRTUMode>();

    const CRequest request = requestOfType(type);
    CModbusMaster master(tcp ? PROTOCOL_MODBUS_TCP : PROTOCOL_MODBUS_RTU);
    bool sent = false;
    QObject::connect(&master, &CProtocolMaster::write, [&sent] { sent = true; });
    master.buildRequest(request);
    // One tick sends the request; from then on the master waits for its answer.
    QMetaObject::invokeMethod(&master, "statemachine", Qt::DirectConnection);

    const QByteArray frame = mend ? mended(tcp, raw, request.functionCode) : raw;
    // An exact copy, so that AddressSanitizer sees a read behind the last byte.
    const int length = frame.size();
    std::unique_ptr<char[]> exact(new char[size_t(qMax(1, length))]);
    std::memcpy(exact.get(), frame.constData(), size_t(length));
    if (!frameAccepted(*mode, exact.get(), length) || !sent)
        return 0;
    // Frames the master refuses, and the bootloader acknowledgement, wait for a transport
    // reset in an event loop; only frames that reach the decoders are handed over.
    const uchar function = mode->functionCode(exact.get());
    if (mode->identifier(exact.get()) != 1 || uchar(function & 0x7F) != request.functionCode
        || function == GotoBootloaderFunction)
        return 0;
    // A TCP header that cannot be one (protocol not 0, length above 254) resets as well.
    if (tcp && (exact[0] != 0 || exact[1] != 1 || exact[2] != 0 || exact[3] != 0 || length - 6 > 254))
        return 0;
    master.resolveResponse(exact.get(), length);
    if (!tcp)
        return 0;

    // The same answer in two segments, cut where its last byte says, and twice in one.
    CModbusMaster streamed(PROTOCOL_MODBUS_TCP);
    streamed.buildRequest(request);
    QMetaObject::invokeMethod(&streamed, "statemachine", Qt::DirectConnection);
    const int cut = uchar(frame.at(length - 1)) % length;
    for (const QByteArray &piece : {frame.left(cut), frame.mid(cut), frame + frame})
        streamed.resolveResponse(exactCopy(piece).get(), piece.size());
    return 0;
}
