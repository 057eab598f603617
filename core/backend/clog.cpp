/*
 * Drops empty texts; others leave at once through logMessage, stamped with local time to the
 * millisecond.
 */
#include "clog.h"

#include <QDateTime>

CLog::CLog(QObject *parent)
    : CMessageSender(parent)
{
}

void CLog::log(const QString &msg)
{
    if (msg.isEmpty())
        return;
    emit logMessage(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz, ")) + msg);
}
