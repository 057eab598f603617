#include "ctimeedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

constexpr int TEXT_LENGTH = 5;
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

} // namespace

CTimeEdit::CTimeEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
    , m_min(0)
    , m_max(96)
    , m_value(NO_TIME)
{
    lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(TYPING_FILTER), lineEdit()));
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

void CTimeEdit::setRange(int min, int max)
{
    m_min = min;
    m_max = max;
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
        return (value == NO_TIME || (value >= m_min && value <= m_max)) ? QValidator::Acceptable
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

// Past either end of the range gives no time; out of no time the first step gives the
// range minimum, so the editor also leaves "--:--" when the minimum is above 00:00.
void CTimeEdit::stepBy(int steps)
{
    const int cursor = lineEdit()->cursorPosition();
    int value = m_value == NO_TIME ? m_min : m_value + steps * stepWidth(cursor);
    if (value > m_max)
        value = NO_TIME;
    if (value < m_min)
        value = NO_TIME;
    if (value == m_value)
        return;
    m_value = value;
    showText(displayText(m_value), cursor);
}

QAbstractSpinBox::StepEnabled CTimeEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

// The value catches up with the text as it stood before this key. The cursor goes back
// where it was, so that Up and Down step the part under it.
void CTimeEdit::keyPressEvent(QKeyEvent *event)
{
    QString text = lineEdit()->text();
    int cursor = lineEdit()->cursorPosition();
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        if (validate(text, cursor) != QValidator::Acceptable)
            fixup(text);
        setValue(valueFromText(text));
        event->accept();
        return;
    }
    showText(text, cursor);
    if (validate(text, cursor) == QValidator::Acceptable) {
        setValue(valueFromText(text));
        lineEdit()->setCursorPosition(cursor);
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void CTimeEdit::showText(const QString &text, int cursor)
{
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
}
