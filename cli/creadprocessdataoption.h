#pragma once

#include "cbaseoption.h"

class CCycleWatch;
class CRecordFile;
class QTimer;

// read_data: scans the device and then reads its process data again and again, printing every
// answer and recording every sample into a CSV file, until the device stops answering or the
// process is asked to end (SIGINT, SIGTERM), which closes the file with every row in it; a
// hang-up (SIGHUP) or a closed standard output closes it too, but is no finished recording.
class CReadProcessDataOption : public CBaseOption
{
    Q_OBJECT

public:
    explicit CReadProcessDataOption(const QStringList &arguments, QObject *parent = nullptr);
    explicit CReadProcessDataOption(QObject *parent = nullptr);
    ~CReadProcessDataOption() override;

    int exec() override;
    using CBaseOption::exec;

private slots:
    void started() override;
    void aborted() override;
    void finished() override;
    void scanFinished();
    void readData();
    void printSample();
    void readFailed(const CRequest &request);
    void readRefused();
    void readLost();

private:
    static constexpr int DefaultCycleMs = 1000;
    // Longer than the master's wait for a process-data answer plus an interface reset after
    // a garbled one: by then the master has given the read up and a new one may go out.
    static constexpr int AnswerWaitMs = 3000;

    bool transferUnanswered() override;
    void endRequested(int signalNumber) override;
    void outputClosed() override;

    CRecordFile *recordFile() const;

    int cycle = DefaultCycleMs;
    QString path;
    QTimer *cycleTimer = nullptr;
    // Runs from the first read that has not been answered yet to the cycle's complete sample.
    CCycleWatch *silence = nullptr;
    // Rows the chart model handed to the record file since it started.
    int rowsRecorded = 0;
    // A process-data read the master gave up, not refused by the device.
    bool readGivenUp = false;
};
