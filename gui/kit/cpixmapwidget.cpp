/*
 * Holds two pixmaps and a flag, and shows in a label the one the flag selects. Every change ends
 * in showState, so replacing the pixmap not on show is stored but stays unseen until the flag
 * switches.
 */
#include "cpixmapwidget.h"

CPixmapWidget::CPixmapWidget(const QPixmap &active, const QPixmap &inactive, QWidget *parent)
    : QWidget(parent)
    , m_active(false)
    , m_activePixmap(active)
    , m_inactivePixmap(inactive)
{
    ui.setupUi(this);
    showState();
}

void CPixmapWidget::setActive(bool state)
{
    m_active = state;
    showState();
}

void CPixmapWidget::setActivePixmap(const QPixmap &pixmap)
{
    m_activePixmap = pixmap;
    showState();
}

void CPixmapWidget::setInactivePixmap(const QPixmap &pixmap)
{
    m_inactivePixmap = pixmap;
    showState();
}

void CPixmapWidget::clearActivePixmap()
{
    setActivePixmap(QPixmap());
}

void CPixmapWidget::clearInactivePixmap()
{
    setInactivePixmap(QPixmap());
}

void CPixmapWidget::clearPixmaps()
{
    // Both are emptied before the single refresh; a null pixmap leaves the label blank.
    m_activePixmap = QPixmap();
    m_inactivePixmap = QPixmap();
    showState();
}

void CPixmapWidget::showState()
{
    ui.l_pixmap->setPixmap(m_active ? m_activePixmap : m_inactivePixmap);
}
