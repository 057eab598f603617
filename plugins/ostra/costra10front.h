/*
 * Declares a page around its own generated form, with the shared display and picture handling
 * taken from COstraBaseFront.
 */
#pragma once

#include "costrabasefront.h"

class QEvent;

namespace Ui {
class COstra10Front;
}

// The page of the Ostra 10.
class COstra10Front : public COstraBaseFront
{
    Q_OBJECT

public:
    explicit COstra10Front(QWidget *parent);
    ~COstra10Front() override;

    void setDpDisplay(int mode) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Created in the constructor, deleted in the destructor.
    Ui::COstra10Front *ui;
};
