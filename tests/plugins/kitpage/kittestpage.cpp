/*
 * Builds a page whose button bar holds one checkable button with the start icon.
 */
#include "kittestpage.h"

#include "cbuttonbar.h"
#include "cpushbutton.h"

#include <QIcon>
#include <QVBoxLayout>

KitTestPage::KitTestPage(QWidget *parent)
    : CBaseWidget(parent)
    , m_bar(new CButtonBar(this))
{
    setObjectName(QStringLiteral("KitTestPage"));
    auto *button = new CPushButton;
    // Plug-ins pass the button type as a plain number.
    button->setType(2);
    button->setCheckable(true);
    button->setIcon(QIcon(QStringLiteral(":/svg-icons/icon_start.svg")));
    m_bar->addButton(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    // The stretch takes the spare height, so the bar stays at the top of the page.
    layout->addStretch();
}
