#pragma once

#include "cbasewidget.h"
#include "picturevariant.h"

class QEvent;
class QLabel;

// The device's front panel: its caption above its picture, centred in a scroll area.
class PICTURE_FRONT : public CBaseWidget
{
    Q_OBJECT

public:
    explicit PICTURE_FRONT(QWidget *parent);

    QString caption() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void setupForm();
    void retranslateForm();

    QLabel *l_caption = nullptr;
    QLabel *l_background = nullptr;
};
