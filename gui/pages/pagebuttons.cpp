/*
 * Sets up a CPushButton in one call, and since nothing here keeps it, the caller must give it an
 * owner.
 */
#include "pagebuttons.h"

#include "cpushbutton.h"

#include <QIcon>

namespace PageButtons {

CPushButton *make(int type, const QString &icon, const QString &tip, bool checkable)
{
    auto *button = new CPushButton();
    button->setType(type);
    button->setCheckable(checkable);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    return button;
}

} // namespace PageButtons
