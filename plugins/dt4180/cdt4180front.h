#pragma once

#include "cbasewidget.h"

class QEvent;

namespace Ui {
class CDT4180Front;
}

// The DT4180's front: a static picture with a placeholder display, unlit lamps and keys
// that do nothing.
class CDT4180Front : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CDT4180Front(QWidget *parent);
    ~CDT4180Front() override;

    QString caption() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::CDT4180Front *ui;
};
