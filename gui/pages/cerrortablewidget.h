#pragma once

#include "cbasewidget.h"
#include "cfunctionalfeature.h"
#include "crequest.h"

#include <QStringList>

class CButtonBar;
class QEvent;

namespace Ui {
class CErrorTableWidget;
}

// The device's error log: one row per recorded error with its text and when it occurred.
class CErrorTableWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CErrorTableWidget(const CFunctionalFeature &feature, QWidget *parent = nullptr);
    ~CErrorTableWidget() override;

    void retranslate() override;
    QString caption() const override;
    CButtonBar *buttonBar() const { return m_buttonBar; }

signals:
    void buildRequest(CRequest request);

public slots:
    void clearTable();
    void decodeData(QByteArray data);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void readErrorLog();
    void clearErrorLog();

private:
    // The attribute of group "Base" as a number; false when it is absent.
    bool baseValue(const QString &attribute, quint32 *value) const;
    void addEntry(int row, const QByteArray &entry);
    void setErrorText(int row, int code);

    Ui::CErrorTableWidget *ui;
    CButtonBar *m_buttonBar;
    CFunctionalFeature feature;
    qint32 entryCount = 0;
    QStringList errorTexts;
    QString dateFormat;
};
