/*
 * Presents charted items as table rows plus a closing time row, computing cell text on demand from
 * the items and from stored value sets. Live and marker sets arrive as hashes keyed by item object
 * name, with the time under its own key; a new marker set also recomputes the difference. Item
 * signals and new data end in one announcement that makes views read the cells again. Items are
 * borrowed pointers, so removal and destruction both have to take the row out.
 */
#include "cmarkertablemodel.h"

#include "citem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTime>

namespace {

// The order is relied on: headerData() indexes its captions by it, data() right-aligns from
// ColumnMarker1 onwards, and the marker columns minus ColumnMarker1 give 0 and 1 as indexes into
// markerValues.
enum Column { ColumnColor, ColumnUnit, ColumnLive, ColumnMarker1, ColumnMarker2, ColumnDifference, ColumnCount };

const qint64 MsecsPerDay = 24 * 60 * 60 * 1000;

// The untranslated key of the time entry, so lookups do not depend on the display language.
QString timeKey()
{
    return QString::fromLatin1(CItemTexts::AxisXDataName);
}

QString dateTimeText(const QVariant &value)
{
    return value.toDateTime().toString(CItem::dateTimeFormat(true));
}

} // namespace

CMarkerTableModel::CMarkerTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , markerValues({QVariantHash(), QVariantHash()})
{
}

int CMarkerTableModel::rowCount(const QModelIndex &parent) const
{
    // A table: cells have no children.
    return parent.isValid() ? 0 : items.size() + 1;
}

int CMarkerTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CMarkerTableModel::data(const QModelIndex &index, int role) const
{
    // A row equal to items.size() is valid: with three items, rows 0 to 2 are items and row 3 is
    // the time.
    if (!index.isValid() || index.row() > items.size() || index.column() >= ColumnCount)
        return QVariant();
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return column >= ColumnMarker1 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    const bool timeRow = index.row() == items.size();
    if (role == Qt::UserRole && column == ColumnColor && !timeRow)
        return items.at(index.row())->color();
    // The table has no room for the names beside the charts: hovering a row names its line.
    if (role == Qt::ToolTipRole && !timeRow)
        return items.at(index.row())->extendedCaption();
    if (role != Qt::DisplayRole)
        return QVariant();
    return timeRow ? timeData(column) : itemData(items.at(index.row()), column);
}

QVariant CMarkerTableModel::itemData(const CItem *item, int column) const
{
    switch (column) {
    case ColumnUnit:
        return item->unit();
    case ColumnLive:
        // The live hash only decides whether the cell is filled; the text comes from the item's
        // current value. After resetData() the cell therefore stays blank until live data arrives
        // again.
        return liveValues.isEmpty() ? QVariant() : QVariant(item->toValueString());
    case ColumnMarker1:
    case ColumnMarker2: {
        const QVariantHash &marker = markerValues.at(column - ColumnMarker1);
        if (marker.isEmpty())
            return QVariant();
        // Marker values are stored raw and formatted on each read, so the text follows the item's
        // present formatting.
        return item->valueFormatedToString(marker.value(item->objectName()), false);
    }
    case ColumnDifference:
        if (difference.isEmpty())
            return QVariant();
        return item->valueFormatedToString(difference.value(item->objectName()), false);
    default:
        return QVariant();
    }
}

// Under a day the span reads as a time; longer ones lead with their days, and a marker 2
// before marker 1 gives a minus sign.
QString CMarkerTableModel::spanText(qint64 msecs) const
{
    const QString sign = msecs < 0 ? QStringLiteral("-") : QString();
    // Taken as a magnitude in 64 bits: no span of dates overflows it.
    const quint64 magnitude = msecs < 0 ? quint64(0) - quint64(msecs) : quint64(msecs);
    const quint64 days = magnitude / quint64(MsecsPerDay);
    // The remainder is below 86,400,000, so it fits an int and addMSecs() does not wrap past
    // midnight. For -90,061,500 ms, days is 1 and the remainder 3,661,500, which untranslated
    // reads "-1 d 01:01:01,500".
    const QString time = QTime(0, 0).addMSecs(int(magnitude % quint64(MsecsPerDay))).toString(tr("hh:mm:ss,zzz"));
    if (days == 0)
        return sign + time;
    return sign + tr("%1 d %2").arg(days).arg(time);
}

QVariant CMarkerTableModel::timeData(int column) const
{
    switch (column) {
    case ColumnColor:
        return tr("Timestamp");
    case ColumnUnit:
        return QStringLiteral(" %1").arg(tr("sec"));
    case ColumnLive:
        return liveValues.isEmpty() ? QVariant() : QVariant(dateTimeText(liveValues.value(timeKey())));
    case ColumnMarker1:
    case ColumnMarker2: {
        const QVariantHash &marker = markerValues.at(column - ColumnMarker1);
        return marker.isEmpty() ? QVariant() : QVariant(dateTimeText(marker.value(timeKey())));
    }
    case ColumnDifference:
        if (difference.isEmpty())
            return QVariant();
        // The time entry of the difference is a count of milliseconds, not a date, unlike the time
        // entries of the live and marker sets.
        return spanText(difference.value(timeKey()).toLongLong());
    default:
        return QVariant();
    }
}

QVariant CMarkerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section >= 0 ? QVariant(QStringLiteral("%1").arg(section + 1)) : QVariant();
    static const char *const headers[ColumnCount] = {
        CItemTexts::ItemTextModelColor,   CItemTexts::ItemTextModelUnit,    CItemTexts::ItemTextModelLive,
        CItemTexts::ItemTextModelMarker1, CItemTexts::ItemTextModelMarker2, CItemTexts::ItemTextModelMarkerDiff};
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    return QCoreApplication::translate("CItem", headers[section]);
}

void CMarkerTableModel::appendItem(CItem *item)
{
    if (!item)
        return;
    const int row = items.size();
    beginInsertRows(QModelIndex(), row, row);
    items.append(item);
    endInsertRows();
    connect(item, SIGNAL(valueChanged(QVariant)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(unitChanged(QString)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(decimalFactorChanged(double)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(precisionChanged(double)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(visibleChanged(bool)), this, SLOT(itemValueChanged()));
    // The items belong to the core's models; a row must not outlive its item.
    connect(item, &QObject::destroyed, this, &CMarkerTableModel::forgetItem);
    // Emitted after the insertion is complete, so receivers already find the new row in the model.
    emit itemAppended(row, item);
}

void CMarkerTableModel::removeItem(CItem *item)
{
    // A null or unknown item is not in the list, gives -1 and changes nothing.
    const int row = items.indexOf(item);
    if (row < 0)
        return;
    // Every reselection appends the item again; old connections would multiply the updates.
    disconnect(item, nullptr, this, nullptr);
    beginRemoveRows(QModelIndex(), row, row);
    items.removeAt(row);
    endRemoveRows();
    emit itemRemoved(row, item);
}

// Runs from the item's destroyed signal. Unlike removeItem() it emits no itemRemoved, which would
// hand receivers a pointer to an object being destroyed.
void CMarkerTableModel::forgetItem(QObject *item)
{
    // Only the address is compared: the item's own members are gone by now.
    for (int row = items.size() - 1; row >= 0; --row) {
        if (static_cast<QObject *>(items.at(row)) != item)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        items.removeAt(row);
        endRemoveRows();
    }
}

void CMarkerTableModel::resetData()
{
    liveValues.clear();
    // Two empty entries, not an empty list: the cell functions and updateDifference() access
    // indexes 0 and 1 unchecked.
    markerValues = {QVariantHash(), QVariantHash()};
    difference.clear();
    announceAll();
}

void CMarkerTableModel::setLiveData(QVariantHash data)
{
    liveValues = data;
    announceAll();
}

void CMarkerTableModel::setMarkerData(int number, QVariantHash data)
{
    if (number < 0 || number > 1)
        return;
    markerValues[number] = data;
    // Has to follow the assignment, as it reads both stored marker sets.
    updateDifference();
    announceAll();
}

void CMarkerTableModel::itemValueChanged()
{
    announceAll();
}

// Rebuilds the difference as marker 2 minus marker 1, so 10.5 and 12 give 1.5. Only keys present
// in both sets get an entry; with either marker empty the result is empty and the column stays
// blank.
void CMarkerTableModel::updateDifference()
{
    difference.clear();
    const QVariantHash &first = markerValues.at(0);
    const QVariantHash &second = markerValues.at(1);
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        if (!second.contains(it.key()))
            continue;
        if (it.key() == timeKey()) {
            // The signed span in milliseconds: records and logger data often cover many days.
            difference.insert(it.key(), it.value().toDateTime().msecsTo(second.value(it.key()).toDateTime()));
        } else {
            difference.insert(it.key(), second.value(it.key()).toDouble() - it.value().toDouble());
        }
    }
}

void CMarkerTableModel::announceAll()
{
    emit dataChanged(QModelIndex(), QModelIndex());
}
