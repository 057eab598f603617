/*
 * Keeps a checked flag and a style sheet that follows it, except while the mouse is down, when the
 * frame can light up before the release decides. Mouse and click() both end in check(), which
 * emits clicked. setChecked emits nothing, so an owner can uncheck other frames from its clicked
 * handler without setting off more signals.
 */
#include "clistframe.h"

#include <QMouseEvent>
#include <QPixmap>

namespace {

// QLabel derives from QFrame, so without the second rule the labels inside would get the border
// too.
const QString CHECKED_LOOK = QStringLiteral(
    "QFrame { border-radius: 15px; border: 1px solid #ffd500; background-color: #ffd500; }"
    "QLabel { border: none; }");
const QString UNCHECKED_LOOK = QStringLiteral(
    "QFrame { border-radius: 15px; border: 1px solid #e4e4e4; background-color: #ffffff; }"
    "QLabel { border: none; }");

} // namespace

CListFrame::CListFrame(QWidget *parent)
    : QFrame(parent)
    , m_checked(false)
    , m_highlighted(false)
{
    ui.setupUi(this);
    applyLook(false);
}

void CListFrame::click()
{
    if (!m_checked)
        check();
}

QString CListFrame::text() const
{
    return ui.l_caption->text();
}

bool CListFrame::isChecked() const
{
    return m_checked;
}

void CListFrame::setChecked(bool state)
{
    if (state == m_checked)
        return;
    m_checked = state;
    applyLook(m_checked);
}

void CListFrame::setText(QString text)
{
    ui.l_caption->setText(text);
}

void CListFrame::setCount(int count)
{
    // Any count but 0, a negative one included, is shown as a number.
    if (count != 0) {
        ui.l_count->setText(QString::number(count));
        ui.l_icon->setPixmap(QPixmap(QStringLiteral(":/svg-icons/icon_sichtbar.svg")));
    } else {
        ui.l_count->clear();
        ui.l_icon->setPixmap(QPixmap(QStringLiteral(":/svg-icons/icon_nicht_sichtbar.svg")));
    }
}

void CListFrame::mousePressEvent(QMouseEvent *event)
{
    // Only the look changes here; m_checked waits for the release, so dragging off the frame
    // cancels the press.
    m_highlighted = true;
    applyLook(true);
    QFrame::mousePressEvent(event);
}

// Move events arrive only while a button is down: an unchecked frame lights up while the
// pointer is over it.
void CListFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_checked) {
        m_highlighted = isOver(event);
        applyLook(m_highlighted);
    }
    QFrame::mouseMoveEvent(event);
}

void CListFrame::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    m_highlighted = isOver(event);
    if (m_highlighted && !m_checked)
        check();
    else
        // A release outside without a move in between would leave the pressed look behind.
        applyLook(m_checked);
}

void CListFrame::applyLook(bool lit)
{
    setStyleSheet(lit ? CHECKED_LOOK : UNCHECKED_LOOK);
}

bool CListFrame::isOver(const QMouseEvent *event) const
{
    // Qt keeps sending events here while the button is held, so the position, relative to this
    // frame, can lie outside it, such as x = -3.
    return rect().contains(event->localPos().toPoint());
}

void CListFrame::check()
{
    // Flag and look are set before the signal, so a handler already sees isChecked() as true.
    m_checked = true;
    applyLook(true);
    emit clicked(true);
}
