/*
 * Opens an editor inside a programme table cell, fills it from the CItem behind the cell and
 * writes the edited value back to that item. createEditor() picks the editor by the item's data
 * type, while setEditorData() and setModelData() go by the class of the editor they are handed.
 * The delegate keeps no state of its own between these calls.
 */
#include "cprogramtableitemdelegate.h"

#include "citem.h"
#include "cprogramtablemodel.h"
#include "ctimeedit.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

CItem *cellAt(const QModelIndex &index)
{
    // The cast gives null for an invalid index or another model class, and the callers then return
    // early.
    const auto *model = qobject_cast<const CProgramTableModel *>(index.model());
    return model ? model->itemAt(index) : nullptr;
}

bool isList(const CItem *cell)
{
    return cell->type() == CItem::TYPE_LIST16_T || cell->type() == CItem::TYPE_LIST32_T;
}

bool isTime(const CItem *cell)
{
    return cell->type() == CItem::TYPE_CHAR_TIME15_T || cell->type() == CItem::TYPE_SHORT_TIME15_T
           || cell->type() == CItem::TYPE_LONG_TIME15_T;
}

} // namespace

CProgramTableItemDelegate::CProgramTableItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

QWidget *CProgramTableItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                 const QModelIndex &index) const
{
    const CItem *cell = cellAt(index);
    if (!cell)
        return nullptr;
    if (isList(cell)) {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        // An editable box with a read-only line allows right-aligned text while the user can still
        // only pick from the list.
        box->lineEdit()->setReadOnly(true);
        box->lineEdit()->setAlignment(Qt::AlignRight);
        box->addItems(cell->texte());
        for (int i = 0; i < box->count(); ++i)
            box->setItemData(i, int(Qt::AlignRight), Qt::TextAlignmentRole);
        return box;
    }
    if (isTime(cell)) {
        auto *edit = new CTimeEdit(parent);
        edit->setAlignment(Qt::AlignRight);
        edit->setSpecialText(cell->specialValueText());
        return edit;
    }
    // The table model marks every valid index as editable, so returning no editor is what keeps
    // cells of other types closed.
    return nullptr;
}

void CProgramTableItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const CItem *cell = cellAt(index);
    if (!cell)
        return;
    // A list item's value is the index of the chosen entry, which setModelData() stores in the
    // same form.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setCurrentIndex(cell->value().toInt());
    else if (auto *edit = qobject_cast<CTimeEdit *>(editor))
        edit->setValue(int(cell->value().toDouble()));
}

void CProgramTableItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    CItem *cell = cellAt(index);
    if (!cell)
        return;
    if (auto *box = qobject_cast<QComboBox *>(editor))
        cell->setValue(box->currentIndex());
    else if (auto *edit = qobject_cast<CTimeEdit *>(editor))
        cell->setValue(double(edit->value()));
}
