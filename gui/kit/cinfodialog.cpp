/*
 * Assembles the about text as one HTML string in the constructor and hands clicks on its link to
 * the desktop. The application's name, version, organisation and domain must be set on
 * QCoreApplication before the dialog is created.
 */
#include "cinfodialog.h"
#include "ui_cinfodialog.h"

#include "buildsettings.h"
#include "cmessagebox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QLocale>
#include <QUrl>

CInfoDialog::CInfoDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CInfoDialog)
{
    ui->setupUi(this);
    const QString domain = QCoreApplication::organizationDomain();
    QString text = QStringLiteral("<h2>%1</h2>").arg(QCoreApplication::applicationName());
    text += QStringLiteral("%1 %2<br />").arg(tr("Version"), QCoreApplication::applicationVersion());
    // These macros hold the moment this source was compiled, so the date shown moves only when it
    // is compiled again.
    text += QStringLiteral("%1 %2<br />")
                .arg(tr("Built"), buildDateText(QStringLiteral(__DATE__ " " __TIME__)));
    text += QStringLiteral("%1 %2<br />").arg(tr("Qt Version"), QStringLiteral(QT_VERSION_STR));
    text += QStringLiteral("© %1 %2<br />")
                .arg(QString::fromUtf8(BuildSettings::CopyrightYear),
                     QCoreApplication::organizationName());
    text += QStringLiteral("<br /><br /><a href=\"%1\" >%1</a>").arg(domain);
    ui->lInfo->setText(text);
    // QLabel emits this signal only while its openExternalLinks property is off.
    connect(ui->lInfo, SIGNAL(linkActivated(QString)), this, SLOT(linkActivated(QString)));
}

CInfoDialog::~CInfoDialog()
{
    // The generated form class is no QObject, so the dialog's child cleanup does not reach it.
    delete ui;
}

QString CInfoDialog::buildDateText(const QString &compilerDate)
{
    QString text = compilerDate;
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    // The compiler writes English month names, so the system's language must not take part in
    // parsing. Text that does not fit the format gives an invalid date and thus an empty string.
    const QDateTime built = QLocale(QStringLiteral("en_US"))
                                .toDateTime(text, QStringLiteral("MMM d yyyy hh:mm:ss"));
    return built.toString(QStringLiteral("dd.MM.yyyy, hh:mm"));
}

void CInfoDialog::changeEvent(QEvent *event)
{
    // The text is built once; a language change does not rebuild it.
    QDialog::changeEvent(event);
}

void CInfoDialog::linkActivated(QString link)
{
    // A bare domain has no scheme; fromUserInput makes it a web address that can open.
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(link)))
        CMessageBox::warning(this, windowTitle(), QStringLiteral("Cannot open URL %1.").arg(link),
                             QDialogButtonBox::Ok);
}
