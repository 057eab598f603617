#pragma once

#include "ctreewidget.h"

#include <QMap>
#include <QPointer>
#include <QString>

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

private:
    // The active device in the dialog's device fields.
    void fillDeviceFields(CParameterDialog *dialog) const;
    QString defaultFilePath(const QString &extension) const;
    // Runs a modal description dialog; false unless it was accepted.
    bool describe(const QString &title, int mode, QMap<QString, QString> *fields);
    void export_(bool pdf);
    void openDescription(int mode, bool deviceFields);

    CParameterDialog *dialog = nullptr;
    bool withFileButtons;
    QMap<QString, QString> header;
};
