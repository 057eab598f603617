/*
 * Declares a page that holds its own generated form and inherits the picture handling from
 * COstraBaseFront.
 */
#pragma once

#include "costrabasefront.h"

class QEvent;

namespace Ui {
class COstra04Front;
}

// The page of the Ostra 04.
class COstra04Front : public COstraBaseFront
{
    Q_OBJECT

public:
    explicit COstra04Front(QWidget *parent);
    ~COstra04Front() override;

    void setDpDisplay(int mode) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Owned by the page and deleted in its destructor.
    Ui::COstra04Front *ui;
};
