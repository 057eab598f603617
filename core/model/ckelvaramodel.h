#pragma once

#include "celement.h"
#include "celementclass.h"
#include "citem.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What every item model of one description object offers, beside its Qt model base: set-up
// from the description, translations, read-only state, register blocks and feature lookup.
// It also keeps the object's list and bit-field types and answers which an item gets.
class KELVARA_EXPORT CKelvaraModel
{
public:
    static constexpr QColor TABLE_CAPTION_COLOR = QColor(228, 228, 228);

    CKelvaraModel();
    virtual ~CKelvaraModel();

    // True when at least one value element could not become an item.
    virtual bool setupModel(const QList<CElementClass> &classes) = 0;
    virtual void setupTranslationTexts(const QHash<QString, QHash<QString, QString>> &translations) = 0;
    virtual void setReadOnly(bool state) = 0;
    virtual void newMultipleData(QByteArray data) = 0;
    virtual QList<CItem *> itemsWithFeatures(const QStringList &features) const = 0;
    virtual void itemValueChanged() = 0;

    void setupListEntries(const QList<QHash<QString, QString>> &entries);
    void setupBitfieldEntries(const QList<CElement> &entries);
    QString listEntry(const QString &name) const;
    BitfieldDescription bitfieldEntries(const QString &name) const;

protected:
    // Configures a new value item from its attribute table: set-up, then its list texts or
    // bit groups. Returns true when the data type is unknown.
    bool setupValueItem(CItem *item, const QHash<QString, QString> &values,
                        const QString &bitfieldName) const;

    // Class and element items head the rows of their values.
    static bool isHeader(const CItem *item);
    // Caption column of the item views: the caption, headers in bold on the caption colour.
    static QVariant captionData(const CItem *item, int role);
    // The value column's text: the special value text for a number at or below its minimum,
    // otherwise the value and the unit.
    static QString valueText(const CItem *item);
    // The first value item, when hidden, hides its still childless header; a visible sibling
    // created after it does not show it again. Called once the header's values exist.
    static void showHeaderWithVisibleChildren(CItem *header);

    // A register block as the protocol master hands it on: the big-endian start address
    // (0 when the block is shorter than two bytes) and the register bytes after it.
    static quint32 blockAddress(const QByteArray &data);
    static QByteArray blockPayload(const QByteArray &data);

    // Hands the payload to the descendants of the last of the blocks whose "Address_RD" or
    // "Address_RW" is the address and that has descendants, in DataId order. False when no
    // block takes it.
    static bool distributeBlock(const QList<CItem *> &blocks, quint32 address, const QByteArray &payload);

    bool readOnly = false;
    QList<QHash<QString, QString>> listTypes;
    QList<CElement> bitfieldTypes;
};
