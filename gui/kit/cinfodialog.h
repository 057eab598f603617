#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class CInfoDialog;
}

// The program's "about" box: name, version, build date, Qt version, copyright line and a
// link to the organisation's web presence, beside the maker's logo.
class CInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CInfoDialog(QWidget *parent = nullptr);
    ~CInfoDialog() override;

    // "MMM d yyyy hh:mm:ss" as the compiler writes it (a one-digit day after two blanks)
    // shown as "dd.MM.yyyy, hh:mm".
    static QString buildDateText(const QString &compilerDate);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void linkActivated(QString link);

private:
    Ui::CInfoDialog *ui;
};
