#include "cnfcadapter.h"

#include <QMetaType>

CNfcAdapter::CNfcAdapter(QObject *parent)
    : CMessageSender(parent)
{
    // Under its own name, so that signal spies and string connections know the type.
    qRegisterMetaType<NdefRecordList>("NdefRecordList");
}
