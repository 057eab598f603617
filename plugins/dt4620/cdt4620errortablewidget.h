#pragma once

#include "cbasewidget.h"

#include <QByteArray>

class CButtonBar;
class QEvent;

namespace Ui {
class CDT4620ErrorTableWidget;
}

// The DT4620's error log as a table: time stamp, function index, error class and error
// code of each entry, the newest selected. Reads and erases through the backend.
class CDT4620ErrorTableWidget : public CBaseWidget
{
    Q_OBJECT

public:
    // The page's record buffer: 1024 records of 12 bytes.
    static constexpr int RecordSize = 12;
    static constexpr int MaxRecords = 1024;

    explicit CDT4620ErrorTableWidget(QWidget *parent = nullptr);
    ~CDT4620ErrorTableWidget() override;

    QString caption() const override;
    void retranslate() override;

    static QString formatTimestamp(uint seconds);

signals:
    void read();
    void write();

public slots:
    void setEntryCount(int count);
    void decodeData(int newCount, QByteArray data);
    void clearTable();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::CDT4620ErrorTableWidget *ui;
    CButtonBar *m_buttonBar = nullptr;
    QByteArray m_records;
    int m_entryCount = 128;
};
