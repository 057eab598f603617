#include "cbasewidget.h"

#include "cbuttonbar.h"

CBaseWidget::CBaseWidget(QWidget *parent)
    : QWidget(parent)
{
}

void CBaseWidget::setModel(QAbstractItemModel *)
{
}

void CBaseWidget::updateTranslation()
{
}

// findChildren compares meta-objects, so this reaches only the bars that this copy of the
// kit created: a plug-in's widget runs its own copy and finds its own bars.
void CBaseWidget::setConnected(bool connected)
{
    const QList<CButtonBar *> bars = findChildren<CButtonBar *>();
    for (CButtonBar *bar : bars)
        bar->setEnabled(connected);
}

void CBaseWidget::retranslate()
{
}

void CBaseWidget::setCycleTime(int ms)
{
    const QList<CButtonBar *> bars = findChildren<CButtonBar *>();
    for (CButtonBar *bar : bars)
        bar->setInterval(ms);
}

QString CBaseWidget::caption() const
{
    return objectName();
}
