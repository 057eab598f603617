#pragma once

#include "cmessagesender.h"

// Gives the plain log texts of the core components a time stamp and passes them on.
class KELVARA_EXPORT CLog : public CMessageSender
{
    Q_OBJECT

public:
    explicit CLog(QObject *parent = nullptr);

public slots:
    void log(const QString &msg);
};
