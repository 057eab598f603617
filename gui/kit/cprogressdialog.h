#pragma once

#include "ui_cprogressdialog.h"

#include <QDialog>

// The window-modal progress of a long device operation. It has no cancel button: Escape
// and the close button reject it, and callers that care connect to rejected().
class CProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CProgressDialog(QWidget *parent = nullptr);

    void setRange(int min, int max);
    void setRangeVisible(bool visible);

public slots:
    void setProgress(int value);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showRange(int value, int max);
    void fitTitle();

    Ui::CProgressDialog ui;
};
