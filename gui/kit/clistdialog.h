#pragma once

#include "ui_clistdialog.h"

#include <QDialog>
#include <QStringList>

// A caption and a combo box from which the user picks one entry.
class CListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CListDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    void addItems(const QStringList &items);
    // Selects the first entry equal to text (case included), else the first entry.
    void setCurrentText(const QString &text);
    void setCurrentIndex(int index);
    QString currentText() const;

private:
    Ui::CListDialog ui;
};
