#pragma once

#include "ui_ctabledialog.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

// A caption and a read-only table from which the user picks one row. Rows below the
// entry count hold the entries; the filler rows under them can never be chosen.
class CTableDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CTableDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    void setHeader(const QStringList &labels);
    void setData(const QMap<int, QStringList> &rows);
    QStringList selectedTexts() const;

private slots:
    void prepareTable();
    void checkTableSelection();
    void tableDoubleClicked(int row, int column);

private:
    Ui::CTableDialog ui;
    qint32 m_entryCount;
};
