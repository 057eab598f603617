#pragma once

#include "cbasewidget.h"

class CButtonBar;
class QEvent;

namespace Ui {
class CDT4620Front;
}

// The DT4620's front panel: caption, picture and a button that resets the device.
class CDT4620Front : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CDT4620Front(QWidget *parent = nullptr);
    ~CDT4620Front() override;

    QString caption() const override;
    void retranslate() override;

signals:
    void reset();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::CDT4620Front *ui;
    CButtonBar *m_buttonBar = nullptr;
};
