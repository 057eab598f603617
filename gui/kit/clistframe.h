#pragma once

#include "ui_clistframe.h"

#include <QFrame>

// A rounded, selectable row with a caption, a count and an eye icon. The user can check
// it but never uncheck it: unchecking belongs to the owner, which keeps one of a group on.
class CListFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CListFrame(QWidget *parent = nullptr);

    void click();
    QString text() const;
    bool isChecked() const;

public slots:
    void setChecked(bool state);
    void setText(QString text);
    void setCount(int count);

signals:
    void clicked(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyLook(bool lit);
    bool isOver(const QMouseEvent *event) const;
    void check();

    Ui::CListFrame ui;
    bool m_checked;
    bool m_highlighted;
};
