#pragma once

#include "cbasewidget.h"

class CDefaultFront;

namespace Ui {
class CTabWidget;
}

// One device tab: a page beside the device's front panel. The plug-in's front moves from
// tab to tab; a tab holds it only while it is current.
class CTabWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CTabWidget(QWidget *parent = nullptr);
    ~CTabWidget() override;

    void addPage(QWidget *page);
    QString caption() const override;
    CDefaultFront *createDefaultFront(const QString &deviceName);
    void setFront(const QString &deviceName, CBaseWidget *front);
    CBaseWidget *takeFront();
    void clearFront();
    void setFrontVisible(bool visible);
    void retranslateChildren();
    void setConnected(bool state) override;
    void setCycleTime(int ms) override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The width the front needs to be shown whole.
    static int frontWidth(QWidget *shown);
    // The width the screen gives this tab, 0 when it is on none.
    int screenRoom() const;
    // Gives the front column the width of the front it shows.
    void fitFrontColumn();
    // The most the front column may take so that the page beside it is shown whole.
    int frontRoom() const;
    Ui::CTabWidget *ui;
    CBaseWidget *front = nullptr;
};
