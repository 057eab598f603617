#include "cdefaultfront.h"

#include <QEvent>

CDefaultFront::CDefaultFront(QWidget *parent)
    : CBaseWidget(parent)
    , m_deviceName(tr("Device name"))
{
    ui.setupUi(this);
}

void CDefaultFront::setDeviceName(const QString &name)
{
    m_deviceName = name;
    ui.l_caption->setText(m_deviceName);
}

// The form's texts follow the language; the device name set by the caller stays.
void CDefaultFront::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui.retranslateUi(this);
        ui.l_caption->setText(m_deviceName);
    }
    QWidget::changeEvent(event);
}
