#pragma once

#include <QFileDialog>
#include <QHash>
#include <QPair>
#include <QStringList>

// The file dialog of the manual firmware update: tells whether the accepted file is a valid
// firmware file for the device's flash names and which version it holds.
class CFirmwareDialog : public QFileDialog
{
    Q_OBJECT

public:
    CFirmwareDialog(const QString &caption, const QString &directory, const QString &filter, QWidget *parent);

    void setFlashNames(const QStringList &names);
    QPair<QString, QString> selectedFirmware() const;
    bool isValid() const;

private slots:
    void checkDirectory(QString path);
    void checkSelectedFile(QString name);

private:
    QStringList flashNames;
    QHash<QString, QString> firmwareFiles;
    QString selectedFile;
    QString selectedVersion;
    bool valid = false;
};
