#pragma once

#include "cbasewidget.h"
#include "cfunctionalfeature.h"
#include "crequest.h"

#include <QHash>
#include <QList>
#include <QPair>

class CButtonBar;
class CProgramTableModel;
class QEvent;

namespace Ui {
class CProgramTableWidget;
}

// The device's time programmes, one table per programme in a tab of its own, read and
// written all together.
class CProgramTableWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CProgramTableWidget(const CFunctionalFeature &feature, QWidget *parent = nullptr);
    ~CProgramTableWidget() override;

    void setModel(QAbstractItemModel *model) override;
    void setTranslations(const QHash<QString, QHash<QString, QString>> &translations);
    void setLanguage();
    void retranslate() override;
    QString caption() const override;

    QList<CProgramTableModel *> programModels() const { return models; }
    CButtonBar *buttonBar() const { return m_buttonBar; }

signals:
    void buildRequests(QList<CRequest> requests);

public slots:
    void readPrograms();
    void writePrograms();
    void decodeData(QByteArray data);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::CProgramTableWidget *ui;
    CFunctionalFeature feature;
    QList<CProgramTableModel *> models;
    CButtonBar *m_buttonBar;
    QHash<QString, QHash<QString, QString>> translations;
    QString languageId;
    // Reads sent and not yet answered: (read address, programme), oldest first.
    QList<QPair<quint16, CProgramTableModel *>> pendingReads;
};
