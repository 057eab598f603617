#include "ctextbrowserdialog.h"

#include <QEvent>
#include <QShortcut>
#include <QUrl>

CTextBrowserDialog::CTextBrowserDialog(QWidget *parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, SIGNAL(activated()), this, SLOT(reject()));
}

void CTextBrowserDialog::setSource(const QString &url)
{
    ui.textBrowser->setSource(QUrl(url, QUrl::TolerantMode));
}

void CTextBrowserDialog::changeEvent(QEvent *event)
{
    // Only the help text is the form's own; the caller's title and page stay.
    if (event->type() == QEvent::LanguageChange)
        ui.textBrowser->setWhatsThis(tr("HELP_TEXT_HISTORY_TEXT_BROWSER"));
    QDialog::changeEvent(event);
}
