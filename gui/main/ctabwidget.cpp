#include "ctabwidget.h"
#include "ui_ctabwidget.h"

#include "cbuttonbar.h"
#include "cdefaultfront.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace {

// Widgets of a plug-in come from its own copy of the kit, which findChildren<T*> cannot
// see; dynamic_cast finds them by their C++ type.
template<typename T>
QList<T *> descendants(QObject *root)
{
    QList<T *> found;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (auto *typed = dynamic_cast<T *>(widget))
            found << typed;
    }
    return found;
}

} // namespace

CTabWidget::CTabWidget(QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CTabWidget)
{
    ui->setupUi(this);
}

CTabWidget::~CTabWidget()
{
    delete ui;
}

void CTabWidget::addPage(QWidget *page)
{
    if (!page)
        return;
    const int row = ui->layout_widgets->count() == 0 ? 0 : ui->layout_widgets->rowCount() - 1;
    ui->layout_widgets->addWidget(page, row, 0);
}

QString CTabWidget::caption() const
{
    QLayoutItem *first = ui->layout_widgets->itemAt(0);
    if (first) {
        if (auto *page = dynamic_cast<CBaseWidget *>(first->widget()))
            return page->caption();
    }
    return objectName();
}

CDefaultFront *CTabWidget::createDefaultFront(const QString &deviceName)
{
    auto *defaultFront = new CDefaultFront;
    defaultFront->setDeviceName(deviceName);
    return defaultFront;
}

void CTabWidget::setFront(const QString &deviceName, CBaseWidget *newFront)
{
    clearFront();
    QWidget *shown = newFront;
    front = newFront;
    if (!newFront)
        shown = createDefaultFront(deviceName);
    ui->layout_device->addWidget(shown);
    shown->show();
    // A front that fills in later (a picture chosen by the device's type) widens its column then.
    shown->installEventFilter(this);
    fitFrontColumn();
}

void CTabWidget::fitFrontColumn()
{
    QLayoutItem *item = ui->layout_device->itemAt(0);
    if (!item || !item->widget())
        return;
    // The column keeps the width the front asks for, as far as the screen leaves room beside
    // the page: a wider front scrolls in its column, the page stays whole.
    const int scrollBar = ui->scrollArea_front->verticalScrollBar()->sizeHint().width();
    ui->scrollArea_front->setMinimumWidth(qMin(frontWidth(item->widget()) + scrollBar, frontRoom()));
}

bool CTabWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        QLayoutItem *item = ui->layout_device->itemAt(0);
        if (item && item->widget() == watched)
            fitFrontColumn();
    }
    return CBaseWidget::eventFilter(watched, event);
}

QSize CTabWidget::sizeHint() const
{
    // The window takes its pages' preferred widths as its least width; a tab never asks for
    // more than its screen gives.
    QSize hint = CBaseWidget::sizeHint();
    const int room = screenRoom();
    if (room > 0)
        hint.setWidth(qMax(qMin(hint.width(), room), minimumSizeHint().width()));
    return hint;
}

int CTabWidget::screenRoom() const
{
    const QScreen *shownOn = window()->screen();
    if (!shownOn)
        return 0;
    // What the window shows beside the tabs (the tab frame on either side, a docked window),
    // and the frame the tab widget's size hint puts around its pages.
    int around = 0;
    if (!isWindow() && parentWidget())
        around = qMax(2 * mapTo(window(), QPoint(0, 0)).x(), window()->width() - parentWidget()->width())
                 + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return shownOn->availableGeometry().width() - around;
}

int CTabWidget::frontRoom() const
{
    const int room = screenRoom();
    if (room <= 0)
        return QWIDGETSIZE_MAX;
    const QMargins margins = ui->gridLayout->contentsMargins();
    // The page keeps its least width, and its preferred width up to a third of the room, so
    // that a page whose least width is small (a tree of names) is not squeezed down to it.
    const QScrollArea *pageArea = ui->scrollArea;
    const int least = qMax(0, pageArea->widget()->minimumSizeHint().width());
    const int preferred = qMax(least, pageArea->widget()->sizeHint().width());
    const int page = qMax(least, qMin(preferred, room / 3)) + 2 * pageArea->frameWidth()
                     + pageArea->verticalScrollBar()->sizeHint().width();
    return qMax(0, room - margins.left() - margins.right() - qMax(0, ui->gridLayout->horizontalSpacing()) - page);
}

int CTabWidget::frontWidth(QWidget *shown)
{
    // A front that shows its picture in a scroll area of its own asks for the area's small
    // default size; the picture's width is what it needs.
    const int asked = shown->sizeHint().width();
    int width = asked;
    const QList<QScrollArea *> areas = shown->findChildren<QScrollArea *>();
    for (const QScrollArea *area : areas) {
        if (!area->widget())
            continue;
        const int content = area->widget()->minimumSizeHint().width() + 2 * area->frameWidth()
                            + area->verticalScrollBar()->sizeHint().width();
        width = qMax(width, asked + content - area->sizeHint().width());
    }
    return width;
}

CBaseWidget *CTabWidget::takeFront()
{
    CBaseWidget *held = front;
    if (!held)
        return nullptr;
    ui->layout_device->removeWidget(held);
    held->removeEventFilter(this);
    front = nullptr;
    // An empty column asks for no width, so the tab left behind does not widen the window.
    ui->scrollArea_front->setMinimumWidth(0);
    return held;
}

void CTabWidget::clearFront()
{
    while (QLayoutItem *item = ui->layout_device->takeAt(0)) {
        // A default front belongs to this tab alone and is not shown again; a held plug-in
        // front was taken out with takeFront before another tab can show it.
        QWidget *widget = item->widget();
        if (widget)
            widget->removeEventFilter(this);
        if (widget && widget != front)
            delete widget;
        delete item;
    }
    ui->scrollArea_front->setMinimumWidth(0);
}

void CTabWidget::setFrontVisible(bool visible)
{
    ui->scrollArea_front->setVisible(visible);
    ui->gridLayout->setColumnStretch(0, visible ? 1 : 0);
}

void CTabWidget::retranslateChildren()
{
    const QList<CBaseWidget *> widgets = descendants<CBaseWidget>(this);
    for (CBaseWidget *widget : widgets) {
        widget->updateTranslation();
        widget->retranslate();
    }
}

void CTabWidget::setConnected(bool state)
{
    const QList<CButtonBar *> bars = descendants<CButtonBar>(this);
    for (CButtonBar *bar : bars)
        bar->setEnabled(state);
}

void CTabWidget::setCycleTime(int ms)
{
    const QList<CButtonBar *> bars = descendants<CButtonBar>(this);
    for (CButtonBar *bar : bars)
        bar->setInterval(ms);
}

void CTabWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        retranslateChildren();
    }
    CBaseWidget::changeEvent(event);
}
