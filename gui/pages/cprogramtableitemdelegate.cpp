#include "cprogramtableitemdelegate.h"

#include "citem.h"
#include "cprogramtablemodel.h"
#include "ctimeedit.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

CItem *cellAt(const QModelIndex &index)
{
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

const char *const LoadedValueProperty = "loadedValue";
const char *const TypedProperty = "typed";

QVariant valueOf(QWidget *editor)
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        return box->currentIndex();
    if (auto *edit = qobject_cast<CTimeEdit *>(editor))
        return edit->value();
    return QVariant();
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
        box->lineEdit()->setReadOnly(true);
        box->lineEdit()->setAlignment(Qt::AlignRight);
        box->addItems(cell->texte());
        for (int i = 0; i < box->count(); ++i)
            box->setItemData(i, int(Qt::AlignRight), Qt::TextAlignmentRole);
        return box;
    }
    // A column whose range is inverted gives the editor no time it could keep.
    if (isTime(cell) && cell->min() <= cell->max()) {
        auto *edit = new CTimeEdit(parent);
        edit->setAlignment(Qt::AlignRight);
        edit->setSpecialText(cell->specialValueText());
        edit->setItemRange(cell->min(), cell->max());
        // A typed time is taken even when it gives the value the editor opened with.
        connect(edit->findChild<QLineEdit *>(), &QLineEdit::textEdited, edit,
                [edit]() { edit->setProperty(TypedProperty, true); });
        return edit;
    }
    return nullptr;
}

void CProgramTableItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const CItem *cell = cellAt(index);
    if (!cell)
        return;
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setCurrentIndex(cell->value().toInt());
    else if (auto *edit = qobject_cast<CTimeEdit *>(editor))
        edit->setValue(int(cell->value().toDouble()));
    editor->setProperty(LoadedValueProperty, valueOf(editor));
    editor->setProperty(TypedProperty, false);
}

void CProgramTableItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    CItem *cell = cellAt(index);
    if (!cell)
        return;
    // Opening and leaving a cell keeps its value, also one outside the column's range.
    if (!editor->property(TypedProperty).toBool() && valueOf(editor) == editor->property(LoadedValueProperty))
        return;
    if (auto *box = qobject_cast<QComboBox *>(editor))
        cell->setValue(box->currentIndex());
    else if (auto *edit = qobject_cast<CTimeEdit *>(editor))
        cell->setValue(double(edit->value()));
}
