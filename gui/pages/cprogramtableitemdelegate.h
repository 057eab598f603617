/*
 * Declares the item delegate that gives list and time cells of a programme table their editors and
 * carries values between editor and cell; cells of other types get no editor.
 */
#pragma once

#include <QItemDelegate>

// Editors of the programme cells: quarter-hour times and list selections.
class CProgramTableItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CProgramTableItemDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
