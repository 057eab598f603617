/*
 * Sets up the form, then lets the base class fit the display, centre the picture and switch the
 * differential-pressure elements.
 */
#include "costra10front.h"

#include "costraplugin.h"
#include "ui_costra10front.h"

#include <QEvent>

COstra10Front::COstra10Front(QWidget *parent)
    : COstraBaseFront(parent)
    , ui(new Ui::COstra10Front)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("%1_10Front").arg(COstraPlugin::Name));
    // Must follow setupUi(): the base class searches the children by name and skips those it can't
    // find.
    fitDisplay();
    centrePicture();
}

COstra10Front::~COstra10Front()
{
    delete ui;
}

void COstra10Front::setDpDisplay(int mode)
{
    showDpElements(mode == 1);
}

void COstra10Front::changeEvent(QEvent *event)
{
    // The display keeps the size fitted at construction.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    COstraBaseFront::changeEvent(event);
}
