/*
 * Only the constructor needs code here; moc generates the signal bodies.
 */
#include "cmessagesender.h"

CMessageSender::CMessageSender(QObject *parent)
    : QObject(parent)
{
}
