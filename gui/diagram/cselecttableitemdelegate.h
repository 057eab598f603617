#pragma once

#include <QItemDelegate>

// The axis column's editor of the selection tables: a box with "left" and "right".
class CSelectTableItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CSelectTableItemDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
