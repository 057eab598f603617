#include "ctreeitemdelegate.h"

#include "citem.h"
#include "ckelvaramodel.h"
#include "cparameterfile.h"
#include "ctimeedit.h"
#include "ctreemodel.h"

#include <QColor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QValidator>

#include <limits>

namespace {

const QColor UnwrittenColor(0xc0, 0x00, 0x00);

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

// What a text register holds, by the rule parameter files are loaded with: Latin-1 without
// a zero, at most the register's length. Another character would reach the device as "?".
class DeviceTextValidator : public QValidator
{
public:
    DeviceTextValidator(CItem *item, QObject *parent)
        : QValidator(parent)
        , m_item(item)
    {
    }

    State validate(QString &input, int &) const override
    {
        return !m_item || CParameterFile::valueFits(m_item, input) ? Acceptable : Invalid;
    }

private:
    QPointer<CItem> m_item;
};

// Numbers as the tree shows them, whatever the system's locale: a decimal comma (the point
// kept for versions), and a typed comma or point both read as the decimal separator. No
// group separators, so "23,5" can never become 235. The value follows the text only when
// it is taken (Enter, leaving the cell): a number typed beyond the range is then taken at
// the nearest limit, never as the last number on the way to it ("100" of "1000").
class NumberSpinBox : public QDoubleSpinBox
{
public:
    NumberSpinBox(bool decimalPoint, QWidget *parent)
        : QDoubleSpinBox(parent)
        , m_decimalPoint(decimalPoint)
    {
        setKeyboardTracking(false);
    }

    // The lowest number that is no special value text; below the range a typed number is
    // taken at it.
    void setLowestNumber(double number)
    {
        m_lowestNumber = QString::number(number, 'f', decimals()).toDouble();
    }

    // The value the text in the editor gives as it stands; false when it gives none (an
    // emptied editor), which keeps the item's value.
    bool typedValue(double *value) const
    {
        const QString text = lineEdit()->text();
        if (!specialValueText().isEmpty() && text == specialValueText()) {
            *value = minimum();
            return true;
        }
        bool ok = false;
        const double number = numberOf(bare(text)).toDouble(&ok);
        if (!ok)
            return false;
        *value = limited(number);
        return true;
    }

    // A step goes from the number shown: typed text is taken first, clamped as on a commit,
    // instead of stepping the value held before the typing and leaving the text standing.
    void stepBy(int steps) override
    {
        double typed = 0.0;
        if (typedPending() && typedValue(&typed))
            setValue(typed);
        QDoubleSpinBox::stepBy(steps);
    }

    QString textFromValue(double value) const override
    {
        const QString text = QString::number(value, 'f', decimals());
        return m_decimalPoint ? text : QString(text).replace(QLatin1Char('.'), QLatin1Char(','));
    }

    double valueFromText(const QString &text) const override
    {
        if (!specialValueText().isEmpty() && text == specialValueText())
            return minimum();
        return numberOf(bare(text)).toDouble();
    }

    QValidator::State validate(QString &input, int &) const override
    {
        if (!specialValueText().isEmpty() && input == specialValueText())
            return QValidator::Acceptable;
        const QString text = bare(input);
        static const QRegularExpression shape(QStringLiteral("^-?\\d*([.,]\\d*)?$"));
        const QRegularExpressionMatch match = shape.match(text);
        if (!match.hasMatch() || (text.startsWith(QLatin1Char('-')) && minimum() >= 0.0))
            return QValidator::Invalid;
        if (match.captured(1).size() > decimals() + 1)
            return QValidator::Invalid;
        bool ok = false;
        const double value = numberOf(text).toDouble(&ok);
        if (!ok)
            return QValidator::Intermediate;
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }

    // The base would remove the locale's group separator, which is the point in German.
    // A number beyond the range becomes its nearest limit, so that the editor shows what
    // it takes.
    void fixup(QString &input) const override
    {
        bool ok = false;
        const double number = numberOf(bare(input)).toDouble(&ok);
        if (ok && (number < minimum() || number > maximum()))
            input = prefix() + textFromValue(limited(number)) + suffix();
    }

protected:
    // Whether a step is possible is judged by the number shown too.
    StepEnabled stepEnabled() const override
    {
        double typed = 0.0;
        if (isReadOnly() || wrapping() || !typedPending() || !typedValue(&typed))
            return QDoubleSpinBox::stepEnabled();
        StepEnabled enabled = StepNone;
        if (typed < maximum())
            enabled |= StepUpEnabled;
        if (typed > minimum())
            enabled |= StepDownEnabled;
        return enabled;
    }

private:
    // Text typed and not yet taken: the value still is the one before the typing.
    bool typedPending() const
    {
        const QString text = lineEdit()->text();
        if (!specialValueText().isEmpty() && value() == minimum())
            return text != specialValueText();
        return text != prefix() + textFromValue(value()) + suffix();
    }

    double limited(double number) const
    {
        return qBound(qMax(minimum(), m_lowestNumber), number, maximum());
    }

    QString bare(QString text) const
    {
        if (!prefix().isEmpty() && text.startsWith(prefix()))
            text.remove(0, prefix().size());
        if (!suffix().isEmpty() && text.endsWith(suffix()))
            text.chop(suffix().size());
        return text.trimmed();
    }

    static QString numberOf(QString text) { return text.replace(QLatin1Char(','), QLatin1Char('.')); }

    bool m_decimalPoint;
    double m_lowestNumber = std::numeric_limits<double>::lowest();
};

// Whether the item's register can hold the device value.
bool typeHolds(CItem::ENUM_DATA_TYPES type, double value)
{
    double low = 0.0;
    double high = 0.0;
    return !CItem::registerBounds(type, &low, &high) || (value >= low && value <= high);
}

// The editor's value as loaded or as left, to tell whether the user changed anything.
QVariant editorValue(QWidget *editor)
{
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        return spin->value();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentIndex();
    if (auto *time = qobject_cast<CTimeEdit *>(editor))
        return time->value();
    if (auto *dateTime = qobject_cast<QDateTimeEdit *>(editor))
        return dateTime->dateTime();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    return QVariant();
}

const char *const LoadedValueProperty = "loadedValue";
const char *const TypedProperty = "typed";

// Remembers what the user typed into the editor's text, also a text that gives the loaded
// value again.
void watchTyping(QWidget *editor)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        line = editor->findChild<QLineEdit *>();
    if (line) {
        QObject::connect(line, &QLineEdit::textEdited, editor,
                         [editor]() { editor->setProperty(TypedProperty, true); });
    }
}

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
    if (isUnwritten(index)) {
        QStyleOptionViewItem marked = option;
        marked.font.setItalic(true);
        marked.palette.setColor(QPalette::Text, UnwrittenColor);
        marked.palette.setColor(QPalette::HighlightedText, UnwrittenColor);
        QItemDelegate::paint(painter, marked, index);
        return;
    }
    QItemDelegate::paint(painter, option, index);
}

bool CTreeItemDelegate::isUnwritten(const QModelIndex &index) const
{
    return index.column() == 1 && !unwritten.isEmpty() && unwritten.contains(index.internalPointer());
}

QSize CTreeItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QItemDelegate::sizeHint(option, index).width(), 24);
}

QWidget *CTreeItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    QWidget *editor = typedEditor(parent, option, index);
    if (editor)
        watchTyping(editor);
    return editor;
}

QWidget *CTreeItemDelegate::typedEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    if (index.column() != 1)
        return nullptr;
    CItem *item = itemOf(index);
    if (!item || item->isReadOnly() || !editableType(item->type()))
        return nullptr;
    // An inverted range leaves an editor no value it could keep; such an item is reported
    // when its description is activated and stays as the device holds it.
    if (item->min() > item->max())
        return nullptr;

    switch (item->type()) {
    case CItem::TYPE_TEXT16_T:
    case CItem::TYPE_TEXT8_T: {
        auto *edit = new QLineEdit(parent);
        edit->setMaxLength(10);
        edit->setValidator(new DeviceTextValidator(item, edit));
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
        const bool version = item->type() == CItem::TYPE_VERSION16_T || item->type() == CItem::TYPE_VERSION32_T;
        auto *spin = new NumberSpinBox(version, parent);
        spin->setStyleSheet(spinStyle(QStringLiteral("QDoubleSpinBox")));
        spin->setSuffix(QLatin1Char(' ') + item->unit());
        spin->setSpecialValueText(item->specialValueText());
        spin->setDecimals(int(item->precision()));
        spin->setSingleStep(1.0 / item->decimalFactor());
        const double lower = item->specialValueText().isEmpty() ? item->min() / f
                                                                : (item->min() - 1.0 / f) / f;
        spin->setRange(lower, item->max() / f);
        // The special value must be one the register can hold, or it reads back as a number;
        // where one below the minimum cannot be held, the text stands at the minimum, as in the tree.
        if (!typeHolds(item->type(), spin->minimum() * f))
            spin->setRange(item->min() / f, item->max() / f);
        spin->setLowestNumber(item->min() / f);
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
        // The device's fields as they are: in local time the hour the clocks skip has none.
        edit->setTimeSpec(Qt::UTC);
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
        edit->setNoTimeAllowed(!item->specialValueText().isEmpty());
        edit->setItemRange(item->min(), item->max());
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
        dateTime->setDateTime(CItem::deviceDateTime(v.toDateTime().date(), v.toDateTime().time()));
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(item->type() == CItem::TYPE_PASSWORD ? item->toValueString() : v.toString());
    editor->setProperty(LoadedValueProperty, editorValue(editor));
    editor->setProperty(TypedProperty, false);
}

void CTreeItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    CItem *item = itemOf(index);
    if (!item || item->isReadOnly())
        return;
    // An editor opened and left without an edit keeps the value, also one the editor could
    // not show as it is (outside its range, or no valid date).
    const bool edited = editor->property(TypedProperty).toBool()
                        || editorValue(editor) != editor->property(LoadedValueProperty);
    // Nor does it tell of an edit: plug-in rules take that notice as the user's choice.
    if (!edited)
        return;
    if (auto *spin = dynamic_cast<NumberSpinBox *>(editor)) {
        // The text as it stands: leaving the cell commits before the editor has read it.
        double typed = 0.0;
        if (spin->typedValue(&typed))
            item->setValueFrom(typed * scaleOf(item), CItem::ORIGIN_EDIT);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        item->setValueFrom(combo->currentIndex(), CItem::ORIGIN_EDIT);
    } else if (auto *time = qobject_cast<CTimeEdit *>(editor)) {
        // Without a text for it, no time would reach the device as a time the tree shows as 32:00.
        if (time->value() == CTimeEdit::NO_TIME && item->specialValueText().isEmpty())
            return;
        item->setValueFrom(double(time->value()), CItem::ORIGIN_EDIT);
    } else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(editor)) {
        item->setValueFrom(dateTime->dateTime(), CItem::ORIGIN_EDIT);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (item->type() == CItem::TYPE_PASSWORD) {
            bool ok = false;
            const uint pin = line->text().toUShort(&ok, 10);
            // A number beyond 16 bits is no PIN; storing 0 in its place would write PIN 0.
            if (!ok && !line->text().isEmpty())
                return;
            item->setValueFrom(int(pin), CItem::ORIGIN_EDIT);
        } else {
            // A text put into the editor past its validator is not taken either.
            if (!CParameterFile::valueFits(item, line->text()))
                return;
            item->setValueFrom(line->text(), CItem::ORIGIN_EDIT);
        }
    } else {
        return;
    }
    // The value carried its origin; the notice stays for those who only ask whether it was edited.
    emit item->valueEdited();
}
