#pragma once

#include "cbuttonbar.h"
#include "cpushbutton.h"

#include <QIcon>

// A bar button of the DT4620's pages and front: not checkable, of the type that tells the bar
// which signal it triggers.
inline CPushButton *addBarButton(CButtonBar *bar, const QString &icon, CPushButton::ENUM_BUTTON_TYPE type,
                                 const QString &toolTip)
{
    auto *button = new CPushButton();
    button->setIcon(QIcon(icon));
    button->setCheckable(false);
    button->setType(type);
    button->setToolTip(toolTip);
    bar->addButton(button);
    return button;
}
