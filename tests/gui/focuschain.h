#pragma once

#include <QStringList>
#include <QWidget>

namespace GuiFocus {

// The object names of the first count widgets that Tab reaches from first on, in order;
// Qt's inner helpers (scroll area viewports and the like) are passed over.
inline QStringList tabChain(QWidget *first, int count)
{
    QStringList chain;
    for (QWidget *w = first; w && chain.size() < count; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()
            && !w->objectName().startsWith(QLatin1String("qt_")))
            chain << w->objectName();
        if (w->nextInFocusChain() == first)
            break;
    }
    return chain;
}

} // namespace GuiFocus
