/*
 * Shows the static DT4180 picture with its caption and fitted display text; after construction it
 * reacts to language changes alone.
 */
#include "cdt4180front.h"

#include "cdt4180plugin.h"
#include "cpluginwidgets.h"
#include "ui_cdt4180front.h"

#include <QEvent>

CDT4180Front::CDT4180Front(QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CDT4180Front)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("%1_Front").arg(CDT4180Plugin::Name));
    ui->l_caption->setText(caption());
    fitSevenSegment(ui->l_lcd, ui->l_lcd->text());
}

CDT4180Front::~CDT4180Front()
{
    delete ui;
}

QString CDT4180Front::caption() const
{
    return tr("DT 4180");
}

void CDT4180Front::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // This resets the caption to the form's text, so the translated one is set again
        // afterwards.
        ui->retranslateUi(this);
        ui->l_caption->setText(caption());
    }
    CBaseWidget::changeEvent(event);
}
