#pragma once

#include <QBluetoothDeviceDiscoveryAgent>
#include <QDialog>
#include <QStringList>

namespace Ui {
class CSettingsDialog;
}

// The user's persistent options: language and log, protocol and interface with their
// parameters, device address and cycle time, recording folder and file length. It reads
// the store when built and writes every key on OK; Cancel writes nothing.
class CSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CSettingsDialog(QWidget *parent = nullptr);
    ~CSettingsDialog() override;

    // Appends the language names and selects the stored one by exact text.
    void addLanguages(const QStringList &languages);
    bool logVisible() const;

signals:
    void bt_message(QString);

public slots:
    void deviceScanError(QBluetoothDeviceDiscoveryAgent::Error error);
    void discoveryFinished();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void accept() override;
    void protocolChanged(int index);
    void interfaceChanged(int index);
    void startDiscovery();
    void stopDiscovery();
    void setSavePath();

private:
    void selectLanguage(const QString &language);

    Ui::CSettingsDialog *ui;
    int m_protocol;
    int m_interfaceType;
};
