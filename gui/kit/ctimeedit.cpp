#include "ctimeedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>

namespace {

constexpr int TEXT_LENGTH = 5;
constexpr int DAY_END = 96;
const QString NO_TIME_TEXT = QStringLiteral("--:--");

// An hour 0-9 or 00-24, a colon, minutes 00-45 whose tens are 0-4 and units 0-5;
// minutes that are no quarter are rounded down when the text is read.
const QString TYPING_FILTER = QStringLiteral("([0-9]|[01][0-9]|2[0-4]):[0-4][0-5]");

// Steps in the hours move by an hour, in the minutes by a quarter, at the colon not at all.
int stepWidth(int cursor)
{
    if (cursor <= 1)
        return 4;
    if (cursor == 4 || cursor == 5)
        return 1;
    return 0;
}

// The typing filter, and a complete time only within the editor's range: a time the item
// cannot hold is refused as it is typed rather than clamped to another one.
class TimeTypingValidator : public QRegularExpressionValidator
{
public:
    explicit TimeTypingValidator(const CTimeEdit *edit, QObject *parent)
        : QRegularExpressionValidator(QRegularExpression(TYPING_FILTER), parent)
        , m_edit(edit)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        const State state = QRegularExpressionValidator::validate(input, pos);
        if (state != Acceptable)
            return state;
        QString full = input;
        if (full.indexOf(QLatin1Char(':')) == 1)
            full.prepend(QLatin1Char('0'));
        int fullPos = pos;
        return m_edit->validate(full, fullPos) == Acceptable ? Acceptable : Invalid;
    }

private:
    const CTimeEdit *m_edit;
};

} // namespace

CTimeEdit::CTimeEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
    , m_min(0)
    , m_max(DAY_END)
    , m_value(NO_TIME)
    , m_shownValue(NO_TIME)
    , m_noTimeAllowed(true)
{
    lineEdit()->setValidator(new TimeTypingValidator(this, lineEdit()));
    // A typed time counts at once, as the cell delegates commit on Tab and focus loss without
    // asking this editor; "2" on the way to 21:15 keeps the value shown before typing.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        int taken = NO_TIME;
        const bool takes = takesText(text, taken) && (taken != NO_TIME || text.isEmpty());
        m_value = takes ? taken : m_shownValue;
    });
    setStyleSheet(QStringLiteral(
        "QAbstractSpinBox { border: none; background-color: #ffffff;"
        " selection-background-color: #ffd500; selection-color: #000000; }"
        "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { background-color: #f5f5f5;"
        " border: 1px solid #a3a3a3; width: 16px; height: 13px; }"
        "QAbstractSpinBox::up-button:pressed, QAbstractSpinBox::down-button:pressed {"
        " background-color: #ffd500; }"
        "QAbstractSpinBox::up-arrow { image: url(:/svg-icons/icon_up_black.svg); height: 4px; }"
        "QAbstractSpinBox::down-arrow { image: url(:/svg-icons/icon_down_black.svg); height: 4px; }"));
}

void CTimeEdit::setSpecialText(const QString &text)
{
    m_specialText = text;
}

void CTimeEdit::setNoTimeAllowed(bool allowed)
{
    m_noTimeAllowed = allowed;
}

void CTimeEdit::setRange(int min, int max)
{
    m_min = min;
    m_max = max;
}

void CTimeEdit::setItemRange(double min, double max)
{
    int low = 0;
    int high = DAY_END;
    itemRange(min, max, low, high);
    setRange(low, high);
}

void CTimeEdit::itemRange(double min, double max, int &low, int &high)
{
    if (min == 0.0 && max == 0.0) {
        low = 0;
        high = DAY_END;
        return;
    }
    low = int(std::ceil(qBound(0.0, min, double(DAY_END))));
    high = int(std::floor(qBound(0.0, max, double(DAY_END))));
}

void CTimeEdit::setValue(int value)
{
    if (value != NO_TIME) {
        if (value > m_max)
            value = m_max;
        if (value < m_min)
            value = m_min;
    }
    m_value = value;
    m_shownValue = value;
    lineEdit()->setText(displayText(m_value));
}

int CTimeEdit::value() const
{
    return m_value;
}

QString CTimeEdit::displayText(int value) const
{
    if (value >= m_min && value <= m_max) {
        return QStringLiteral("%1:%2")
            .arg(value / 4, 2, 10, QLatin1Char('0'))
            .arg((value % 4) * 15, 2, 10, QLatin1Char('0'));
    }
    return m_specialText.isEmpty() ? NO_TIME_TEXT : m_specialText;
}

int CTimeEdit::valueFromText(const QString &text)
{
    if (text.length() != TEXT_LENGTH)
        return NO_TIME;
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return NO_TIME;
    if (parts.at(0) == QLatin1String("--") && parts.at(1) == QLatin1String("--"))
        return NO_TIME;
    return parts.at(0).toInt() * 4 + parts.at(1).toInt() / 15;
}

QValidator::State CTimeEdit::validate(QString &input, int &) const
{
    if (input.length() == TEXT_LENGTH) {
        const int value = valueFromText(input);
        return ((value == NO_TIME && m_noTimeAllowed) || (value >= m_min && value <= m_max))
                   ? QValidator::Acceptable
                   : QValidator::Invalid;
    }
    if (input.isEmpty() || input.length() > TEXT_LENGTH)
        return QValidator::Invalid;
    return input.contains(QLatin1Char('-')) ? QValidator::Invalid : QValidator::Intermediate;
}

// Completes a short text on Enter: "8" becomes 08:00, "12" 12:00, "1:3" 01:30. A lone 0, 1
// or 2 may still start a two-digit hour and gets no colon.
void CTimeEdit::fixup(QString &input) const
{
    if (input.isEmpty()) {
        input = m_specialText;
        return;
    }
    if (input.length() > TEXT_LENGTH - 1)
        return;
    if (!input.contains(QLatin1Char(':')) && !input.contains(QLatin1Char('-'))) {
        if (input.length() == 2 || (input.length() == 1 && input.toInt() > 2))
            input.append(QLatin1Char(':'));
    }
    if (input.indexOf(QLatin1Char(':')) == 1)
        input.prepend(QLatin1Char('0'));
    while (input.length() < TEXT_LENGTH)
        input.append(QLatin1Char('0'));
}

// Past either end of the range gives no time, or stays at that end where no time is not
// allowed; out of no time the first step gives the range minimum, so the editor also leaves
// "--:--" when the minimum is above 00:00.
void CTimeEdit::stepBy(int steps)
{
    const int cursor = lineEdit()->cursorPosition();
    int value = m_value == NO_TIME ? m_min : m_value + steps * stepWidth(cursor);
    if (value > m_max)
        value = m_noTimeAllowed ? NO_TIME : m_max;
    if (value < m_min)
        value = m_noTimeAllowed ? NO_TIME : m_min;
    if (value == m_value)
        return;
    m_value = value;
    m_shownValue = value;
    showText(displayText(m_value), cursor);
}

QAbstractSpinBox::StepEnabled CTimeEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

// Enter completes a short text and takes it; a text that gives no time in the range leaves
// the value as it was. Every other key edits the text as it stands, selection included.
void CTimeEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        int taken = NO_TIME;
        setValue(takesText(lineEdit()->text(), taken) ? taken : m_value);
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

bool CTimeEdit::takesText(QString text, int &value) const
{
    int cursor = 0;
    if (validate(text, cursor) != QValidator::Acceptable) {
        fixup(text);
        if (validate(text, cursor) != QValidator::Acceptable)
            return false;
    }
    value = valueFromText(text);
    return true;
}

void CTimeEdit::showText(const QString &text, int cursor)
{
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
}
