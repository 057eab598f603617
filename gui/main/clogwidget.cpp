#include "clogwidget.h"
#include "ui_clogwidget.h"

#include "cglobals.h"
#include "cmessagebox.h"
#include "pagesettings.h"
#include "settingskeys.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QScrollBar>
#include <QSettings>

CLogWidget::CLogWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CLogWidget)
{
    ui->setupUi(this);
    // Only the dock's own buttons are flat: the dialogs it opens inherit its style sheet.
    setStyleSheet(styleSheet()
                  + QStringLiteral("CLogWidget > QPushButton { background-color: #ffffff; border: none; }"
                                   "CLogWidget > QPushButton:pressed { background-color: #a3a3a3; border: none; }"));
    connect(ui->pb_clear, &QPushButton::clicked, this, &CLogWidget::clear);
    connect(ui->pb_copy, &QPushButton::clicked, this, &CLogWidget::copy);
    connect(ui->pb_save, &QPushButton::clicked, this, &CLogWidget::save);
    // Whether the view shows the end is kept rather than tested at each line: the horizontal
    // scroll bar that a wide line brings moves the end after the line has been appended.
    QScrollBar *bar = ui->logOutputWidget->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { followsEnd = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (followsEnd)
            bar->setValue(maximum);
    });
}

CLogWidget::~CLogWidget()
{
    delete ui;
}

void CLogWidget::log(QString msg)
{
    // Plain text only: a log line is never markup. The block limit drops the oldest lines.
    ui->logOutputWidget->appendPlainText(msg);
    QScrollBar *bar = ui->logOutputWidget->verticalScrollBar();
    if (followsEnd)
        bar->setValue(bar->maximum());
}

QString CLogWidget::defaultLogFileName() const
{
    return PageSettings::savePath() + QLatin1Char('/')
           + QStringLiteral("log_%1.txt")
                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
}

void CLogWidget::save()
{
    const QString caption = tr("Log speichern");
    const QString fileName = QFileDialog::getSaveFileName(this, caption, defaultLogFileName(),
                                                          tr("Textdateien (*.txt);; Alle Dateien (*.*)"));
    if (fileName.isEmpty())
        return;

    // Whole or not at all: a failed write leaves any earlier file as it was and is reported.
    const QString text = tr("%1, Version %2, Datum/Zeit: %3")
                             .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                                  QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy, hh:mm:ss\n")))
                         + ui->logOutputWidget->toPlainText();
    const bool written = CGlobals::saveWholeFile(fileName, text.toLocal8Bit(), true);
    if (!written) {
        CMessageBox::critical(this, caption,
                              tr("Could not open file '%1'!").arg(QDir::toNativeSeparators(fileName)),
                              QDialogButtonBox::Ok);
    }
}

void CLogWidget::copy()
{
    QApplication::clipboard()->setText(ui->logOutputWidget->toPlainText(), QClipboard::Clipboard);
}

void CLogWidget::clear()
{
    ui->logOutputWidget->clear();
}

void CLogWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
