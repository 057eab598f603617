#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QAbstractButton;

namespace Ui {
class CParameterDialog;
}

// The description of a parameter set (the header of a parameter file), keyed by field name.
class CParameterDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CParameterDialog(QWidget *parent = nullptr);
    ~CParameterDialog() override;

    // 1 save, 3 print, 4 PDF export, anything else the description window with Close.
    void setMode(int mode);
    void setParameterInfo(const QMap<QString, QString> &info);
    QMap<QString, QString> parameterInfo() const;
    void setDeviceName(const QString &text);
    void setOrderNumber(const QString &text);
    void setSerialNumber(const QString &text);
    void setParameterVersion(const QString &text);

private slots:
    void load(QAbstractButton *button);
    void save(QAbstractButton *button);
    void print(QAbstractButton *button);
    void convertToPdf(QAbstractButton *button);

private:
    QList<QWidget *> fields() const;

    Ui::CParameterDialog *ui;
};
