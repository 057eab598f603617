/*
 * Shows a caption and below it one model page, which setDisplayType() replaces whenever a type
 * arrives. Until the first call there is no page.
 */
#include "costrafront.h"

#include "costra04front.h"
#include "costra10front.h"
#include "costraplugin.h"
#include "ui_costrafront.h"

#include <QEvent>

namespace {
// High word 2 is the Ostra 10; every other model code shows the Ostra 04.
const int Model10 = 0x20000;
} // namespace

COstraFront::COstraFront(QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::COstraFront)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("%1_Front").arg(COstraPlugin::Name));
    ui->l_caption->setText(caption());
}

COstraFront::~COstraFront()
{
    delete page;
    delete ui;
}

QString COstraFront::caption() const
{
    return tr("OSTRA 04/10");
}

void COstraFront::setDisplayType(int type)
{
    // Null on the first call, which delete accepts. A deleted widget also leaves its layout, so
    // the grid never holds two pages.
    delete page;
    if ((type & ~0xFFFF) == Model10)
        page = new COstra10Front(nullptr);
    else
        page = new COstra04Front(nullptr);
    // The low word is the display mode: 0x20001 gives the Ostra 10 page with mode 1, so its
    // differential-pressure elements show.
    page->setDpDisplay(type & 0xFFFF);
    ui->gridLayout->addWidget(page);
}

void COstraFront::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->l_caption->setText(caption());
    }
    CBaseWidget::changeEvent(event);
}
