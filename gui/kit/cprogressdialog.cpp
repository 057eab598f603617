#include "cprogressdialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScreen>

namespace {

// What a title bar needs beside its text: the window icon and the close, minimise and
// maximise buttons of the usual window managers.
const int TitleBarControls = 140;

} // namespace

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

// The window manager cuts a title wider than the window's title bar: the window is made as
// wide as its title needs (a bold title font counted), within the screen.
void CProgressDialog::fitTitle()
{
    QFont titleFont = font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) * 6 / 5 + TitleBarControls;
    const QScreen *shownOn = screen();
    const int widest = shownOn ? shownOn->availableGeometry().width() : wanted;
    setMinimumWidth(qMin(wanted, widest));
}

// Only the fixed label follows the language: title and range stay as the caller set them.
void CProgressDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui.l_progress->setText(tr("Progress:"));
    else if (event->type() == QEvent::WindowTitleChange)
        fitTitle();
    QDialog::changeEvent(event);
}
