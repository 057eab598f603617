#include "costrabasefront.h"

#include "cpluginwidgets.h"

#include <QLabel>

COstraBaseFront::COstraBaseFront(QWidget *parent)
    : QWidget(parent)
{
}

void COstraBaseFront::showDpElements(bool on)
{
    // Hidden elements keep their room, so that the other LEDs stay on their places in the
    // picture.
    for (const char *name : {"frame_2", "led_dp", "l_dp"}) {
        auto *w = findChild<QWidget *>(QLatin1String(name));
        if (!w)
            continue;
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->setVisible(on);
    }
}

void COstraBaseFront::fitDisplay()
{
    if (auto *lcd = findChild<QLabel *>(QStringLiteral("l_lcd")))
        fitSevenSegment(lcd, lcd->text());
}
