#pragma once

#include "cprotocolmaster.h"
#include "kelvara_global.h"
#include "modbus.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

class CFlasher;
class CModbusMode;
class QTimer;

// Protocol master for Modbus RTU and Modbus TCP: frames each request by its type, checks
// every answer against the request that waits for it, decodes it into the answer signals,
// reports exception answers and time-outs and decides the retries. Device plug-ins find it
// by its object name "ModbusMaster" and connect to it by signature strings.
class KELVARA_EXPORT CModbusMaster : public CProtocolMaster
{
    Q_OBJECT

public:
    explicit CModbusMaster(ENUM_PROTOCOL_TYPE type, QObject *parent = nullptr);
    explicit CModbusMaster(QObject *parent = nullptr);
    ~CModbusMaster() override;

    void setDeviceAddress(uchar address) override;

    // Runs a firmware update in a nested event loop; returns when it has ended.
    void startUpdate(const QString &fileName, bool withChecks);
    void stopUpdate();

    static QString exceptionCode(int byteCount, const Modbus::UNION_MODBUS_RD_WR &body);
    // Start address, big-endian, followed by the byteCount / 2 registers as received.
    static QByteArray handleReadResponse(const uchar *data, int byteCount, ushort address);
    // {order number, parameter version} from the first ten registers of a scan answer.
    static QStringList handleScanResponse(const uchar *data, int byteCount);
    // The texts of count identification objects [id][length][bytes]; the list ends with the
    // last object that lies completely within the size bytes at objects.
    static QStringList handleDidResponse(const uchar *objects, int count, int size);

signals:
    void updateAck(Modbus::UNION_MODBUS_RD_WR userData);
    void firmwareUpdateStarted();
    void firmwareUpdateFinished(int result);
    void firmwareUpdateProgress(int percent);
    void resetInterfaceInitiated();
    void resetInterfaceFinished();

public slots:
    void buildRequest(const CRequest &request) override;
    void resolveResponse(const char *buffer, int byteCount) override;

private slots:
    void timeout() override;
    void buildUpdateRequest(uchar functionCode, uint byteCount, Modbus::UNION_MODBUS_RD_WR userData);
    void resetInterface();

private:
    QByteArray buildReadRequest(const CRequest &request) const;
    QByteArray buildWriteSingleRequest(const CRequest &request) const;
    QByteArray buildWriteMultipleRequest(const CRequest &request) const;
    QByteArray buildReadWriteRequest(const CRequest &request) const;
    QByteArray buildWriteGotoBlRequest(const CRequest &request) const;
    QByteArray buildReadDidRequest(const CRequest &request) const;

    void resolveFrame(const char *frame, int size);
    bool answerFitsRequest(const char *frame, int size) const;
    void startLineGuard();
    void handleResponse(const Modbus::UNION_MODBUS_RD_WR &body, int byteCount);
    bool handleReadResponse(const Modbus::UNION_MODBUS_RD_WR &body, int byteCount);
    void handleWriteResponse();
    void handleErrorResponse(const Modbus::UNION_MODBUS_RD_WR &body, int byteCount);
    QString registerText() const;

    std::unique_ptr<CModbusMode> mode;
    CFlasher *flasher = nullptr;
    // The telegram that went out last, to tell its answer from a late one.
    QByteArray sentTelegram;
    bool interfaceResetRunning = false;
    // RTU frames carry no transaction identifier: a late answer is told from the awaited
    // one only by its fields and by the silence kept after a time-out.
    bool serialLine = false;
    QTimer *lineGuard = nullptr;
};
