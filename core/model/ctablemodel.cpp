/*
 * Presents the items of one description object as a two-column Qt table and keeps the attached
 * views informed of changes. setupModel builds a class, element and value tree by QObject
 * parentage, while appendItem adds each item to the flat row list and connects its signals. From
 * then on a change in an item reaches itemValueChanged, which finds the row through sender() and
 * announces the value cell. Register blocks enter through newMultipleData and are spread by the
 * base class. An item that is destroyed passes through forgetItem, and the methods that walk the
 * rows skip it while its removal is under way.
 */
#include "ctablemodel.h"

#include "cfunctionalfeature.h"

#include <QCoreApplication>
#include <QFont>

#include <algorithm>

namespace {

const QString DataPrefix = QStringLiteral("data_");

} // namespace

CTableModel::CTableModel(const QString &name, QObject *parent)
    : QAbstractTableModel(parent)
{
    setObjectName(name);
}

CTableModel::~CTableModel()
{
    // This drops pointers only. The items made by setupModel are descendants of the model and are
    // deleted by the QObject destructor.
    items.clear();
}

int CTableModel::rowCount(const QModelIndex &parent) const
{
    // Rows exist at the top only; a cell has no children.
    return parent.isValid() ? 0 : items.size();
}

int CTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CTableModel::data(const QModelIndex &index, int role) const
{
    // itemAt also returns null for an item under destruction, so a view asking during the row's
    // removal gets an empty cell.
    const CItem *item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item)
        return QVariant();
    switch (index.column()) {
    case 0:
        return captionData(item, role);
    case 1:
        switch (role) {
        case Qt::DisplayRole:
            return valueText(item);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return isHeader(item) ? QVariant(TABLE_CAPTION_COLOR) : QVariant();
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QVariant CTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    return QCoreApplication::translate("CItem", section == 0 ? CItemTexts::ItemTextModelCaption
                                                             : CItemTexts::ItemTextModelValue);
}

// Rows are appended from the inside out: a class with one element of two values gives the rows
// value, value, element, class. A second call adds further rows after the existing ones.
bool CTableModel::setupModel(const QList<CElementClass> &classes)
{
    bool failed = false;
    for (const CElementClass &elementClass : classes) {
        auto *classItem = new CItem(this);
        classItem->setType(CItem::TYPE_CLASS);
        classItem->setObjectName(elementClass.name);
        classItem->setCaption(elementClass.text);
        classItem->setFeatures(elementClass.features);

        for (const CElement &element : elementClass.elements) {
            auto *elementItem = new CItem(classItem);
            elementItem->setType(CItem::TYPE_ELEMENT);
            elementItem->setObjectName(element.name);
            elementItem->setCaption(element.text);

            for (const QHash<QString, QString> &values : element.values) {
                auto *item = new CItem(elementItem);
                // Connected before the set-up below, so that a visibility change made during
                // set-up already reaches the element.
                connect(item, SIGNAL(visibleChanged(bool)), elementItem, SLOT(childVisibilityChanged(bool)));
                if (values.contains(CItem::PARA_ATTRIBUTE_PARAMETER))
                    item->setObjectName(element.name + QLatin1Char('_')
                                        + values.value(CItem::PARA_ATTRIBUTE_PARAMETER));
                // remove() works in place, hence the copy that leaves the object name untouched.
                // An item named "data_Status_Bits" looks up its bit groups as "Status_Bits".
                const QString bitfieldName = QString(item->objectName()).remove(DataPrefix);
                // A value that fails gets no row but stays a child of its element, and the
                // remaining values are still processed.
                if (setupValueItem(item, values, bitfieldName))
                    failed = true;
                else
                    appendItem(item);
            }
            // Done before the element is appended, so the change of visibility is not yet
            // connected to the model and announces nothing for a row that does not exist.
            showHeaderWithVisibleChildren(elementItem);
            appendItem(elementItem);
        }
        appendItem(classItem);
    }
    return failed;
}

void CTableModel::setupTranslationTexts(const QHash<QString, QHash<QString, QString>> &translations)
{
    for (CItem *item : qAsConst(items)) {
        if (!isDying(item))
            item->setupTranslations(translations);
    }
}

// The new row is always the last one, and the list changes strictly between beginInsertRows and
// endInsertRows, as Qt requires of a model.
void CTableModel::appendItem(CItem *item)
{
    const int row = items.size();
    beginInsertRows(QModelIndex(), row, row);
    connect(item, SIGNAL(valueChanged(QVariant)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(unitChanged(QString)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(decimalFactorChanged(double)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(precisionChanged(double)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(visibleChanged(bool)), this, SLOT(itemValueChanged()));
    // No row moves when an item is shown or hidden, but views that hide rows of hidden items
    // lay out again; the announcement comes in its complete form.
    connect(item, &CItem::visibleChanged, this, [this]() {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    });
    connect(item, SIGNAL(chartVisibleChanged(bool)), this, SIGNAL(itemChartVisibleChanged(bool)));
    // Rows of other models' items must not outlive them.
    connect(item, &QObject::destroyed, this, [this, item]() { forgetItem(item); });
    items.append(item);
    endInsertRows();
}

// One matching feature is enough, and an empty feature list finds nothing. The result keeps row
// order, on which distributeBlock depends: after setupModel a class follows its elements, so it
// wins over them at an equal address.
QList<CItem *> CTableModel::itemsWithFeatures(const QStringList &features) const
{
    QList<CItem *> found;
    for (CItem *item : items) {
        if (isDying(item))
            continue;
        const bool has = std::any_of(features.cbegin(), features.cend(),
                                     [item](const QString &f) { return item->hasFeature(f); });
        if (has)
            found.append(item);
    }
    return found;
}

CItem *CTableModel::itemAt(int row) const
{
    if (row < 0 || row >= items.size() || isDying(items.at(row)))
        return nullptr;
    return items.at(row);
}

CItem *CTableModel::itemByCaption(const QString &caption) const
{
    for (CItem *item : items) {
        // Class and value items with the same caption are passed over, and of several matching
        // elements the one in the lowest row is returned.
        if (!isDying(item) && item->type() == CItem::TYPE_ELEMENT && item->caption() == caption)
            return item;
    }
    return nullptr;
}

void CTableModel::updateModelTranslation(const QString &languageId)
{
    for (CItem *item : qAsConst(items)) {
        if (!isDying(item))
            item->setLanguageId(languageId);
    }
}

void CTableModel::itemValueAtIndexChanged(const QModelIndex &index)
{
    // An index of another model is ignored, since announcing it here would point views at the
    // wrong cell.
    if (index.row() >= 0 && index.model() == this)
        emit dataChanged(index, index);
}

void CTableModel::setReadOnly(bool state)
{
    readOnly = state;
    // The state goes to the items present at this moment; appendItem does not pass it on to later
    // ones.
    for (CItem *item : qAsConst(items)) {
        if (!isDying(item))
            item->setReadOnly(state);
    }
}

void CTableModel::newMultipleData(QByteArray data)
{
    const QList<CItem *> blocks = itemsWithFeatures(
        {CFunctionalFeature::Feature_Attribute_Addr_RD, CFunctionalFeature::Feature_Attribute_Addr_RW});
    const QByteArray payload = blockPayload(data);
    // The signal carries the register bytes without the address, and is sent only when a block
    // took them: 00 64 12 34 is offered to address 100 and reported as 12 34.
    if (distributeBlock(blocks, blockAddress(data), payload))
        emit dataFinished(payload);
}

void CTableModel::forgetItem(CItem *item)
{
    // The item's own members are gone by now; the pointer serves only to find its rows.
    if (!items.contains(item))
        return;
    // Marked before the removal starts, because beginRemoveRows makes views and proxies react
    // while the row still exists, and they may read it.
    dyingItems.append(item);
    // An item appended more than once has several rows, so the search repeats until none is left.
    // Going from the end keeps the earlier row numbers valid.
    for (int r = items.lastIndexOf(item); r >= 0; r = items.lastIndexOf(item)) {
        beginRemoveRows(QModelIndex(), r, r);
        items.removeAt(r);
        endRemoveRows();
    }
    // The mark has to go again, since a new item may be created at the same address and would
    // otherwise read as empty.
    dyingItems.removeOne(item);
}

void CTableModel::itemValueChanged()
{
    // sender() is set only while a signal is being delivered; a direct call finds no item and does
    // nothing.
    auto *item = qobject_cast<CItem *>(sender());
    const int row = item ? items.indexOf(item) : -1;
    if (row < 0)
        return;
    // Only the value column is announced, whichever of the connected signals arrived.
    const QModelIndex cell = index(row, 1);
    emit dataChanged(cell, cell);
}
