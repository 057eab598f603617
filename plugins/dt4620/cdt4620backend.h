#pragma once

#include "ctemperaturerule.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

class QTimer;

// The DT4620 safety temperature limiter: limits follow the sensor's range, temperature
// parameters follow the °C/°F unit.
class CDT4620Backend : public CTemperatureBackend
{
    Q_OBJECT

public:
    explicit CDT4620Backend(QObject *parent);

    static const CTemperatureRuleTable &ruleTable();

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
    QTimer *m_errorLogTimer = nullptr;
    QList<QByteArray> m_writtenBlocks;
    QList<QByteArray> m_readBlocks;
    QByteArray m_errorLogData;
    int m_errorLogBlocks = 0;
};
