#pragma once

#include "cmessagesender.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QFile;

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
    bool start(const QString &fileName);
    bool stop();
    QString fileName() const;

    // The clock that stamps files and decides renewals; the local time unless replaced.
    void setClock(std::function<QDateTime()> clock);

public slots:
    void appendData(QHash<QString, QString> data);

private:
    QString automaticFileName() const;
    void writeLine(const QString &line);

    QFile *recordFile = nullptr;
    QList<QPair<QString, QString>> headerNames;
    int fileInterval = 0;
    QDateTime fileStartTime;
    QString filePath;
    QString deviceName;
    QString processDataVersion;
    QString language;
    std::function<QDateTime()> m_clock;
};
