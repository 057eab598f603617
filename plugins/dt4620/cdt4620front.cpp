/*
 * Shows the device's front form and turns a press of its one bar button into reset(). The reset
 * itself is left to whatever is connected to that signal.
 */
#include "cdt4620front.h"

#include "dt4620buttons.h"
#include "ui_cdt4620front.h"

#include <QEvent>

CDT4620Front::CDT4620Front(QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CDT4620Front)
{
    ui->setupUi(this);
    ui->l_caption->setText(caption());
    m_buttonBar = new CButtonBar();
    ui->horizontalLayout_2->addWidget(m_buttonBar);
    addBarButton(m_buttonBar, QStringLiteral(":/svg-icons/icon_paramter_speichern.svg"), CPushButton::BUTTON_WRITE,
                 tr("Reset device"));
    connect(m_buttonBar, SIGNAL(writeTriggered()), this, SIGNAL(reset()));
}

CDT4620Front::~CDT4620Front()
{
    delete ui;
}

QString CDT4620Front::caption() const
{
    return tr("ZAREX-STB DT 4620");
}

void CDT4620Front::retranslate()
{
    for (CPushButton *button : m_buttonBar->buttons()) {
        if (button->type() == CPushButton::BUTTON_WRITE)
            button->setToolTip(tr("Reset device"));
    }
}

void CDT4620Front::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The caption is set from code, so it has to be set again after retranslateUi() to appear
        // in the new language.
        ui->l_caption->setText(caption());
    }
    CBaseWidget::changeEvent(event);
}
