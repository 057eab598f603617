#include "ctreeitemdelegate.h"

#include "citem.h"
#include "ckelvaramodel.h"
#include "ctimeedit.h"
#include "ctreemodel.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QValidator>

namespace {

const char *const LineEditStyle =
    "QLineEdit { border: 1px solid #a3a3a3; background-color: #ffffff; "
    "selection-background-color: #ffd500; selection-color: #000000; }";

QString spinStyle(const QString &cls)
{
    return QStringLiteral(
               "%1 { border: 1px solid #a3a3a3; background-color: #ffffff; "
               "selection-background-color: #ffd500; selection-color: #000000; }\n"
               "%1::up-button, %1::down-button { background-color: #f5f5f5; border: 1px solid #a3a3a3; "
               "width: 16px; height: 10px; }\n"
               "%1::up-button:pressed, %1::down-button:pressed { background-color: #ffd500; }\n"
               "%1::up-arrow { image: url(:/svg-icons/icon_up_black.svg); height: 4px; }\n"
               "%1::down-arrow { image: url(:/svg-icons/icon_down_black.svg); height: 4px; }")
        .arg(cls);
}

const char *const ComboStyle =
    "QComboBox { border: 1px solid #a3a3a3; background-color: #ffffff; }\n"
    "QComboBox:editable { background-color: #ffffff; selection-background-color: #ffd500; "
    "selection-color: #000000; }\n"
    "QComboBox::drop-down { width: 16px; border-left: none; }\n"
    "QComboBox::down-arrow { image: url(:/svg-icons/icon_down_black.svg); height: 4px; }\n"
    "QComboBox QLineEdit { border: 1px solid #a3a3a3; background-color: #ffffff; "
    "selection-background-color: #ffd500; selection-color: #000000; }\n"
    "QComboBox QAbstractItemView { background-color: #ffffff; selection-background-color: #ffd500; "
    "selection-color: #000000; }";

// A PIN is a 16-bit register: digits only and no number above 65535, so a longer entry is
// refused instead of being stored as 0.
class PinValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        if (!digits.match(input).hasMatch())
            return Invalid;
        bool ok = false;
        input.toUShort(&ok, 10);
        return ok ? Acceptable : Invalid;
    }
};

CItem *itemOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const CTreeModel *>(index.model());
    return model ? model->itemAt(index) : nullptr;
}

bool editableType(int type)
{
    return type >= CItem::TYPE_TEXT16_T && type <= CItem::TYPE_TEXT8_T;
}

double scaleOf(const CItem *item)
{
    return item->type() == CItem::TYPE_REAL ? 1.0 : item->decimalFactor();
}

} // namespace

CTreeItemDelegate::CTreeItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void CTreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    painter->save();
    painter->setPen(CKelvaraModel::TABLE_CAPTION_COLOR);
    painter->drawRect(option.rect);
    painter->restore();
    QItemDelegate::paint(painter, option, index);
}

QSize CTreeItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QItemDelegate::sizeHint(option, index).width(), 24);
}

QWidget *CTreeItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    if (index.column() != 1)
        return nullptr;
    CItem *item = itemOf(index);
    if (!item || item->isReadOnly() || !editableType(item->type()))
        return nullptr;

    switch (item->type()) {
    case CItem::TYPE_TEXT16_T:
    case CItem::TYPE_TEXT8_T: {
        auto *edit = new QLineEdit(parent);
        edit->setMaxLength(10);
        edit->setStyleSheet(QLatin1String(LineEditStyle));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    case CItem::TYPE_INT16_T:
    case CItem::TYPE_INT8_T:
    case CItem::TYPE_INT32_T:
    case CItem::TYPE_REAL:
    case CItem::TYPE_UINT16_T:
    case CItem::TYPE_UINT8_T:
    case CItem::TYPE_UINT32_T:
    case CItem::TYPE_VERSION16_T:
    case CItem::TYPE_VERSION32_T: {
        const double f = scaleOf(item);
        auto *spin = new QDoubleSpinBox(parent);
        spin->setStyleSheet(spinStyle(QStringLiteral("QDoubleSpinBox")));
        spin->setSuffix(QLatin1Char(' ') + item->unit());
        spin->setSpecialValueText(item->specialValueText());
        spin->setDecimals(int(item->precision()));
        spin->setSingleStep(1.0 / item->decimalFactor());
        const double lower = item->specialValueText().isEmpty() ? item->min() / f
                                                                : (item->min() - 1.0 / f) / f;
        spin->setRange(lower, item->max() / f);
        spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return spin;
    }
    case CItem::TYPE_BOOL:
        item->setValue(!item->value().toBool());
        return nullptr;
    case CItem::TYPE_LIST16_T:
    case CItem::TYPE_LIST32_T:
    case CItem::TYPE_BIT: {
        auto *combo = new QComboBox(parent);
        combo->setStyleSheet(QLatin1String(ComboStyle));
        combo->setEditable(true);
        combo->lineEdit()->setReadOnly(true);
        combo->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        combo->addItems(item->texte());
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemData(i, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        return combo;
    }
    case CItem::TYPE_PASSWORD: {
        auto *edit = new QLineEdit(parent);
        edit->setStyleSheet(QLatin1String(LineEditStyle));
        edit->setValidator(new PinValidator(edit));
        edit->setMaxLength(int(item->precision()));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    case CItem::TYPE_DATETIME: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setStyleSheet(spinStyle(QStringLiteral("QDateTimeEdit")));
        edit->setDisplayFormat(CItem::dateTimeFormat(false));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    case CItem::TYPE_CHAR_TIME15_T:
    case CItem::TYPE_SHORT_TIME15_T:
    case CItem::TYPE_LONG_TIME15_T: {
        auto *edit = new CTimeEdit(parent);
        edit->setSpecialText(item->specialValueText());
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    default:
        return nullptr;
    }
}

void CTreeItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    CItem *item = itemOf(index);
    if (!item || item->isReadOnly() || !editableType(item->type()))
        return;
    const QVariant v = item->value();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        spin->setValue(v.toDouble() / scaleOf(item));
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(v.toInt());
    else if (auto *time = qobject_cast<CTimeEdit *>(editor))
        time->setValue(int(v.toDouble()));
    else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(editor))
        dateTime->setDateTime(v.toDateTime());
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(item->type() == CItem::TYPE_PASSWORD ? item->toValueString() : v.toString());
}

void CTreeItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    CItem *item = itemOf(index);
    if (!item || item->isReadOnly())
        return;
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
        item->setValue(spin->value() * scaleOf(item));
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        item->setValue(combo->currentIndex());
    } else if (auto *time = qobject_cast<CTimeEdit *>(editor)) {
        item->setValue(double(time->value()));
    } else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(editor)) {
        item->setValue(dateTime->dateTime());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (item->type() == CItem::TYPE_PASSWORD) {
            bool ok = false;
            const uint pin = line->text().toUShort(&ok, 10);
            // A number beyond 16 bits is no PIN; storing 0 in its place would write PIN 0.
            if (!ok && !line->text().isEmpty())
                return;
            item->setValue(int(pin));
        } else {
            item->setValue(line->text());
        }
    } else {
        return;
    }
    emit item->valueEdited();
}
