#pragma once

#include "ctemperaturerule.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QVariant>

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

signals:
    void readParameter();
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

    QPointer<CProgressDialog> m_progressDialog;
    QTimer *m_errorLogTimer = nullptr;
    QList<QByteArray> m_writtenBlocks;
    QList<QByteArray> m_readBlocks;
    QByteArray m_errorLogData;
    int m_errorLogBlocks = 0;
    // From startReadErrorLog until its dialog finishes: only then are answers taken.
    bool m_readingErrorLog = false;
};
