#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

// Readings of recorded signals that many suites share.

// The given argument of every recorded emission, as text or as a flag.
QStringList texts(const QSignalSpy &spy, int argument = 0);
QList<bool> flags(const QSignalSpy &spy, int argument = 0);
// A recorded log line is the text, or the text behind the relay's time stamp ("..., text").
bool logged(const QSignalSpy &spy, const QString &text);
// A recorded log line holds the text anywhere.
bool loggedContaining(const QSignalSpy &spy, const QString &text);

// Sees every telegram a protocol master hands to a transport, whether one is there or not.
class WriteProbe : public QObject
{
    Q_OBJECT

public:
    explicit WriteProbe(QObject *master);

signals:
    void written(QByteArray telegram);

private slots:
    void seen(const char *data, int size);
};
