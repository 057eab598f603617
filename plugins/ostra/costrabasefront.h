#pragma once

#include <QWidget>

// One page of the Ostra front: the picture of one model with its LEDs and display.
class COstraBaseFront : public QWidget
{
    Q_OBJECT

public:
    explicit COstraBaseFront(QWidget *parent);

    // Shows the differential-pressure bar, its LED and icon for mode 1 exactly.
    virtual void setDpDisplay(int mode) = 0;

protected:
    // What both pages do with their forms' elements of the same names.
    void showDpElements(bool on);
    void fitDisplay();
    // Keeps the middle of the picture in view while the picture is wider than its area.
    void centrePicture();
};
