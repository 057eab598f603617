#pragma once

#include "ctemperaturerule.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class CDT4620ParameterDialog;
class CDT4620PinDialog;
class CDT4620PinEntry;
class CProgressDialog;
class QTimer;

// The DT4620 safety temperature limiter: limits follow the sensor's range, temperature
// parameters follow the °C/°F unit.
class CDT4620Backend : public CTemperatureBackend
{
    Q_OBJECT

public:
    explicit CDT4620Backend(QObject *parent);
    ~CDT4620Backend() override;

    static const CTemperatureRuleTable &ruleTable();

    void connectItems() override;

    // The error log: eight blocks of 96 registers from 0x5000, 16 entries of 6 registers each.
    static constexpr quint16 ErrorLogAddress = 0x5000;
    static constexpr int ErrorLogBlocks = 8;
    static constexpr int ErrorLogBlockRegisters = 96;
    static constexpr int ErrorLogTimeoutMs = 10000;
    bool isReadingErrorLog() const { return m_readingErrorLog; }

    // Device registers of the PIN-guarded actions.
    static constexpr quint16 PinAddress = 0x0800;
    static constexpr quint16 ResetAddress = 0x0FFF;
    static constexpr quint16 ClearErrorLogAddress = 0x0FF0;
    static constexpr int AckTimeoutMs = 3000;
    static constexpr int ReadBackPauseMs = 1000;

    void sendPin(int pin);

signals:
    void readParameter();
    // The outcome of every verified write: true only when each block was acknowledged, read
    // back and found equal; false also when the write was cancelled or could not start.
    void parameterWritten(bool success);
    void ack();
    void parameterResponse();
    void readErrorLogProgress(int progress);
    void readErrorLogFinished();
    void errorLogResponse(int count, QByteArray data);
    void errorLogCleared();

public slots:
    void startReadErrorLog();
    void clearErrorLog();
    void resetDevice();

private slots:
    void writeParameter(QList<CRequest> requests);
    void setReadData(QByteArray data);
    void readErrorLogFinished(int result);
    void clearParameterDialog();
    void clearPinDialog();
    void decodeData(QByteArray data);

private:
    void requestErrorLogBlock();
    // The PIN exchange of every procedure: true once the device acknowledged a PIN, false
    // when the dialog was closed or the backend released.
    bool exchangePin(CDT4620PinEntry *dialog, bool prepareAgain);
    // The writes, the read-back and the comparison after an accepted PIN; true when all
    // blocks were taken and read back unchanged.
    bool writeVerified(const QList<CRequest> &requests, const QPointer<CDT4620ParameterDialog> &dialog);
    void guardedWrite(const QString &title, quint16 address, bool clearing);
    static bool widgetApplication();
    // The parameters these write requests carry, named as the parameter page shows them.
    QStringList parameterNames(const QList<CRequest> &requests) const;
    bool parameterWritesSpecial() const;

    QPointer<CDT4620ParameterDialog> m_parameterDialog;
    QPointer<CProgressDialog> m_progressDialog;
    QPointer<CDT4620PinDialog> m_pinDialog;
    QTimer *m_errorLogTimer = nullptr;
    QList<QByteArray> m_writtenBlocks;
    QList<QByteArray> m_readBlocks;
    QByteArray m_errorLogData;
    int m_errorLogBlocks = 0;
    // From startReadErrorLog until its dialog finishes: only then are answers taken.
    bool m_readingErrorLog = false;
    // A PIN procedure (write, reset or clearing) is running: a second one is ignored.
    bool m_procedureRunning = false;
};
