#pragma once

#include "cmessagesender.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QFileDevice;

// Writes process data to CSV files: six header lines, then one row per sample. Files can be
// renewed after a recording interval.
class KELVARA_EXPORT CRecordFile : public CMessageSender
{
    Q_OBJECT

public:
    explicit CRecordFile(QObject *parent = nullptr);
    ~CRecordFile() override;

    void setHeaderNames(const QList<QPair<QString, QString>> &names);
    void setDevice(const QString &name, const QString &processDataVersion);
    void setFilePath(const QString &path);
    void setLanguage(const QString &language);
    void setFileInterval(int code);
    // A file that replaces an existing one of its name only once it is complete: written
    // beside it and put in its place by stop(). For a record saved as a whole.
    void setWholeFile(bool whole);
    bool start(const QString &fileName);
    // Closes the file; false when a write, the flush or the close failed since start().
    bool stop();
    QString fileName() const;

    // The clock that stamps files and decides renewals; the local time unless replaced.
    void setClock(std::function<QDateTime()> clock);

signals:
    // A row or the renewal of the file could not be written: the recording has ended, its
    // message has gone out, and the rows written before stay in the file.
    void writeFailed();

public slots:
    void appendData(QHash<QString, QString> data);

private:
    QString automaticFileName() const;
    bool writeLine(const QString &line);
    QString closeFile(bool keep);
    void failWrite();
    void reportWriteError(const QString &name, const QString &reason);

    QFileDevice *recordFile = nullptr;
    bool wholeFile = false;
    // A whole file's earlier content, kept where the file is written itself.
    std::optional<QByteArray> earlierContent;
    bool failed = false;
    // Bytes of complete lines in the file; a line cut short by a failed write is taken back.
    qint64 written = 0;
    QList<QPair<QString, QString>> headerNames;
    int fileInterval = 0;
    QDateTime fileStartTime;
    QString filePath;
    QString deviceName;
    QString processDataVersion;
    QString language;
    std::function<QDateTime()> m_clock;
};
