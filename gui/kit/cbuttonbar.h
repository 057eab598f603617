#pragma once

#include "ui_cbuttonbar.h"

#include <QList>
#include <QWidget>

class CPushButton;
class QLayoutItem;
class QTimer;

// The row of tool buttons at the top of a page. One timer per bar drives every cyclic
// button in it. The program runs its own copy of the non-virtual operations on plug-in
// bars, so the member layout below is a contract: change it only here, for every copy.
class CButtonBar : public QWidget
{
    Q_OBJECT

public:
    explicit CButtonBar(QWidget *parent = nullptr);

    // Wires the button by the type it has now; a later type change rewires nothing.
    void addButton(CPushButton *button);
    void addItem(QLayoutItem *item);
    // Applies at the next start of the timer, never to a running one; a period that is not
    // positive keeps the one set before.
    void setInterval(int ms);
    CPushButton *button(int type);
    QList<CPushButton *> buttons();

public slots:
    // Hides QWidget::setEnabled: enables the bar's widgets, leaving the bar, its timer and
    // the checked states alone.
    void setEnabled(bool state);

signals:
    void readTriggered();
    void writeTriggered();

protected slots:
    void readToggled(bool state);
    void writeToggled(bool state);

private:
    int insertIndex() const;

    QTimer *m_timer;
    qint32 m_interval;
    Ui::CButtonBar ui;
};
