#pragma once

#include "cbasewidget.h"
#include "cfunctionalfeature.h"
#include "crequest.h"

#include <QList>
#include <QStringList>

class CButtonBar;
class CIOTableModel;
class QEvent;

// The form's widget is named "CScrollWidget" like the chart widgets' form; its class has a
// name of its own, since one program cannot hold two form classes of one name.
namespace Ui {
class CIOMappingScrollForm;
}

// The I/O mapping page: which input conditions trigger which device function, one grid per
// I/O unit, read from and written to the device as a whole.
class CIOMappingWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CIOMappingWidget(const CFunctionalFeature &feature, QWidget *parent = nullptr);
    ~CIOMappingWidget() override;

    void setModel(QAbstractItemModel *model) override;
    void retranslate() override;
    QString caption() const override;

    QList<CIOTableModel *> tableModels() const { return models; }
    CButtonBar *buttonBar() const { return bar; }

signals:
    void buildRequest(CRequest request);
    void logMessage(QString message);

public slots:
    void readIOMapping();
    void writeIOMapping();
    void decodeData(QByteArray data);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The attribute of group "Base" as a number; false when it is absent.
    bool baseValue(const QString &attribute, quint32 *value) const;
    // The first of the two address attributes that is present; false when neither is.
    bool address(const QString &attribute, quint32 *value) const;

    Ui::CIOMappingScrollForm *ui;
    QList<CIOTableModel *> models;
    CButtonBar *bar;
    qint32 ioType = 0;
    qint32 unitCount = 1;
    qint32 inputCount = 0;
    QStringList rowNames;
    CFunctionalFeature feature;
};
