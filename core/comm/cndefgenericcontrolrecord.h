#pragma once

#include "cndefrecord.h"
#include "kelvara_global.h"

// Generic control records ("Gc"): a configuration byte, then a target record ("t"), an
// optional action record ("a") and an optional data record ("d"), each coded with MB and
// ME. The target embeds a text or URI record.
class KELVARA_EXPORT CNdefGenericControlRecord
{
public:
    // The invalid record when the target is neither a text nor a URI record. An action or
    // data record with TNF 0 is left out.
    static CNdefRecord create(unsigned char configuration, const CNdefRecord &target,
                              const CNdefRecord &action, const CNdefRecord &data);
    static CNdefRecord create(unsigned char configuration, const CNdefRecord &target,
                              CNdefRecord::NdefRecordAction action, const CNdefRecord &data);
    static CNdefRecord createTarget(const CNdefRecord &target);
    // Payload 0x01 and the action code.
    static CNdefRecord createAction(CNdefRecord::NdefRecordAction action);
    // Payload 0x00 and the coded record.
    static CNdefRecord createAction(const CNdefRecord &action);
    static CNdefRecord createData(const CNdefRecord &data);

    // The text or URI record embedded in the single target, action or data record of a "Gc"
    // record, its payload copied byte for byte, or a numeric action record. A default
    // record when there is none, more than one, or it is cut off by the end of the payload.
    static CNdefRecord target(const CNdefRecord &gc);
    static CNdefRecord action(const CNdefRecord &gc);
    static CNdefRecord data(const CNdefRecord &gc);
};
