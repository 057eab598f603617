#pragma once

#include "cmessagesender.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The accepted NDEF records of a tag: record type as text and payload, in message order.
// Signals and slots spell the type by this name, so string connections must too.
using NdefRecordList = QList<QPair<QString, QByteArray>>;

// An NFC reader as the NFC interface sees it: start and stop, the tag's arrival and
// departure, one tag command at a time with its raw answer, and an NDEF poll.
class KELVARA_EXPORT CNfcAdapter : public CMessageSender
{
    Q_OBJECT

public:
    // Largest reader answer (answer data and status word) the adapter hands on.
    static constexpr int MaxResponseLength = 300;

    explicit CNfcAdapter(QObject *parent = nullptr);

    virtual bool start() = 0;
    virtual bool stop() = 0;
    virtual void readNdefMessages() = 0;
    virtual bool isActive() const = 0;
    virtual bool isTargetConnected() const = 0;
    virtual QString readerName() const = 0;
    virtual QString targetType() const = 0;
    virtual QString targetSNr() const = 0;
    // A raw reader answer as it is handed on.
    virtual QByteArray resolveResponse(const QByteArray &answer) const = 0;

public slots:
    // A complete reader command; its answer goes out as dataRead.
    virtual void writeData(const char *data, int length) = 0;
    // One tag command, wrapped into the reader's command.
    virtual void writeData(const QByteArray &data) = 0;

signals:
    void readerNameChanged(QString name);
    void targetTypeChanged(QString type);
    void targetSNrChanged(QString serialNumber);
    void ndefRecordsRead(NdefRecordList records);
    void dataRead(const char *data, int size);
    void dataWritten();
    void error();
    void targetConnected();
    void targetLost();

protected:
    QString m_readerName;
    QString m_targetType;
    QString m_targetSNr;
};
