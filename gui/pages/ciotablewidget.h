/*
 * Declares the widget that pairs a form's table view with a model from the caller, whose input
 * count must be set before setTableModel lays out the header.
 */
#pragma once

#include "cbasewidget.h"

class CIOTableModel;
class QEvent;
class QTableView;

namespace Ui {
class CIOTableWidget;
}

// One I/O unit's mapping grid under its two-row header.
class CIOTableWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CIOTableWidget(QWidget *parent = nullptr);
    ~CIOTableWidget() override;

    void setTableModel(int table, CIOTableModel *model);
    QTableView *tableView() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::CIOTableWidget *ui;
};
