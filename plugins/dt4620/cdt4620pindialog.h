#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class CDT4620ParameterDialog;
class CDT4620PinDialog;
}

// The PIN row both DT4620 dialogs share. The PIN is held only from its entry until the
// backend has sent it. The result stays -1 until the dialog is finished, so a procedure
// sees whether the user closed it.
class CDT4620PinEntry : public QDialog
{
    Q_OBJECT

public:
    explicit CDT4620PinEntry(QWidget *parent);

    Q_INVOKABLE QString pin() const { return m_pin; }
    void forgetPin() { m_pin.clear(); }
    bool pinAcknowledged() const { return m_pinAcknowledged; }
    void setPinAcknowledged(bool state) { m_pinAcknowledged = state; }
    // "Success." or "Failed!"; a failed PIN may be entered again.
    void showPinResult();

signals:
    void pinEntered();

public slots:
    void pinAckReceived();

protected slots:
    void setPin();

protected:
    // Keys that reach the dialog itself do nothing: Escape does not close it.
    void keyPressEvent(QKeyEvent *) override {}
    void setupPinRow(QLineEdit *edit, QPushButton *send, QLabel *result);

    QLineEdit *m_edit = nullptr;
    QPushButton *m_send = nullptr;
    QLabel *m_result = nullptr;

private:
    QString m_pin;
    bool m_pinAcknowledged = false;
};

// Reset and clearing of the error log behind the PIN.
class CDT4620PinDialog : public CDT4620PinEntry
{
    Q_OBJECT

public:
    explicit CDT4620PinDialog(QWidget *parent = nullptr);
    ~CDT4620PinDialog() override;

    // The outcome of the write the PIN allowed: "Success." only when it was acknowledged.
    void showWriteResult(bool acknowledged);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::CDT4620PinDialog *ui;
};

// The verified parameter write: PIN, writes, read-back and comparison with their progress.
class CDT4620ParameterDialog : public CDT4620PinEntry
{
    Q_OBJECT

public:
    explicit CDT4620ParameterDialog(QWidget *parent = nullptr);
    ~CDT4620ParameterDialog() override;

    void prepare();
    void setWriteCount(int n);
    void setReadCount(int n);
    void setVerifyCount(int n);
    void showWriteProgress();
    void showReadProgress();
    void showVerifyProgress();
    bool writeOk(int i) const { return i >= 0 && i < m_write.size() && m_write.at(i); }
    bool allWritten() const { return !m_write.contains(false); }
    bool allRead() const { return !m_read.contains(false); }
    void showResult();
    // After writes that stopped part-way: the parameters the device took and those it did not.
    void showBlocks(const QStringList &written, const QStringList &unwritten);

public slots:
    void writeAckReceived();
    void readAckReceived();
    void paramsVerified();

protected:
    void changeEvent(QEvent *event) override;

private:
    static void restart(QList<bool> &results, int &counter, int n);
    static void mark(QList<bool> &results, int &counter);
    void showProgress(QLabel *label, const QList<bool> &results, int counter);
    void showBlocks();

    Ui::CDT4620ParameterDialog *ui;
    // Each step counts on its own, so the read-back still shows its count once the
    // comparison has begun.
    int m_writeCounter = 0;
    int m_readCounter = 0;
    int m_verifyCounter = 0;
    QList<bool> m_write;
    QList<bool> m_read;
    QList<bool> m_verify;
    QStringList m_writtenNames;
    QStringList m_unwrittenNames;
    bool m_blocksShown = false;
};
