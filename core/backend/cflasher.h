#pragma once

#include "kelvara_global.h"
#include "modbus.h"

#include <QByteArray>
#include <QEventLoop>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QTimer;

// Writes a firmware image to a device: switches it into its bootloader, sends the image
// block by block and switches it back. Runs in a nested event loop; its telegrams travel
// through the Modbus master's queue.
class KELVARA_EXPORT CFlasher : public QObject
{
    Q_OBJECT

public:
    struct STRUCT_FLASH_CONFIG
    {
        quint16 mode = 0;
        quint16 blockSize = 224;
    };

    enum ENUM_STATES {
        STATE_IDLE = 0,
        STATE_NOT_NEEDED = 1,
        STATE_START = 2,
        STATE_READ_DID = 3,
        STATE_GOTO_BOOTLOADER = 4,
        STATE_WAIT_RESTART = 5,
        STATE_CHECK_BOOTLOADER = 6,
        STATE_START_BOOTLOADER = 7,
        STATE_READ_FLASH_CONFIG = 8,
        STATE_NEXT_BLOCK = 9,
        STATE_WRITE_BLOCK = 10,
        STATE_GOTO_APPLICATION = 11,
        STATE_CHECK_APPLICATION = 12,
        STATE_DONE = 13,
        STATE_FAILED = 14
    };
    Q_ENUM(ENUM_STATES)

    static const QString FIRMWARE_PATH;
    static const int MAX_RETRY_COUNT;
    static const int FLASHER_TIMOUT;
    static const int DEFAULT_FLASH_LENGTH;

    CFlasher(const QString &fileName, QObject *parent = nullptr);
    explicit CFlasher(QObject *parent = nullptr);
    ~CFlasher() override;

    void setFileName(const QString &fileName);
    void enableChecks(bool enabled);
    int exec();
    void exit(int code);
    bool startFlash(const QString &file, bool isApplication);
    ENUM_STATES currentState() const { return state; }
    bool isRunning() const { return loop.isRunning(); }

    void setDefaultFlashConfig();
    bool handleReadFlashConfigResponse(const Modbus::UNION_MODBUS_RD_WR &userData);

    static int calculateNextAddress(const STRUCT_FLASH_CONFIG &config, int offset);
    // Whether every byte of an image of this size lies within the 16-bit block addresses.
    static bool imageFits(const STRUCT_FLASH_CONFIG &config, qint64 size);
    // Why the file cannot be flashed to any device (an image beyond the word addresses of
    // the default configuration); empty when its size is no obstacle.
    static QString sizeProblem(const QString &path);
    static QStringList handleDidResponse(const Modbus::UNION_MODBUS_RD_WR &userData);
    static bool isBootLoader(const QString &productCode);
    static QString adjustDeviceName(const QString &productCode);
    static bool isFirmwareFileValid(const QStringList &names, const QString &path, QString *version);
    static QHash<QString, QString> getFirmwareFiles(const QStringList &names, const QString &folder);
    static QPair<QString, QString> getLatestFirmwareFile(const QStringList &names, const QString &folder);

signals:
    void buildTelegram(uchar functionCode, uint byteCount, Modbus::UNION_MODBUS_RD_WR userData);
    void updateStarted();
    void updateProgress(int percent);
    void updateDone(int result);

public slots:
    void handleResponse(Modbus::UNION_MODBUS_RD_WR userData);
    void timeout();

private slots:
    void setState(CFlasher::ENUM_STATES state);

private:
    void enterState();
    void miss();
    void finish(int code);
    void sendReadDid();
    void sendGoto(quint16 mode);
    void sendRead(quint16 address, quint16 count);
    void sendBlock();
    void startTimer(int ms);

    QTimer *timer = nullptr;
    QEventLoop loop;
    QString deviceName;
    bool isApplication = false;
    QString fileName;
    bool checks = true;
    ENUM_STATES state = STATE_IDLE;
    qint32 total = 0;
    QByteArray firmware;
    qint32 count = 0;
    STRUCT_FLASH_CONFIG config;

    // Set when a block was acknowledged; the state's timer then waits the pause before the
    // next block instead of failing.
    bool m_blockAcknowledged = false;
    // The result of a flash that ended before its loop ran.
    int m_pendingExit = 0;
    bool m_hasPendingExit = false;
};
