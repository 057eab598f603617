/*
 * Picks the chart model's items that belong to a group by comparing object names, walking the rows
 * so that the model's order is kept.
 */
#include "selectiongroup.h"

#include "citem.h"
#include "ctablemodel.h"

#include <QSet>
#include <QString>

QList<CItem *> selectionGroupItems(const CTableModel &chartModel, const CItem &group)
{
    QSet<QString> names;
    for (const CItem *member : group.findChildren<CItem *>())
        names.insert(member->objectName());

    QList<CItem *> selected;
    // The chart model's own row count is that of its samples; the item list is the base's.
    const int count = chartModel.CTableModel::rowCount();
    for (int row = 0; row < count; ++row) {
        CItem *item = chartModel.itemAt(row);
        if (!item || !item->isVisible() || !names.contains(item->objectName()))
            continue;
        const int type = item->type();
        // Both type tests are range checks and rely on the order of CItem's type constants.
        if (type >= CItem::TYPE_INT16_T && type <= CItem::TYPE_REAL) {
            selected.append(item);
        } else if (type >= CItem::TYPE_BIT8_T && type <= CItem::TYPE_BIT32_T) {
            selected.append(item);
            // Reached only for an accepted field, so bits below a hidden field are not looked at.
            for (CItem *bit : item->findChildren<CItem *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (bit->isVisible() && names.contains(bit->objectName()))
                    selected.append(bit);
            }
        }
    }
    return selected;
}
