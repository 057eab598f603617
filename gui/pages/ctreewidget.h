#pragma once

#include "cbasewidget.h"

class CButtonBar;
class CTreeModel;
class QEvent;

namespace Ui {
class CTreeWidget;
}

// A page showing one device object as a tree, with the read and write buttons its features ask for.
class CTreeWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CTreeWidget(QWidget *parent = nullptr);
    ~CTreeWidget() override;

    void setModel(QAbstractItemModel *model) override;
    void updateTranslation() override;
    void retranslate() override;
    QString caption() const override;

    // Binds a model without creating buttons.
    void setTreeModel(QAbstractItemModel *model);
    CTreeModel *treeModel() const { return m_treeModel; }
    CButtonBar *buttonBar() const { return m_buttonBar; }

public slots:
    void expandTree(bool state);
    void enableWrite();

private slots:
    void fitColumnsLater();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Read, write or read-write buttons by the model's features, with the given tooltips.
    void addDataButtons(const QString &readTip, const QString &writeTip, const QString &readWriteTip);

    Ui::CTreeWidget *ui;

private:
    void expandExpandableChildren();
    // The names take the room they need beyond half the width, as far as the values keep theirs.
    void fitColumns();
    // A name the column shows cut, told whole on hover.
    bool showCutName(const QPoint &pos, const QPoint &globalPos);
    // A value a write did not bring to the device, told as such on hover.
    bool showUnwritten(const QPoint &pos, const QPoint &globalPos);
    void applyModelTranslation();

    CTreeModel *m_treeModel = nullptr;
    CButtonBar *m_buttonBar = nullptr;
    bool fitPending = false;
};
