#include "cfirmwaredialog.h"

#include "cflasher.h"

#include <QFileInfo>

CFirmwareDialog::CFirmwareDialog(const QString &caption, const QString &directory, const QString &filter,
                                 QWidget *parent)
    : QFileDialog(parent, caption, directory, filter)
{
    setFilter(QDir::Files);
    connect(this, &QFileDialog::directoryEntered, this, &CFirmwareDialog::checkDirectory);
    connect(this, &QFileDialog::fileSelected, this, &CFirmwareDialog::checkSelectedFile);
}

void CFirmwareDialog::setFlashNames(const QStringList &names)
{
    flashNames = names;
    checkDirectory(directory().path());
}

QPair<QString, QString> CFirmwareDialog::selectedFirmware() const
{
    return {selectedFile, selectedVersion};
}

bool CFirmwareDialog::isValid() const
{
    return valid;
}

void CFirmwareDialog::checkDirectory(QString path)
{
    firmwareFiles = CFlasher::getFirmwareFiles(flashNames, path);
}

void CFirmwareDialog::checkSelectedFile(QString name)
{
    valid = false;
    selectedFile.clear();
    selectedVersion.clear();
    // Judged by its own folder's list: a file picked without entering its folder (typed,
    // or from the side bar) is as valid as one picked inside it.
    checkDirectory(QFileInfo(name).absolutePath());
    if (firmwareFiles.isEmpty())
        return;
    valid = firmwareFiles.contains(name);
    if (valid) {
        selectedFile = name;
        selectedVersion = firmwareFiles.value(name);
    }
}
