#pragma once

#include <QItemDelegate>
#include <QSet>

// Draws the cells of a tree page and edits the values of its items by their data types.
class CTreeItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CTreeItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Values the device does not hold although a write was meant to bring them there: their
    // value cells are drawn apart, so the page never presents them as the device's.
    void setUnwritten(const QSet<const void *> &items) { unwritten = items; }
    bool isUnwritten(const QModelIndex &index) const;

private:
    QSet<const void *> unwritten;
    QWidget *typedEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
