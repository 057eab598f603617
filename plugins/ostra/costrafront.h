#pragma once

#include "cbasewidget.h"

class COstraBaseFront;
class QEvent;

namespace Ui {
class COstraFront;
}

// The Ostra front: a caption over the page of the model the device type names. It shows no
// live values; the page is built anew for every type.
class COstraFront : public CBaseWidget
{
    Q_OBJECT

public:
    explicit COstraFront(QWidget *parent);
    ~COstraFront() override;

    QString caption() const override;

public slots:
    void setDisplayType(int type);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::COstraFront *ui;
    COstraBaseFront *page = nullptr;
};
