#pragma once

#include "cbasewidget.h"
#include "ctabwidget.h"
#include "guitest.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QtTest>

namespace FrontInTab {

// Shows a plug-in's front in a device tab of the first start's window and saves the picture.
// Empty when nothing of the front column scrolls sideways, else what went wrong. The tab
// hands the front back, so the caller still owns it.
inline QString fault(CBaseWidget *front, const QString &device, const QString &screenshot)
{
    CTabWidget tab;
    tab.setFront(device, front);
    tab.addPage(new QWidget);
    tab.resize(1024, 560);
    tab.show();
    if (!QTest::qWaitForWindowExposed(&tab))
        return QStringLiteral("tab not shown");
    auto *column = tab.findChild<QScrollArea *>(QStringLiteral("scrollArea_front"));
    if (!column)
        return QStringLiteral("no front column");
    QList<QAbstractScrollArea *> areas = column->findChildren<QAbstractScrollArea *>();
    areas << column;
    QString scrolling;
    for (QAbstractScrollArea *area : qAsConst(areas)) {
        if (area->horizontalScrollBar()->isVisible())
            scrolling = QStringLiteral("scrolls sideways: ") + area->objectName();
    }
    if (!GuiTest::saveScreenshot(&tab, screenshot))
        return QStringLiteral("screenshot not saved");
    if (tab.takeFront() != front)
        return QStringLiteral("front not handed back");
    return scrolling;
}

} // namespace FrontInTab
