#include "cprogressdialog.h"

#include <QEvent>

CProgressDialog::CProgressDialog(QWidget *parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    ui.l_range->hide();
}

void CProgressDialog::setRange(int min, int max)
{
    ui.pb_progress->setRange(min, max);
    showRange(min, max);
}

void CProgressDialog::setRangeVisible(bool visible)
{
    ui.l_range->setVisible(visible);
}

void CProgressDialog::setProgress(int value)
{
    ui.pb_progress->setValue(value);
    showRange(value, ui.pb_progress->maximum());
}

// The numbers go into the untranslated template, whatever the language.
void CProgressDialog::showRange(int value, int max)
{
    ui.l_range->setText(QStringLiteral("%1 of %2").arg(value).arg(max));
}

// Only the fixed label follows the language: title and range stay as the caller set them.
void CProgressDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui.l_progress->setText(tr("Progress:"));
    QDialog::changeEvent(event);
}
