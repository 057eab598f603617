#include "costrabasefront.h"

#include "cpluginwidgets.h"

#include <QLabel>

COstraBaseFront::COstraBaseFront(QWidget *parent)
    : QWidget(parent)
{
}

void COstraBaseFront::showDpElements(bool on)
{
    for (const char *name : {"frame_2", "led_dp", "l_dp"}) {
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(on);
    }
}

void COstraBaseFront::fitDisplay()
{
    if (auto *lcd = findChild<QLabel *>(QStringLiteral("l_lcd")))
        fitSevenSegment(lcd, lcd->text());
}
