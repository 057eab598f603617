/*
 * Turns button presses into two signals, readTriggered and writeTriggered. A plain button forwards
 * its click; a cyclic one is a toggle that fires at once and then on each tick of the shared
 * timer. The wiring is made in addButton, so a button needs its type before it is added. Lookups
 * walk the layout itself, so no separate list has to be kept in step with it.
 */
#include "cbuttonbar.h"

#include "cpushbutton.h"

#include <QTimer>

CButtonBar::CButtonBar(QWidget *parent)
    : QWidget(parent)
    , m_timer(nullptr)
    , m_interval(1000)
{
    ui.setupUi(this);
    setObjectName(QStringLiteral("ButtonBar"));
    m_timer = new QTimer(this);
}

void CButtonBar::addButton(CPushButton *button)
{
    if (!button)
        return;
    switch (button->type()) {
    case CPushButton::BUTTON_READ:
        connect(button, SIGNAL(clicked(bool)), this, SIGNAL(readTriggered()));
        break;
    case CPushButton::BUTTON_READ_CYCLIC:
        // The tick is connected when the button is added, not when it is pressed; nothing is
        // emitted until a toggle starts the timer.
        connect(m_timer, SIGNAL(timeout()), this, SIGNAL(readTriggered()));
        connect(button, SIGNAL(toggled(bool)), this, SLOT(readToggled(bool)));
        break;
    case CPushButton::BUTTON_WRITE:
    case CPushButton::BUTTON_READ_WRITE:
        connect(button, SIGNAL(clicked(bool)), this, SIGNAL(writeTriggered()));
        break;
    case CPushButton::BUTTON_WRITE_CYCLIC:
    case CPushButton::BUTTON_READ_WRITE_CYCLIC:
        connect(m_timer, SIGNAL(timeout()), this, SIGNAL(writeTriggered()));
        connect(button, SIGNAL(toggled(bool)), this, SLOT(writeToggled(bool)));
        break;
    // Other types get no wiring here and only take their place in the row.
    default:
        break;
    }
    ui.horizontalLayout->insertWidget(insertIndex(), button, 0);
}

void CButtonBar::addItem(QLayoutItem *item)
{
    if (!item)
        return;
    ui.horizontalLayout->insertItem(insertIndex(), item);
}

void CButtonBar::setInterval(int ms)
{
    // A timer without a period fires on every pass of the event loop; one with a negative
    // period never starts. Either would leave the cyclic button lit but wrong.
    if (ms > 0)
        m_interval = ms;
}

CPushButton *CButtonBar::button(int type)
{
    for (int i = 0; i < ui.horizontalLayout->count(); ++i) {
        // A spacer's widget() is null and the cast keeps it null, so items without a widget are
        // passed over.
        auto *button = dynamic_cast<CPushButton *>(ui.horizontalLayout->itemAt(i)->widget());
        if (button && button->type() == type)
            return button;
    }
    return nullptr;
}

QList<CPushButton *> CButtonBar::buttons()
{
    QList<CPushButton *> result;
    for (int i = 0; i < ui.horizontalLayout->count(); ++i) {
        if (auto *button = dynamic_cast<CPushButton *>(ui.horizontalLayout->itemAt(i)->widget()))
            result.append(button);
    }
    return result;
}

void CButtonBar::setEnabled(bool state)
{
    for (int i = 0; i < ui.horizontalLayout->count(); ++i) {
        if (QWidget *widget = ui.horizontalLayout->itemAt(i)->widget())
            widget->setEnabled(state);
    }
}

void CButtonBar::readToggled(bool state)
{
    if (state) {
        // The first read does not wait for a period: at 1000 ms the signals come at 0, then at
        // about 1000 and 2000.
        emit readTriggered();
        m_timer->start(m_interval);
    } else {
        m_timer->stop();
    }
}

void CButtonBar::writeToggled(bool state)
{
    if (state) {
        emit writeTriggered();
        m_timer->start(m_interval);
    } else {
        m_timer->stop();
    }
}

// In front of the trailing spacer.
int CButtonBar::insertIndex() const
{
    // With two buttons and the spacer the count is 3, so the new item goes to index 2; an empty
    // layout would give -1, raised to 0.
    return qMax(0, ui.horizontalLayout->count() - 1);
}
