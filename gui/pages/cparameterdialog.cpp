/*
 * Shows and edits the description of a parameter set. The form carries four button boxes, one for
 * each use, and setMode reveals the one that fits. Texts go in and out as a map keyed by the
 * object names of the form's fields, so those names are also the keys of the header that callers
 * keep. The button handlers only accept or reject; the caller reads parameterInfo afterwards.
 */
#include "cparameterdialog.h"

#include "ui_cparameterdialog.h"

#include <QLabel>
#include <QLineEdit>

CParameterDialog::CParameterDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CParameterDialog)
{
    ui->setupUi(this);
    // All boxes start hidden, so a dialog shown without a call to setMode has none of these
    // buttons.
    ui->bb_save->hide();
    ui->bb_pdf->hide();
    ui->bb_load->hide();
    ui->bb_print->hide();
    connect(ui->bb_load, SIGNAL(clicked(QAbstractButton*)), this, SLOT(load(QAbstractButton*)));
    connect(ui->bb_save, SIGNAL(clicked(QAbstractButton*)), this, SLOT(save(QAbstractButton*)));
    connect(ui->bb_print, SIGNAL(clicked(QAbstractButton*)), this, SLOT(print(QAbstractButton*)));
    connect(ui->bb_pdf, SIGNAL(clicked(QAbstractButton*)), this, SLOT(convertToPdf(QAbstractButton*)));
}

CParameterDialog::~CParameterDialog()
{
    delete ui;
}

void CParameterDialog::setMode(int mode)
{
    // A mode only shows its box and hides no other, so it is meant to be set once on a fresh
    // dialog.
    switch (mode) {
    case 1:
        ui->bb_save->show();
        break;
    case 3:
        ui->bb_print->show();
        break;
    case 4:
        ui->bb_pdf->show();
        break;
    default:
        ui->bb_load->show();
        break;
    }
}

// The one list that both setParameterInfo and parameterInfo walk: a widget added here becomes a
// key of the header. Each entry must be a QLabel or a QLineEdit, because whatever is not a label
// is cast to a line edit unchecked.
QList<QWidget *> CParameterDialog::fields() const
{
    return {ui->le_device, ui->le_order_number, ui->le_serial_number, ui->le_version,
            ui->le_device_description, ui->le_customer, ui->le_customer_street, ui->le_customer_postcode,
            ui->le_installer, ui->le_installer_street, ui->le_installer_postcode, ui->le_date};
}

static QString textOf(const QWidget *field)
{
    if (const auto *label = qobject_cast<const QLabel *>(field))
        return label->text();
    return static_cast<const QLineEdit *>(field)->text();
}

void CParameterDialog::setParameterInfo(const QMap<QString, QString> &info)
{
    for (QWidget *field : fields()) {
        const auto it = info.constFind(field->objectName());
        // A field without a key keeps its text, so a partial map can be laid over values set
        // before.
        if (it == info.constEnd())
            continue;
        if (auto *label = qobject_cast<QLabel *>(field))
            label->setText(it.value());
        else
            static_cast<QLineEdit *>(field)->setText(it.value());
    }
}

QMap<QString, QString> CParameterDialog::parameterInfo() const
{
    QMap<QString, QString> info;
    for (const QWidget *field : fields())
        info.insert(field->objectName(), textOf(field));
    return info;
}

void CParameterDialog::setDeviceName(const QString &text)
{
    ui->le_device->setText(text);
}

void CParameterDialog::setOrderNumber(const QString &text)
{
    ui->le_order_number->setText(text);
}

void CParameterDialog::setSerialNumber(const QString &text)
{
    ui->le_serial_number->setText(text);
}

void CParameterDialog::setParameterVersion(const QString &text)
{
    ui->le_version->setText(text);
}

void CParameterDialog::load(QAbstractButton *)
{
    // This box has no refusing button: a click on any of its buttons accepts.
    accept();
}

void CParameterDialog::save(QAbstractButton *button)
{
    if (ui->bb_save->buttonRole(button) == QDialogButtonBox::AcceptRole)
        accept();
    else
        reject();
}

void CParameterDialog::print(QAbstractButton *button)
{
    if (ui->bb_print->buttonRole(button) == QDialogButtonBox::AcceptRole)
        accept();
    else
        reject();
}

void CParameterDialog::convertToPdf(QAbstractButton *button)
{
    // The PDF box is decided by the Yes role, where save and print look for the Accept role; the
    // form's confirming button must carry it.
    if (ui->bb_pdf->buttonRole(button) == QDialogButtonBox::YesRole)
        accept();
    else
        reject();
}
