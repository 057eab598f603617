/*
 * Builds a page with a button bar for one read and one write button, and passes the bar's two
 * triggers on as the page's own load() and save() signals. The page does no device work itself.
 */
#include "cgm2500factorywidget.h"

#include "cbuttonbar.h"
#include "cpushbutton.h"

#include <QIcon>

CGM2500FactoryWidget::CGM2500FactoryWidget(QWidget *parent)
    : CBaseWidget(parent)
{
    ui.setupUi(this);
    setObjectName(QStringLiteral("GM2500FactoryWidget"));
    m_buttonBar = new CButtonBar(this);
    ui.horizontalLayout->addWidget(m_buttonBar);

    addButton(QStringLiteral(":/svg-icons/icon_laden.svg"), CPushButton::BUTTON_READ);
    connect(m_buttonBar, SIGNAL(readTriggered()), this, SIGNAL(load()));
    addButton(QStringLiteral(":/svg-icons/icon_speichern.svg"), CPushButton::BUTTON_WRITE);
    connect(m_buttonBar, SIGNAL(writeTriggered()), this, SIGNAL(save()));
    // Has to come last: it reaches the buttons through the bar, so a button added after it would
    // have no tooltip.
    retranslate();
}

void CGM2500FactoryWidget::addButton(const QString &icon, int type)
{
    auto *button = new CPushButton;
    button->setIcon(QIcon(icon));
    button->setCheckable(false);
    button->setType(type);
    m_buttonBar->addButton(button);
}

void CGM2500FactoryWidget::retranslate()
{
    ui.retranslateUi(this);
    // The buttons are told apart by type, not by position, so their order in the bar may change
    // freely.
    for (CPushButton *button : m_buttonBar->buttons()) {
        if (button->type() == CPushButton::BUTTON_READ)
            button->setToolTip(tr("Load factory defaults"));
        else if (button->type() == CPushButton::BUTTON_WRITE)
            button->setToolTip(tr("Save factory defaults"));
    }
}

QString CGM2500FactoryWidget::caption() const
{
    return tr("GM2500 Factory Defaults");
}
