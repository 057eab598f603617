/*
 * Turns raw error log bytes into table rows and passes the presses of its two bar buttons on as
 * signals; it reaches no device itself. A press emits read() or write(), the latter from the erase
 * button, and the log comes in later through decodeData(). That slot drops the old rows, limits
 * the row count, copies the bytes into a fixed buffer and formats each row from there, tracking
 * the latest time stamp so that its row ends up selected.
 */
#include "cdt4620errortablewidget.h"

#include "dt4620buttons.h"
#include "ui_cdt4620errortablewidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidgetItem>
#include <QtEndian>

#include <algorithm>

CDT4620ErrorTableWidget::CDT4620ErrorTableWidget(QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CDT4620ErrorTableWidget)
    , m_records(MaxRecords * RecordSize, '\0')
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("%1_ErrorLogWidget").arg(QStringLiteral("DT 4620")));

    // Created without a parent: adding it to the form's layout hands it to this widget, which then
    // destroys it.
    m_buttonBar = new CButtonBar();
    ui->horizontalLayout->addWidget(m_buttonBar);
    addBarButton(m_buttonBar, QStringLiteral(":/svg-icons/icon_parameter_laden.svg"), CPushButton::BUTTON_READ,
                 tr("Read error log"));
    addBarButton(m_buttonBar, QStringLiteral(":/svg-icons/icon_loeschen.svg"), CPushButton::BUTTON_WRITE,
                 tr("Erase error log"));
    connect(m_buttonBar, SIGNAL(readTriggered()), this, SIGNAL(read()));
    connect(m_buttonBar, SIGNAL(writeTriggered()), this, SIGNAL(write()));

    ui->tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

CDT4620ErrorTableWidget::~CDT4620ErrorTableWidget()
{
    delete ui;
}

QString CDT4620ErrorTableWidget::caption() const
{
    return tr("ErrorLog");
}

void CDT4620ErrorTableWidget::retranslate()
{
    for (CPushButton *button : m_buttonBar->buttons()) {
        if (button->type() == CPushButton::BUTTON_READ)
            button->setToolTip(tr("Read error log"));
        else if (button->type() == CPushButton::BUTTON_WRITE)
            button->setToolTip(tr("Erase error log"));
    }
}

// Days stand unpadded in front, the other fields take two digits, each cut from the remainder of
// the larger unit. 93784 s is 1 day, 2 h, 3 min and 4 s, shown as "1.02:03:04".
QString CDT4620ErrorTableWidget::formatTimestamp(uint seconds)
{
    return QStringLiteral("%1.%2:%3:%4")
        .arg(seconds / 86400)
        .arg(seconds % 86400 / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void CDT4620ErrorTableWidget::setEntryCount(int count)
{
    m_entryCount = count;
}

void CDT4620ErrorTableWidget::decodeData(int newCount, QByteArray data)
{
    clearTable();
    // No more rows than the data and the buffer hold: the records beyond would be read past
    // the data or the buffer.
    const int records = std::min(int(std::min<qsizetype>(data.size(), m_records.size()) / RecordSize), MaxRecords);
    // The smaller of announced and present records wins: 30 bytes hold two whole records, so a
    // count of 16 gives two rows. A negative count gives none.
    m_entryCount = std::max(0, std::min(newCount, records));
    QTableWidget *table = ui->tableWidget;
    table->setRowCount(m_entryCount);
    for (int row = 0; row < m_entryCount; ++row) {
        // Each cell needs an item before the decoding below, because item() returns null for a
        // cell that has none.
        for (int column = 0; column < table->columnCount(); ++column)
            table->setItem(row, column, new QTableWidgetItem(QStringLiteral("---")));
    }

    // Zeroing first keeps records of an earlier, longer log out of the buffer's tail.
    m_records.fill('\0');
    std::copy_n(data.constData(), std::min<qsizetype>(data.size(), m_records.size()), m_records.data());

    int newest = 0;
    quint32 newestTime = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Row 2 starts at byte 24. Within a record, bytes 0 to 3 are the time and bytes 4 to 9
        // three 16-bit values, all little-endian; the last two bytes are not shown.
        const auto *record = reinterpret_cast<const uchar *>(m_records.constData()) + RecordSize * row;
        const quint32 time = qFromLittleEndian<quint32>(record);
        table->item(row, 0)->setText(formatTimestamp(time));
        for (int field = 0; field < 3; ++field)
            table->item(row, field + 1)->setText(QString::number(qFromLittleEndian<quint16>(record + 4 + 2 * field)));
        // Equal time stamps: the later row is the newer entry.
        if (time >= newestTime) {
            newestTime = time;
            newest = row;
        }
    }
    table->setFocus();
    // The scroll range follows the new rows only with the next layout; laid out now, the
    // newest row can be scrolled into view.
    table->doItemsLayout();
    table->selectRow(newest);
    // An empty log leaves no item at row 0, hence the null check.
    if (QTableWidgetItem *item = table->item(newest, 0))
        table->scrollToItem(item);
}

void CDT4620ErrorTableWidget::clearTable()
{
    QTableWidget *table = ui->tableWidget;
    // Removing from the bottom up leaves the indices of the rows still to go unchanged.
    for (int row = table->rowCount() - 1; row >= 0; --row)
        table->removeRow(row);
}

void CDT4620ErrorTableWidget::changeEvent(QEvent *event)
{
    // This renews the form's own texts; the bar's tooltips are set in code and follow through
    // retranslate().
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    CBaseWidget::changeEvent(event);
}
