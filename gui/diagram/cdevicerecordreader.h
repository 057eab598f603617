#pragma once

#include "cfunctionalfeature.h"
#include "crecordfilereader.h"
#include "crequest.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CChartModel;
class CItem;
class CProgressDialog;
class CRecordFile;

// The device's own data logger: a count word at "Address_RD", record n at "Address_RD" + n,
// each a six-byte time stamp followed by the values of the reference item's sub-tree.
namespace DeviceRecord {

// Bytes in the order day, month, year - 2000, hour, minute, second, as
// RecordFileReader::localTimeStamp.
QDateTime recordTimeStamp(const uchar *bytes);
// The first item below the chart model whose object name matches the feature's "Reference".
CItem *referenceItem(const QObject *chartModel, const CFunctionalFeature &feature);
// Adds the time column and one empty series per item below the reference.
void prepareRecord(RecordTable &record, const CItem *reference);
// Appends one record as the device sent it (after the two address bytes). False when its
// time stamp is invalid; it then adds nothing.
bool decodeRecord(RecordTable &record, const QByteArray &bytes, const CItem *reference);
// Puts the samples in ascending time order, equal times in the order read.
void sortByTime(RecordTable &record);

// The read of length bytes at address; false without the data-logger feature or "FC_RD".
bool readRequest(const CFunctionalFeature &feature, quint16 address, quint16 length, CRequest *request);
// The read of one record: its length follows from the reference item.
bool recordRequest(const CFunctionalFeature &feature, const CItem *reference, quint16 address,
                   CRequest *request);
// The write of 1 to "Address_WR" that empties the memory: single-register with "FC_WRS",
// else multiple-register with "FC_WR".
bool eraseRequest(const CFunctionalFeature &feature, CRequest *request);
// "Address_RD", or -1 when the feature gives none.
int countAddress(const CFunctionalFeature &feature);

// Writes every row of the model to the started record file. The event loop runs when the
// percentage shown in progress changes, so model, file and window may go meanwhile; false
// when one of them went before the last row.
bool writeChartData(CChartModel *model, CRecordFile *file, CProgressDialog *progress);
// The whole save: a recorder for the device in the given language writes the model's
// columns and rows to fileName. Its errorMessage(QString,QString) and logMessage(QString)
// go out as the same signals of messages (the data backend) when given. False when the file
// cannot be created (the recorder has said why) or the save was cut short.
bool saveChartData(CChartModel *model, const QString &fileName, const QString &deviceName,
                   const QString &processDataVersion, const QString &language, QObject *messages,
                   CProgressDialog *progress);

} // namespace DeviceRecord

// Reads the whole data logger through the data backend's answers: the count word, then one
// record after the other. An unanswered request is given up only once the master has given
// it up (three sends); a refused record is skipped; a lost connection ends the read. The
// owner sends the requests that buildRequest carries and shows progress and outcome.
class CDeviceRecordReader : public QObject
{
    Q_OBJECT

public:
    // How long one read may stay unanswered: the master sends it three times, 3000 ms each
    // with a 300 ms line guard after it, and one answer time more covers a request queued
    // before it.
    static constexpr int AnswerTimeoutMs = 3 * (3000 + 300) + 3000;
    // An erase is sent once (3000 ms), with the same allowance for a request queued before it.
    static constexpr int EraseTimeoutMs = 3000 + 3000;

    // How the last read ended: after the last record, or cut short.
    enum EndReason { EndedAfterLast, EndedUnanswered, EndedLinkLost, EndedCancelled };

    explicit CDeviceRecordReader(QObject *parent = nullptr);

    void setFeature(const CFunctionalFeature &feature);
    void setChartModel(QObject *chartModel);
    // The object whose recordResponse(QByteArray), deviceAckResponse() and
    // deviceNackResponse() carry the device's answers (the data backend); its linkLost(bool)
    // and deviceConnected(bool), where it has them, tell of a lost connection.
    void setBackend(QObject *backend);

    bool isRunning() const { return m_running; }
    int recordCount() const { return m_count; }
    // The records read, sorted by time.
    const RecordTable &record() const { return m_record; }
    int validRecords() const;
    EndReason endReason() const { return m_end; }
    // Records the device refused in the last read.
    int refusedRecords() const { return m_refused; }
    // Every record of the device's count was answered (a record with an invalid time stamp
    // included); only such a read is a complete one.
    bool isComplete() const { return m_end == EndedAfterLast && m_refused == 0; }

public slots:
    // Starts from scratch: the count word first.
    void start();
    // No further record is requested; the read ends once the outstanding one is answered,
    // refused or given up.
    void cancel();
    // Sends the erase request and waits for its outcome.
    void erase();

signals:
    void buildRequest(CRequest request);
    // The device holds count records (0: nothing to read; the read has ended).
    void countRead(int count);
    // Record number n has been handled.
    void progress(int n);
    // The read has ended; record() holds what was read.
    void finished();
    void eraseFinished(bool acknowledged);

private slots:
    void decodeData(QByteArray data);
    void deviceRecordNack();
    void deviceAck();
    void answerTimeout();
    void linkLost(bool lost);
    void deviceConnected(bool connected);

private:
    void send(const CRequest &request, quint16 address);
    void nextRecord(int address);
    void finish(EndReason reason);
    void connectBackend(bool connected);

    CFunctionalFeature m_feature;
    QPointer<QObject> m_chartModel;
    QPointer<QObject> m_backend;
    QTimer m_timer;
    RecordTable m_record;
    quint16 m_address = 0;
    int m_count = 0;
    int m_refused = 0;
    EndReason m_end = EndedAfterLast;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_erasing = false;
};
