#pragma once

#include <QString>
#include <QWidget>

class QAbstractItemModel;

// Base of every page and front panel, in the program and in each plug-in's private copy.
// The program reaches plug-in widgets only through these virtuals: their order after
// QWidget's is a contract between separately built copies, and the class holds no data.
class CBaseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CBaseWidget(QWidget *parent = nullptr);

    virtual void setModel(QAbstractItemModel *model);
    virtual void updateTranslation();
    virtual void setConnected(bool connected);
    virtual void retranslate();
    virtual void setCycleTime(int ms);
    virtual QString caption() const;
};
