/*
 * Draws the cells outside column 0 as check marks and flips a cell's value in place on a mouse
 * release. No editor comes between: the click writes to the model with the edit role, and painting
 * reads the display role. The model therefore has to turn an edit-role write into a new display
 * value, or the mark would not change and the next click would write the same value again.
 */
#include "ccheckboxdelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>

CCheckboxDelegate::CCheckboxDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

QWidget *CCheckboxDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr;
}

void CCheckboxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The cast also covers a null editor, which is all that createEditor hands out.
    if (auto *box = qobject_cast<QCheckBox *>(editor))
        box->setChecked(index.data(Qt::DisplayRole).toBool());
}

void CCheckboxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QCheckBox *>(editor))
        model->setData(index, box->isChecked(), Qt::EditRole);
}

void CCheckboxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() == 0) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const Qt::CheckState state = index.data(Qt::DisplayRole).toBool() ? Qt::Checked : Qt::Unchecked;
    // The indicator in its own size, centred: stretched over the cell it shows as a stray tick.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    // Centring a 13 by 13 indicator in a 100 by 30 cell puts it 44 pixels from the left and 9 from
    // the top.
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
    drawCheck(painter, option, QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect), state);
    drawFocus(painter, option, option.rect);
}

bool CCheckboxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        model->setData(index, !index.data(Qt::DisplayRole).toBool(), Qt::EditRole);
        event->accept();
    }
    return QItemDelegate::editorEvent(event, model, option, index);
}
