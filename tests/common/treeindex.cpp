/*
 * Finds the column 1 index of a tree item by a depth-first search that compares the internal
 * pointer of each row's column 0 index.
 */
#include "treeindex.h"

#include <QAbstractItemModel>

QModelIndex valueIndex(const QAbstractItemModel *model, const QObject *item, const QModelIndex &parent)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.internalPointer() == item)
            return model->index(row, 1, parent);
        const QModelIndex below = valueIndex(model, item, index);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}
