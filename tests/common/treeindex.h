#pragma once

#include <QModelIndex>

class QAbstractItemModel;
class QObject;

// The value cell of an item on a tree view: the row whose internal pointer is the item, in
// the second column; invalid when the model shows no such item.
QModelIndex valueIndex(const QAbstractItemModel *model, const QObject *item, const QModelIndex &parent = QModelIndex());
