#pragma once

#include "cbasewidget.h"

#include <QString>

namespace Ui {
class CDT4170Front;
}
class CButtonBar;
class QEvent;

// The DT4170/DT4190 front: the device picture with its status LED, the mirror of its
// seven-segment display, its two keys and the play button of the display's cyclic read.
class CDT4170Front : public CBaseWidget
{
    Q_OBJECT

public:
    CDT4170Front(QString type, QWidget *parent);
    ~CDT4170Front() override;

    void setConnected(bool connected) override;
    void retranslate() override;
    QString caption() const override;

signals:
    void read();

public slots:
    void setDisplayType(int type);
    void setDisplayLed(int state);
    void setDisplayText(QString text);
    // Ends the cyclic read as a click on the checked play button does.
    void stopRead();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyFormTexts();

    Ui::CDT4170Front *ui;
    QString type;
    CButtonBar *buttonBar = nullptr;
};
