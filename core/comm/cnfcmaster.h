#pragma once

#include "cnfcadapter.h"
#include "cprotocolmaster.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Protocol master for a device reached through its NFC tag: the tag's block area mirrors
// the device's registers 0 to 1023, four bytes per block, each data area followed by its
// CRC and every 16-bit word stored low byte first. Requests become ISO 15693 block
// commands; scan and device-information reads from address 1024 are answered from the
// device information record of the tag's NDEF data. Telegrams go out only while a tag is
// connected; what was queued for a tag leaves with it. Plug-ins find it by its object name
// "NfcMaster".
class KELVARA_EXPORT CNfcMaster : public CProtocolMaster
{
    Q_OBJECT

public:
    static constexpr int MAX_BLOCK_LENGTH = 4;
    static constexpr int MAX_BLOCK_COUNT = 15;

    explicit CNfcMaster(QObject *parent = nullptr);

    void reset() override;

    static int maxAddress();
    static unsigned short convertAddressToBlockNumber(unsigned short address);
    // Blocks that hold length bytes, minus one, as the read command carries it.
    static unsigned char convertDataLengthToBlockNumbers(unsigned short length);
    static int chopResponseLength(int responseLength, int requestedLength);
    // Words exchanged into tag order, followed by the CRC over them.
    static QByteArray add_crc(const QByteArray &data);
    // An answer is complete when it is a status word alone, or status word, data and CRC.
    static bool resolveResponse(QByteArray answer);
    static bool resolveNdefRecord(const QByteArray &payload);
    static QString handleScanDataResponse(const char *data, int length);
    static QString handleScanVersionResponse(const char *data, int length);
    // Start address big-endian, followed by the tag's words high byte first.
    static QByteArray handleReadResponse(const char *data, int length, unsigned short address);

    QByteArray readSingleBlock(unsigned char block);
    QByteArray readMultipleBlocks(unsigned char firstBlock, unsigned char blockCountMinusOne);
    QByteArray writeSingleBlock(unsigned char block, const QByteArray &data);
    QList<QByteArray> writeMultipleBlocks(unsigned char firstBlock, const QByteArray &data);
    QByteArray buildReadRequest(unsigned short address, unsigned short length);
    QList<QByteArray> buildWriteRequest(unsigned short address, const QByteArray &data);

signals:
    void readNdefMessages();
    void targetConnectionChanged(bool state);

public slots:
    void targetConnected(bool state);
    void ndefRecordsRead(NdefRecordList records);
    void buildRequest(const CRequest &request) override;
    void resolveResponse(const char *buffer, int byteCount) override;

private slots:
    void timeout() override;

private:
    void buildNdefRequest(const CRequest &request);
    // Why the request cannot go to the tag; empty when it can.
    QString refusal(const CRequest &request) const;
    void handleResponse(const char *data, int length);
    bool handleReadResponse(const char *data, int length);
    void handleWriteResponse();
    void handleErrorResponse(const QByteArray &status);
    void handleNdefRecord(const QString &type, const QByteArray &payload);
    // Takes the blocks still queued for the write in flight off the head of the queue.
    void dropRestOfWrite();
    // Everything the departed tag was still to hear, the telegram in flight included.
    void dropTagRequests();
    // A request that gets no answer is logged; a write is refused, so that its caller
    // learns that its data area may be half written.
    void giveUp(const CRequest &request);

    // True only while the tag's NDEF data are polled for a request; records that nobody
    // asked for are not taken as an answer.
    bool ndefPolling = false;
};
