/*
 * Takes a four-digit PIN from the user and shows how the procedure behind it proceeds; the device
 * exchange is left to the caller. A complete entry locks the PIN row and emits pinEntered(), and
 * showPinResult() then reports success or unlocks the row for another try. The parameter dialog
 * adds three counted steps: setting a count loads a list of false flags, each confirmation turns
 * the next one true, and showResult() judges the three lists together.
 */
#include "cdt4620pindialog.h"

#include "cmessagebox.h"
#include "ui_cdt4620parameterdialog.h"
#include "ui_cdt4620pindialog.h"

#include <QEvent>
#include <QLayout>
#include <QRegularExpressionValidator>

namespace {
constexpr int PinDigits = 4;
}

CDT4620PinEntry::CDT4620PinEntry(QWidget *parent)
    : QDialog(parent)
{
}

// Must run after the derived class's setupUi(), which creates the three widgets. They stay owned
// by the form; only their pointers are kept here.
void CDT4620PinEntry::setupPinRow(QLineEdit *edit, QPushButton *send, QLabel *result)
{
    m_edit = edit;
    m_send = send;
    m_result = result;
    // QDialog starts with result 0, which equals Rejected; -1 sets an open dialog apart from a
    // closed one.
    setResult(-1);
    // A partial entry such as "12" can be typed but is not yet acceptable, so Return emits nothing
    // for it. The button still calls setPin(), which then shows the warning.
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{%1}").arg(PinDigits)), m_edit));
    connect(m_send, SIGNAL(clicked()), this, SLOT(setPin()));
    connect(m_edit, SIGNAL(returnPressed()), this, SLOT(setPin()));
    // The button would otherwise be the dialog's default and take Return twice.
    m_send->setAutoDefault(false);
}

void CDT4620PinEntry::setPin()
{
    const QString text = m_edit->text();
    if (text.size() == PinDigits) {
        // Stored before the signal goes out, so a directly connected receiver can already fetch it
        // with pin(). The row stays locked from here, which keeps a second PIN from being entered
        // during the exchange.
        m_pin = text;
        m_edit->clear();
        m_edit->setEnabled(false);
        m_send->setEnabled(false);
        m_result->clear();
        emit pinEntered();
        return;
    }
    // Drops an earlier PIN too, so pin() is empty after a rejected entry.
    m_pin.clear();
    m_result->clear();
    CMessageBox::warning(parentWidget(), windowTitle(), tr("PIN is too short! Enter a valid PIN (4 digits)!"),
                         QDialogButtonBox::Ok);
}

void CDT4620PinEntry::pinAckReceived()
{
    m_pinAcknowledged = true;
    showPinResult();
}

void CDT4620PinEntry::showPinResult()
{
    m_result->setText(m_pinAcknowledged ? tr("Success.") : tr("Failed!"));
    // Without an acknowledgement the flag is still false, so calling this after a timeout shows
    // the failure and reopens the row. After success the row stays locked.
    if (!m_pinAcknowledged) {
        m_edit->clear();
        m_edit->setEnabled(true);
        m_send->setEnabled(true);
    }
}

CDT4620PinDialog::CDT4620PinDialog(QWidget *parent)
    : CDT4620PinEntry(parent)
    , ui(new Ui::CDT4620PinDialog)
{
    ui->setupUi(this);
    setupPinRow(ui->le_pin, ui->pb_pin, ui->l_pin_result);
}

CDT4620PinDialog::~CDT4620PinDialog()
{
    delete ui;
}

void CDT4620PinDialog::showWriteResult(bool acknowledged)
{
    // Shares the label with the PIN result and replaces it; the PIN flag and the row's lock are
    // left alone.
    ui->l_pin_result->setText(acknowledged ? tr("Success.") : tr("Failed!"));
}

void CDT4620PinDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

CDT4620ParameterDialog::CDT4620ParameterDialog(QWidget *parent)
    : CDT4620PinEntry(parent)
    , ui(new Ui::CDT4620ParameterDialog)
{
    ui->setupUi(this);
    setupPinRow(ui->le_pin, ui->pb_pin, ui->l_pin_result);
    ui->l_blocks_result->hide();
}

CDT4620ParameterDialog::~CDT4620ParameterDialog()
{
    delete ui;
}

// Returns the dialog to the state before a PIN was entered. An emptied list contains no false
// flag, so allWritten() and allRead() are true until a count is set.
void CDT4620ParameterDialog::prepare()
{
    setPinAcknowledged(false);
    m_write.clear();
    m_read.clear();
    m_verify.clear();
    m_writeCounter = 0;
    m_readCounter = 0;
    m_verifyCounter = 0;
    ui->le_pin->setEnabled(true);
    ui->pb_pin->setEnabled(true);
    m_blocksShown = false;
    ui->l_blocks_result->clear();
    ui->l_blocks_result->hide();
}

void CDT4620ParameterDialog::setWriteCount(int n)
{
    restart(m_write, m_writeCounter, n);
    showWriteProgress();
}

void CDT4620ParameterDialog::setReadCount(int n)
{
    restart(m_read, m_readCounter, n);
    showReadProgress();
}

void CDT4620ParameterDialog::setVerifyCount(int n)
{
    restart(m_verify, m_verifyCounter, n);
    showVerifyProgress();
}

void CDT4620ParameterDialog::restart(QList<bool> &results, int &counter, int n)
{
    results.clear();
    for (int i = 0; i < n; ++i)
        results.append(false);
    counter = 0;
}

// Confirmations carry no index and are matched by order alone. With a count of 3, two calls leave
// true, true, false and the counter at 2, shown as "2/3 completed."; writeOk(2) is then false. The
// range check keeps a surplus confirmation from writing past the list.
void CDT4620ParameterDialog::mark(QList<bool> &results, int &counter)
{
    if (counter >= 0 && counter < results.size())
        results[counter] = true;
    ++counter;
}

void CDT4620ParameterDialog::writeAckReceived()
{
    mark(m_write, m_writeCounter);
    showWriteProgress();
}

void CDT4620ParameterDialog::readAckReceived()
{
    mark(m_read, m_readCounter);
    showReadProgress();
}

void CDT4620ParameterDialog::paramsVerified()
{
    mark(m_verify, m_verifyCounter);
    showVerifyProgress();
}

void CDT4620ParameterDialog::showProgress(QLabel *label, const QList<bool> &results, int counter)
{
    label->setText(tr("%1/%2 completed.").arg(counter).arg(results.size()));
}

void CDT4620ParameterDialog::showWriteProgress()
{
    showProgress(ui->l_write_para_result, m_write, m_writeCounter);
}

void CDT4620ParameterDialog::showReadProgress()
{
    showProgress(ui->l_read_para_result, m_read, m_readCounter);
}

void CDT4620ParameterDialog::showVerifyProgress()
{
    showProgress(ui->l_verify_para_result, m_verify, m_verifyCounter);
}

void CDT4620ParameterDialog::showResult()
{
    // One unconfirmed entry in any step means failure, while a step whose list is empty does not
    // count against the result.
    const bool ok = !m_write.contains(false) && !m_read.contains(false) && !m_verify.contains(false);
    ui->l_end_result->setText(ok ? tr("Success.") : tr("Failed!"));
}

void CDT4620ParameterDialog::showBlocks(const QStringList &written, const QStringList &unwritten)
{
    // The names are kept so that a language change can rebuild the text around them.
    m_writtenNames = written;
    m_unwrittenNames = unwritten;
    m_blocksShown = true;
    showBlocks();
}

void CDT4620ParameterDialog::showBlocks()
{
    // Language changes come through here as well; without this check they would reveal the hidden
    // label before there are any names to report.
    if (!m_blocksShown)
        return;
    const QString none = tr("none");
    const QString separator = QStringLiteral(", ");
    ui->l_blocks_result->setText(
        tr("Written to the device: %1").arg(m_writtenNames.isEmpty() ? none : m_writtenNames.join(separator))
        + QLatin1Char('\n')
        + tr("Not written to the device: %1").arg(m_unwrittenNames.isEmpty() ? none : m_unwrittenNames.join(separator)));
    ui->l_blocks_result->show();
    // The names take the lines they need: the dialog grows downwards, never cuts them.
    layout()->activate();
    // If the layout's height depends on its width, as with wrapped text, it is asked for the
    // current width; otherwise the size hint serves. A need of 180 in a dialog 240 high changes
    // nothing.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    if (needed > height())
        resize(width(), needed);
}

void CDT4620ParameterDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The parameters' own names stay as they were given; the frame follows the language.
        showBlocks();
    }
    QDialog::changeEvent(event);
}
