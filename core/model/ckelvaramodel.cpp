/*
 * Gives the item models their shared logic: matching description types to value items, building
 * cell texts and spreading register blocks over items. The list and bit-field types have to be
 * stored first, because setupValueItem looks them up by name while it configures an item, and a
 * later change of the types does not reach items already configured. For incoming data,
 * blockAddress and blockPayload split the raw bytes, then distributeBlock walks the descendants of
 * the matching block with one running offset. The display helpers keep no state and read the item
 * on each call.
 */
#include "ckelvaramodel.h"

#include <QFont>

#include "cfunctionalfeature.h"

#include <QtEndian>

#include <algorithm>

namespace {

const QString ListAttribute = QStringLiteral("List");
const QString VisibleFalse = QStringLiteral("false");

// Description texts name bit counts far beyond 32; the item's bit coding treats any length of
// 64 and more alike, so the count is kept there and positions cannot overflow.
constexpr uint MaxBitCount = 64;

bool isOneOf(const QString &text, const QStringList &a, const QStringList &b = {},
             const QStringList &c = {})
{
    return a.contains(text) || b.contains(text) || c.contains(text);
}

// Only numeric and version types qualify, and only when the item has a special text. The limit
// itself counts: with a minimum of 0, a value of 0 shows the text and 1 does not.
bool showsSpecialValue(const CItem *item)
{
    if (item->specialValueText().isEmpty())
        return false;
    switch (item->type()) {
    case CItem::TYPE_INT16_T:
    case CItem::TYPE_UINT16_T:
    case CItem::TYPE_INT8_T:
    case CItem::TYPE_UINT8_T:
    case CItem::TYPE_INT32_T:
    case CItem::TYPE_UINT32_T:
    case CItem::TYPE_REAL:
    case CItem::TYPE_VERSION16_T:
    case CItem::TYPE_VERSION32_T:
        break;
    default:
        return false;
    }
    bool ok = false;
    double value = item->value().toDouble(&ok);
    // A value that does not convert counts as 0, so it shows the special text when the minimum is
    // 0 but not when it is -10.
    if (!ok)
        value = 0.0;
    return value <= item->min();
}

QList<CItem *> itemDescendants(const CItem *item)
{
    return item->findChildren<CItem *>(QString(), Qt::FindChildrenRecursively);
}

} // namespace

CKelvaraModel::CKelvaraModel() = default;

CKelvaraModel::~CKelvaraModel()
{
    listTypes.clear();
    bitfieldTypes.clear();
}

void CKelvaraModel::setupListEntries(const QList<QHash<QString, QString>> &entries)
{
    listTypes = entries;
}

void CKelvaraModel::setupBitfieldEntries(const QList<CElement> &entries)
{
    bitfieldTypes = entries;
}

QString CKelvaraModel::listEntry(const QString &name) const
{
    // The type's name only has to occur somewhere inside the item name, and the first match wins,
    // so the order of the entries matters when one type name is part of another.
    for (const QHash<QString, QString> &type : listTypes) {
        if (name.contains(type.value(CItem::PARA_ATTRIBUTE_PARAMETER)))
            return type.value(ListAttribute);
    }
    return QString();
}

BitfieldDescription CKelvaraModel::bitfieldEntries(const QString &name) const
{
    BitfieldDescription groups;
    const auto type = std::find_if(bitfieldTypes.cbegin(), bitfieldTypes.cend(),
                                   [&name](const CElement &e) { return name.contains(e.name); });
    if (type == bitfieldTypes.cend())
        return groups;

    // Each group is keyed by its first bit, the sum of the widths before it: widths 2, 1 and 4
    // give positions 0, 2 and 3. A width that is not a number counts as 0 and does not move the
    // position.
    int position = 0;
    for (const QHash<QString, QString> &values : type->values) {
        bool ok = false;
        uint bits = values.value(CItem::PARA_ATTRIBUTE_DEFAULT).toUInt(&ok, 10);
        if (!ok)
            bits = 0;
        bits = qMin(bits, MaxBitCount);
        QStringList texts = values.value(ListAttribute).split(QLatin1Char(','));
        // A group of n bits has 2^n values, so surplus texts are dropped from the end: with 2
        // bits, "a,b,c,d,e" becomes "a,b,c,d". From 31 bits on the shift would overflow an int, so
        // such lists stay uncut.
        if (bits < 31) {
            const int most = 1 << bits;
            while (texts.size() > most)
                texts.removeLast();
        }
        CBitDescription group;
        group.name = values.value(CItem::PARA_ATTRIBUTE_PARAMETER);
        group.bitLength = int(bits);
        // Only the exact text "false" hides a group; a missing attribute leaves it visible.
        group.visible = values.value(CItem::PARA_ATTRIBUTE_VISIBILITY) != VisibleFalse;
        group.text = values.value(CItem::PARA_ATTRIBUTE_TEXT);
        group.list = texts.join(QLatin1Char(','));
        groups.insert(position, group);
        position += int(bits);
    }
    return groups;
}

bool CKelvaraModel::setupValueItem(CItem *item, const QHash<QString, QString> &values,
                                   const QString &bitfieldName) const
{
    // A failed set-up does not end the method; the type lookup still runs and the caller decides
    // what to do with the item. The list lookup goes by the item's object name, which therefore
    // has to be set before this call.
    const bool failed = item->setup(values);
    const auto type = values.constFind(CItem::PARA_ATTRIBUTE_DATATYPE);
    if (type != values.cend()) {
        const QString text = type.value().toLower();
        if (isOneOf(text, CItem::DATA_TYPES_LIST16_T, CItem::DATA_TYPES_LIST32_T))
            item->setTextList(listEntry(item->objectName()));
        else if (isOneOf(text, CItem::DATA_TYPES_BIT8_T, CItem::DATA_TYPES_BIT16_T, CItem::DATA_TYPES_BIT32_T))
            item->setBitfieldEntries(bitfieldEntries(bitfieldName));
    }
    return failed;
}

bool CKelvaraModel::isHeader(const CItem *item)
{
    return item->type() == CItem::TYPE_CLASS || item->type() == CItem::TYPE_ELEMENT;
}

QVariant CKelvaraModel::captionData(const CItem *item, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return item->caption();
    case Qt::FontRole:
        if (isHeader(item)) {
            QFont font;
            font.setWeight(75);
            return font;
        }
        return QVariant();
    case Qt::BackgroundRole:
        return isHeader(item) ? QVariant(TABLE_CAPTION_COLOR) : QVariant();
    default:
        return QVariant();
    }
}

QString CKelvaraModel::valueText(const CItem *item)
{
    if (showsSpecialValue(item))
        return item->specialValueText();
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the value text
    // is not taken for the place of the unit.
    return QStringLiteral("%1 %2").arg(item->toValueString(), item->unit());
}

void CKelvaraModel::showHeaderWithVisibleChildren(CItem *header)
{
    // This only ever shows a header; one whose children are all hidden keeps the state it has.
    if (!header->isVisible() && header->hasVisibleChildren())
        header->setVisible(true);
}

quint32 CKelvaraModel::blockAddress(const QByteArray &data)
{
    if (data.size() < 2)
        return 0;
    // The bytes 0x01 0x2C give address 300.
    return qFromBigEndian<quint16>(data.constData());
}

QByteArray CKelvaraModel::blockPayload(const QByteArray &data)
{
    // A block too short for an address is passed on whole, matching blockAddress, which reports 0
    // for it.
    return data.size() < 2 ? data : data.mid(2);
}

bool CKelvaraModel::distributeBlock(const QList<CItem *> &blocks, quint32 address, const QByteArray &payload)
{
    const QStringList addressFeatures = {CFunctionalFeature::Feature_Attribute_Addr_RD,
                                         CFunctionalFeature::Feature_Attribute_Addr_RW};
    QList<CItem *> targets;
    // Later matches replace earlier ones, so the order of the blocks decides between two with the
    // same address. A match without descendants leaves an earlier find in place.
    for (const CItem *block : blocks) {
        for (const QString &feature : addressFeatures) {
            if (!block->hasFeature(feature) || block->feature(feature).toUInt() != address)
                continue;
            const QList<CItem *> below = itemDescendants(block);
            if (!below.isEmpty())
                targets = below;
        }
    }
    if (targets.isEmpty())
        return false;

    // The sort has to be stable: items sharing an id keep their child order, and that order
    // decides which of them is tried first below.
    std::stable_sort(targets.begin(), targets.end(), idLessThen);
    // Walking the ids that are present instead of counting up to the largest keeps a huge
    // DataId from costing a loop of that length; absent ids consume nothing either way.
    int offset = 0;
    // Items with a negative id take no part in the block and are skipped before any byte is handed
    // out.
    auto it = std::find_if(targets.cbegin(), targets.cend(), [](const CItem *t) { return t->id() >= 0; });
    while (it != targets.cend() && offset < payload.size()) {
        const int id = (*it)->id();
        const auto groupEnd = std::find_if(it, targets.cend(), [id](const CItem *t) { return t->id() != id; });
        const int left = payload.size() - offset;
        // Of the items sharing an id, only the first that fits the remaining bytes is filled. With
        // 3 bytes and ids 1, 2 and 3 of lengths 2, 4 and 1, id 1 takes the first two bytes, id 2
        // does not fit and consumes nothing, and id 3 takes the last byte.
        const auto taker = std::find_if(it, groupEnd, [left](const CItem *t) { return t->dataLength() <= left; });
        if (taker != groupEnd) {
            const int length = (*taker)->dataLength();
            (*taker)->setData(payload.mid(offset, length));
            offset += length;
        }
        it = groupEnd;
    }
    // True means that a block with this address was found, even if the payload was empty or too
    // short for its items.
    return true;
}
