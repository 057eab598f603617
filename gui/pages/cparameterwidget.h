#pragma once

#include "ctreewidget.h"

#include "crequest.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QString>

class CItem;
class CModelTransfer;
class CParameterDialog;

// The parameter page: the parameter tree with read and write, and the parameter files.
class CParameterWidget : public CTreeWidget
{
    Q_OBJECT

public:
    explicit CParameterWidget(bool withFileButtons, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setConnected(bool connected) override;
    void retranslate() override;

    // Keeps the folder and the base name of a parameter file for the next offer.
    static void rememberParameterPath(const QString &filePath);

signals:
    void loadSuccess(bool);

private slots:
    void save();
    void load();
    void print();
    void convertToPdf();
    void info();
    void getParameterInfo();
    void deleteParameterInfo();
    // The write button: the model's write as a transfer, whose end says what the device took.
    void write();
    void writeEnded(bool success);
    // A block read from the device: its values are the device's again.
    void blockRead(QByteArray data);

private:
    // The active device in the dialog's device fields.
    void fillDeviceFields(CParameterDialog *dialog) const;
    QString defaultFilePath(const QString &extension) const;
    // Runs a modal description dialog; false unless it was accepted.
    bool describe(const QString &title, int mode, QMap<QString, QString> *fields);
    void export_(bool pdf);
    void openDescription(int mode, bool deviceFields);

    // A block whose values the page shows although the device does not hold them.
    struct UnwrittenBlock
    {
        quint16 writeAddress = 0;
        bool readable = false;
        quint16 readAddress = 0;
        QList<QPointer<CItem>> items;
    };
    void markBlock(const CModelTransfer *transfer, const CRequest &request, bool unwritten);
    void showUnwritten();

    QPointer<CModelTransfer> writeTransfer;
    QList<UnwrittenBlock> unwrittenBlocks;
    QMetaObject::Connection readWatch;
    CParameterDialog *dialog = nullptr;
    bool withFileButtons;
    QMap<QString, QString> header;
};
