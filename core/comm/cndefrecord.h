#pragma once

#include "cndefrecordtype.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One NDEF record: type, id, payload and the chunked and id flags. MB and ME belong to the
// record's place in a message and are given when the record is coded.
//
// The ID_LENGTH field, the IL bit and the id bytes always go together: a record codes them
// when its id flag is set or its id is not empty. Type names and ids longer than 255 bytes
// cannot be coded; a record given one becomes the invalid record (TNF 7, nothing else).
class KELVARA_EXPORT CNdefRecord
{
public:
    // Bit 7 of a text record's status byte.
    enum NdefRecordTextCodec : quint8 {
        Utf8 = 0x00,
        Utf16 = 0x80
    };

    // An action code, written as one byte; every byte value is a valid code.
    enum NdefRecordAction : quint8 {
        ActionDo = 0x00,
        ActionSave = 0x01,
        ActionEdit = 0x02
    };

    // Header bits.
    static constexpr int FlagMb = 0x80;
    static constexpr int FlagMe = 0x40;
    static constexpr int FlagCf = 0x20;
    static constexpr int FlagSr = 0x10;
    static constexpr int FlagIl = 0x08;
    static constexpr int MaxFieldLength = 255;

    CNdefRecord() = default;
    // The payload is bytes from offset to the end (empty when offset lies outside bytes).
    CNdefRecord(const QByteArray &bytes, const CNdefRecordType &type, int offset, bool chunked,
                bool idFlag);
    CNdefRecord(const CNdefRecordType &type, const QByteArray &id, const QByteArray &payload,
                bool chunked, bool idFlag);

    CNdefRecordType type() const { return m_type; }
    CNdefRecordType::NdefRecordTypeId tnf() const { return m_type.id(); }
    QByteArray typeName() const { return m_type.name(); }
    QByteArray id() const { return m_id; }
    QByteArray payload() const { return m_payload; }
    bool isChunked() const { return m_chunked; }
    bool idFlag() const { return m_idFlag; }

    void setType(const CNdefRecordType &type);
    void setId(const QByteArray &id);
    void setPayload(const QByteArray &payload);
    void appendPayload(const QByteArray &payload);
    void setChuncked(bool chunked);
    void setIdFlag(bool idFlag);

    // The CF, SR and IL bits of the record's header.
    int flags() const;
    // The coded record; of flags only MB and ME are taken. A record with TNF 7 codes to an
    // empty array.
    QByteArray toByteArray(int flags) const;
    // The record coded at data[offset]. With consumed given, it receives the number of bytes
    // the record occupies in data (0 when the record is invalid).
    static CNdefRecord fromByteArray(const QByteArray &data, int offset);
    static CNdefRecord fromByteArray(const QByteArray &data, int offset, int *consumed);

    // A record with TNF 0 and a payload becomes Unknown (TNF 5); a type name or id that is
    // too long to code makes the record invalid.
    void checkConsistency();

    bool operator==(const CNdefRecord &other) const;
    bool operator!=(const CNdefRecord &other) const;

    // Text records ("T").
    static CNdefRecord createTextRecord(const QString &text, const QString &locale,
                                        NdefRecordTextCodec codec);
    static QByteArray textLocale(const QByteArray &payload);
    static QString textText(const QByteArray &payload);

    // URI records ("U").
    static CNdefRecord createUriRecord(const QString &uri);
    static QByteArray uriProtocol(const QByteArray &payload);

    // Media-type records (TNF 2).
    static CNdefRecord createMimeRecord(const QString &type, const QByteArray &data);

    // Smart posters ("Sp") and their "act", "s" and "t" records.
    static CNdefRecord createSmartPosterRecord(const QString &uri);
    static CNdefRecord createSmartPosterRecord(const QString &uri, const QString &title,
                                               const QString &locale, NdefRecordTextCodec codec);
    static CNdefRecord createSmartPosterRecord(const QString &uri, const QList<CNdefRecord> &records);
    static CNdefRecord createSpActionRecord(NdefRecordAction action);
    static CNdefRecord createSpSizeRecord(unsigned int size);
    static CNdefRecord createSpTypeRecord(const QString &type);

    // Generic control records ("Gc") and their "t", "a" and "d" records.
    static CNdefRecord createGenericControlRecord(unsigned char configuration,
                                                  const CNdefRecord &target,
                                                  const CNdefRecord &action,
                                                  const CNdefRecord &data);
    static CNdefRecord createGenericControlRecord(unsigned char configuration,
                                                  const CNdefRecord &target,
                                                  NdefRecordAction action,
                                                  const CNdefRecord &data);
    static CNdefRecord createGcTargetRecord(const CNdefRecord &target);
    static CNdefRecord createGcActionRecord(NdefRecordAction action);
    static CNdefRecord createGcActionRecord(const CNdefRecord &action);
    static CNdefRecord createGcDataRecord(const CNdefRecord &data);
    static CNdefRecord getGcTargetRecord(const CNdefRecord &gc);
    static CNdefRecord getGcActionRecord(const CNdefRecord &gc);
    static CNdefRecord getGcDataRecord(const CNdefRecord &gc);

private:
    bool hasIdField() const;
    void makeInvalid();

    CNdefRecordType m_type;
    QByteArray m_id;
    QByteArray m_payload;
    bool m_chunked = false;
    bool m_idFlag = false;
};
