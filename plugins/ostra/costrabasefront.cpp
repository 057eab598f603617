#include "costrabasefront.h"

#include "cpluginwidgets.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>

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

void COstraBaseFront::centrePicture()
{
    auto *area = findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    if (!area)
        return;
    // Across only: display and LEDs lie in the middle of both pictures and in their upper half.
    // The range changes with every new width of the area; once the user has moved the bar it
    // stays where he put it.
    QScrollBar *bar = area->horizontalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int min, int max) {
        if (!bar->property("userMoved").toBool())
            bar->setValue(min + (max - min) / 2);
    });
    connect(bar, &QScrollBar::actionTriggered, bar, [bar] { bar->setProperty("userMoved", true); });
}
