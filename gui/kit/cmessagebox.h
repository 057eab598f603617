#pragma once

#include "ui_cmessagebox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPixmap>

class QAbstractButton;

// The program's modal message box. Escape and the window's close button answer with the
// escape button (Cancel, a lone button, a reject or a no button, in that order).
class CMessageBox : public QDialog
{
    Q_OBJECT

public:
    // icon: 0 none, 1 information, 2 warning, 3 critical, 4 question (QMessageBox::Icon).
    CMessageBox(int icon, const QString &title, const QString &text, const QPixmap &pixmap,
                QDialogButtonBox::StandardButtons buttons, QWidget *parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());

    // Each runs a box modally and returns the QDialogButtonBox::StandardButton chosen.
    static int information(QWidget *parent, const QString &title, const QString &text,
                           QDialogButtonBox::StandardButtons buttons);
    static int warning(QWidget *parent, const QString &title, const QString &text,
                       QDialogButtonBox::StandardButtons buttons);
    static int critical(QWidget *parent, const QString &title, const QString &text,
                        QDialogButtonBox::StandardButtons buttons);
    static int question(QWidget *parent, const QString &title, const QString &text,
                        QDialogButtonBox::StandardButtons buttons);

    void setStandardButtons(QDialogButtonBox::StandardButtons buttons);
    QDialogButtonBox::StandardButtons standardButtons() const;
    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const;
    void setText(const QString &text);
    QString text() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void buttonClicked(QAbstractButton *button);

private:
    // A text taller or wider than the screen leaves scrolls inside the box, so that the box
    // and its buttons stay on the screen.
    void fitToScreen();
    int widestWord(int lineWidth) const;
    static int run(int icon, const QString &iconPath, QWidget *parent, const QString &title,
                   const QString &text, QDialogButtonBox::StandardButtons buttons);

    Ui::CMessageBox ui;
    QAbstractButton *m_escapeButton;
    qint32 m_clickedButton;
};
