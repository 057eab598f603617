#pragma once

#include <QWidget>

namespace Ui {
class CLogWidget;
}

// The page of the "Output" dock: the core's communication log, at most 10000 lines, with
// buttons to save, copy and clear it.
class CLogWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CLogWidget(QWidget *parent = nullptr);
    ~CLogWidget() override;

public slots:
    void log(QString msg);
    void save();
    void copy();
    void clear();

protected:
    void changeEvent(QEvent *event) override;

private:
    QString defaultLogFileName() const;

    Ui::CLogWidget *ui;
    // The view shows the last line and keeps showing it as lines arrive.
    bool followsEnd = true;
};
