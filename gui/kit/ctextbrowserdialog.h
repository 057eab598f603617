#pragma once

#include "ui_ctextbrowserdialog.h"

#include <QDialog>

// A large text browser for the HTML pages that come with the program.
class CTextBrowserDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CTextBrowserDialog(QWidget *parent = nullptr);

    // url is parsed tolerantly, e.g. "qrc:/history.html".
    void setSource(const QString &url);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::CTextBrowserDialog ui;
};
