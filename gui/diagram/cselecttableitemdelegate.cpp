/*
 * Lets the user pick an item's value axis inside the table, through a combo box that opens in one
 * column only. The view calls createEditor, then setEditorData to preselect the item's axis, and
 * later setModelData to write the choice back. The box's index doubles as the axis number, 0 for
 * left and 1 for right, so the order of the entries must not change.
 */
#include "cselecttableitemdelegate.h"

#include "citem.h"
#include "cselecttablemodel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace {

// Has to equal ColumnAxis of the table model, whose enum is local to its own source file.
const int AxisColumn = 2;

const char *const EditorStyle =
    "QComboBox { border: 1px solid #a3a3a3; background-color: #ffffff; }"
    "QComboBox:editable { background-color: #ffffff; selection-background-color: #ffd500; "
    "selection-color: #000000; }"
    "QComboBox::drop-down { width: 16px; border-left-width: 0px; }"
    "QComboBox::down-arrow { image: url(:/svg-icons/icon_down_black.svg); height: 4px; }"
    "QLineEdit { border: 1px solid #a3a3a3; background-color: #ffffff; selection-background-color: #ffd500; "
    "selection-color: #000000; }"
    "QAbstractItemView { background-color: #ffffff; selection-background-color: #ffd500; "
    "selection-color: #000000; }";

} // namespace

CSelectTableItemDelegate::CSelectTableItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

QWidget *CSelectTableItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                const QModelIndex &index) const
{
    if (index.column() != AxisColumn)
        return nullptr;
    auto *box = new QComboBox(parent);
    box->setStyleSheet(QString::fromLatin1(EditorStyle));
    // Editable only so that the text can be aligned left; nothing can be typed.
    box->setEditable(true);
    // lineEdit() is null until the box is editable, so these calls must follow setEditable(true).
    box->lineEdit()->setReadOnly(true);
    box->lineEdit()->setAlignment(Qt::AlignLeft);
    box->addItem(QCoreApplication::translate("CItem", CItemTexts::ItemTextAxisLeft));
    box->addItem(QCoreApplication::translate("CItem", CItemTexts::ItemTextAxisRight));
    // The line edit's alignment covers the closed box; the entries of the open list take theirs
    // from this role.
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, int(Qt::AlignLeft), Qt::TextAlignmentRole);
    return box;
}

void CSelectTableItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    // The axis is read from the item because the model's data() returns nothing for Qt::EditRole.
    // For an index of any other model the cast gives null and the box stays as it is.
    const auto *model = qobject_cast<const CSelectTableModel *>(index.model());
    const CItem *item = model ? model->itemAt(index.row()) : nullptr;
    if (index.column() != AxisColumn || !box || !item)
        return;
    box->setCurrentIndex(item->yAxis() == 1 ? 1 : 0);
}

void CSelectTableItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                            const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (index.column() != AxisColumn || !box || !model)
        return;
    model->setData(index, box->currentIndex(), Qt::EditRole);
}
