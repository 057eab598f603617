/*
 * Presents items as a flat table and lends palette colours to those drawn in the charts. A request
 * by name goes through setItemVisible, which picks or releases a colour and then writes colour and
 * visibility through setData. The count of shown items follows the items' chartVisibleChanged
 * signals, connected in appendItem, and not the requests themselves. The palette grows in
 * appendItem too, so items have to enter the model that way.
 */
#include "cselecttablemodel.h"

#include "citem.h"

#include <QColor>
#include <QCoreApplication>

namespace {

// The values are the column numbers views use: the delegate's AxisColumn relies on ColumnAxis
// being 2, and the titles in headerData follow this order up to ColumnColor.
enum Column { ColumnCaption, ColumnType, ColumnAxis, ColumnUnit, ColumnColor, ColumnVisible, ColumnCount };

const int ChartVisibleRole = Qt::UserRole + 1;
// Lower-case #rrggbb is the form QColor::name() returns; setColorUsed compares names as text, so
// another spelling would not be found.
const char *const BaseColors[] = {"#0055ff", "#ff0000", "#00aa00", "#ffff00",
                                  "#fbaa00", "#ff55ff", "#aa55ff", "#aa5500"};
const int BaseColorCount = int(sizeof(BaseColors) / sizeof(BaseColors[0]));
// The next eight, apart from those and from each other, so that the values of one group keep
// lines of colours that tell them apart; only beyond them come darker shades of all sixteen.
const char *const MoreColors[] = {"#00aaaa", "#800000", "#000080", "#556b2f",
                                  "#808080", "#ff00aa", "#ff8080", "#00bfff"};
const int DistinctColorCount = BaseColorCount + int(sizeof(MoreColors) / sizeof(MoreColors[0]));

// Takes 0 to 15: 7 gives the last base colour, 8 the first of MoreColors. Callers keep the index
// below DistinctColorCount.
QColor distinctColor(int index)
{
    return QColor(QString::fromLatin1(index < BaseColorCount ? BaseColors[index] : MoreColors[index - BaseColorCount]));
}

// The lookup runs on each call, so a newly installed translator takes effect the next time a view
// asks for the text.
QString itemText(const char *text)
{
    return QCoreApplication::translate("CItem", text);
}

QVariant leftAligned()
{
    return int(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

CSelectTableModel::CSelectTableModel(QObject *parent)
    : CTableModel(QString(), parent)
{
    for (const char *name : BaseColors)
        palette.append({QString::fromLatin1(name), false});
}

int CSelectTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : items.size();
}

int CSelectTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CSelectTableModel::data(const QModelIndex &index, int role) const
{
    const CItem *item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item)
        return QVariant();
    switch (index.column()) {
    case ColumnCaption:
    case ColumnType:
    case ColumnAxis:
        if (role == Qt::TextAlignmentRole)
            return leftAligned();
        if (role != Qt::DisplayRole)
            return QVariant();
        if (index.column() == ColumnCaption)
            return item->caption();
        if (index.column() == ColumnType)
            return itemText(item->type() == CItem::TYPE_BIT ? CItemTexts::ItemTextDigital : CItemTexts::ItemTextAnalog);
        return itemText(item->yAxis() == 1 ? CItemTexts::ItemTextAxisRight : CItemTexts::ItemTextAxisLeft);
    case ColumnUnit:
        return role == Qt::DisplayRole ? QVariant(item->unit()) : QVariant();
    case ColumnColor:
        return role == Qt::UserRole ? QVariant(item->color()) : QVariant();
    case ColumnVisible:
        return role == ChartVisibleRole ? QVariant(item->isChartVisible()) : QVariant();
    default:
        return QVariant();
    }
}

bool CSelectTableModel::isWritable(const CItem *item) const
{
    return !readOnly && item && !item->isReadOnly();
}

bool CSelectTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A row number means nothing across models: an index of another model could select an
    // unrelated item, so it becomes null here and isWritable refuses it.
    CItem *item = index.isValid() && index.model() == this ? itemAt(index.row()) : nullptr;
    if (role != Qt::EditRole || !isWritable(item))
        return false;
    switch (index.column()) {
    case ColumnColor: {
        // Must run before setColor, while the item still holds the colour to be released.
        setColorUsed(item->color().name(), false);
        QColor color;
        color.setNamedColor(value.toString());
        item->setColor(color);
        return true;
    }
    case ColumnVisible:
        item->setChartVisible(value.toBool());
        return true;
    case ColumnAxis:
        item->setYAxis(value.toInt());
        return true;
    default:
        return false;
    }
}

QVariant CSelectTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return leftAligned();
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    static const char *const headers[] = {CItemTexts::ItemTextModelCaption, CItemTexts::ItemTextModelType,
                                          CItemTexts::ItemTextModelAxis, CItemTexts::ItemTextModelUnit,
                                          CItemTexts::ItemTextModelColor};
    // The visibility column has no title; headers ends at ColumnColor, so this limit also keeps
    // the access inside the array.
    if (section < 0 || section > ColumnColor)
        return QVariant();
    return itemText(headers[section]);
}

Qt::ItemFlags CSelectTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = CTableModel::flags(index);
    if (index.isValid() && index.column() == ColumnAxis && !readOnly && itemAt(index.row()))
        result |= Qt::ItemIsEditable;
    return result;
}

void CSelectTableModel::appendItem(CItem *item)
{
    CTableModel::appendItem(item);
    connect(item, SIGNAL(chartVisibleChanged(bool)), this, SLOT(itemSelectionChanged(bool)));
    // From eight items on, each new item brings one more colour: eight more distinct ones,
    // then darker shades of the sixteen.
    const int n = items.size();
    if (n >= DistinctColorCount) {
        // With n = 33, 33 % 16 = 1 picks #ff0000 and 33 / 16 = 2 gives darker(120); each further
        // round of sixteen adds 10.
        const QColor base = distinctColor(n % DistinctColorCount);
        palette.append({base.darker(100 + 10 * (n / DistinctColorCount)).name(), false});
    } else if (n >= BaseColorCount) {
        palette.append({distinctColor(n).name(), false});
    }
}

void CSelectTableModel::setItemVisible(QString name, bool state)
{
    for (int row = 0; row < items.size(); ++row) {
        CItem *item = itemAt(row);
        // Items already in the wanted state are passed over, so a repeated request neither takes a
        // second colour nor releases one twice.
        if (!item || item->objectName() != name || item->isChartVisible() == state)
            continue;
        // A refused change must not touch the palette: its colour would be lost or leak.
        if (!isWritable(item))
            continue;
        // Stays empty when hiding, which makes setData store an invalid colour; the next showing
        // then takes the first free palette entry.
        QString colorName;
        if (!state) {
            setColorUsed(item->color().name(), false);
        } else if (!item->color().isValid()) {
            for (QPair<QString, bool> &entry : palette) {
                if (!entry.second) {
                    entry.second = true;
                    colorName = entry.first;
                    break;
                }
            }
        } else {
            colorName = item->color().name();
        }
        // Colour goes before visibility, so whatever reacts to chartVisibleChanged finds the new
        // colour in place.
        setData(index(row, ColumnColor), colorName, Qt::EditRole);
        setData(index(row, ColumnVisible), state, Qt::EditRole);
    }
}

void CSelectTableModel::setItemVisible(QString name)
{
    setItemVisible(name, true);
}

void CSelectTableModel::showItem(QString name)
{
    setItemVisible(name, true);
}

void CSelectTableModel::hideItem(QString name)
{
    setItemVisible(name, false);
}

void CSelectTableModel::itemSelectionChanged(bool state)
{
    // sender() is set only while a signal is being delivered, so this slot depends on being
    // invoked through the connection.
    auto *item = qobject_cast<CItem *>(sender());
    if (state) {
        ++selectedCount;
        emit itemSelected(item);
    } else {
        selectedCount = qMax(0, selectedCount - 1);
        emit itemDeselected(item);
    }
    emit itemSelectionCountChanged(selectedCount);
}

void CSelectTableModel::setColorUsed(const QString &name, bool used)
{
    for (QPair<QString, bool> &entry : palette) {
        // Testing the flag along with the name lets entries that share a name be taken and
        // released one by one; a name outside the palette changes nothing.
        if (entry.first == name && entry.second != used) {
            entry.second = used;
            return;
        }
    }
}
