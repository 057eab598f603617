#pragma once

#include "cbasewidget.h"
#include "ui_cgm2500factorywidget.h"

class CButtonBar;

// The page that loads and saves the GM2500's factory defaults: a bar with a load and a save
// button, whose presses go out as load() and save().
class CGM2500FactoryWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CGM2500FactoryWidget(QWidget *parent = nullptr);

    void retranslate() override;
    QString caption() const override;

signals:
    void load();
    void save();

private:
    void addButton(const QString &icon, int type);

    Ui::CGM2500FactoryWidget ui;
    CButtonBar *m_buttonBar;
};
