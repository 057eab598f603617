#include "cbubblewidget.h"

CBubbleWidget::CBubbleWidget(QWidget *parent)
    : QWidget(parent)
{
    ui.setupUi(this);
}

// The swatch's own sheet only fills it: border and rounding come from the widget's sheet.
void CBubbleWidget::setColor(QColor color)
{
    if (!color.isValid()) {
        resetColor();
        return;
    }
    m_color = color;
    ui.l_bubble->setStyleSheet(QStringLiteral("QLabel { background-color: %1;}").arg(color.name()));
}

void CBubbleWidget::resetColor()
{
    m_color = QColor();
    ui.l_bubble->setStyleSheet(QString());
}
