/*
 * Fills the page from its form and leaves fitting, centring and the differential-pressure elements
 * to the base class.
 */
#include "costra04front.h"

#include "costraplugin.h"
#include "ui_costra04front.h"

#include <QEvent>

COstra04Front::COstra04Front(QWidget *parent)
    : COstraBaseFront(parent)
    , ui(new Ui::COstra04Front)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("%1_04Front").arg(COstraPlugin::Name));
    // Both helpers find their elements by object name, so they work only after setupUi() has
    // created them.
    fitDisplay();
    centrePicture();
}

COstra04Front::~COstra04Front()
{
    delete ui;
}

void COstra04Front::setDpDisplay(int mode)
{
    showDpElements(mode == 1);
}

void COstra04Front::changeEvent(QEvent *event)
{
    // The display keeps the size fitted at construction.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    COstraBaseFront::changeEvent(event);
}
