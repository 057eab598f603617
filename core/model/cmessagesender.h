#pragma once

#include "kelvara_global.h"

#include <QObject>

// Base of every core class that reports to the user or writes log lines. Messages carry a
// title and a text; log lines have no time stamp yet (the log relay adds it).
class KELVARA_EXPORT CMessageSender : public QObject
{
    Q_OBJECT

public:
    explicit CMessageSender(QObject *parent = nullptr);

signals:
    void logMessage(QString message);
    void errorMessage(QString title, QString text);
    void warningMessage(QString title, QString text);
    void infoMessage(QString title, QString text);
};
