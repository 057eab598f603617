#pragma once

#include "ui_cbubblewidget.h"

#include <QColor>
#include <QWidget>

// A small rounded swatch of an item's chart colour; white when no colour is set.
class CBubbleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CBubbleWidget(QWidget *parent = nullptr);

public slots:
    void setColor(QColor color);
    void resetColor();

private:
    Ui::CBubbleWidget ui;
    QColor m_color;
};
