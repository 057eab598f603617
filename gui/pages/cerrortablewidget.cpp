/*
 * Reads the error log from the device, shows it as a table and erases it on demand. The feature's
 * base attributes supply the function codes, addresses and entry count from which the requests are
 * built; buildRequest carries them out, and the reply arrives later in decodeData, which rebuilds
 * the table from scratch. Error texts are kept as untranslated keys and translated when a row is
 * filled, so a language change can reword the rows without asking the device again. For the same
 * purpose the page remembers the date format its rows were written with.
 */
#include "cerrortablewidget.h"

#include "cbuttonbar.h"
#include "cpushbutton.h"
#include "pagebuttons.h"
#include "ui_cerrortablewidget.h"

#include <QDate>
#include <QEvent>
#include <QTime>

namespace {

// Bytes per log entry: four 16-bit words holding code, time, date and year, in that order.
const int EntrySize = 8;

// The text key of each error code (index = code); the language files word the errors.
const char *const ErrorTextKeys[] = {
    QT_TRANSLATE_NOOP("CErrorTableWidget", "No Error"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 1"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 2"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 3"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 4"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 5"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 6"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 7"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 8"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 9"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 10"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 11"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 12"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 13"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 14"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 15"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 16"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 17"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 18"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 19"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 20"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 21"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 22"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 23"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 24"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 25"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 26"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 27"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 28"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 29"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 30"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 31"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 32"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 33"),
    QT_TRANSLATE_NOOP("CErrorTableWidget", "Error 34"),
};

// Joins two bytes, high byte first: 0x01 0x2C gives 300. The caller makes sure that offset + 1
// lies inside the array.
quint16 word(const QByteArray &bytes, int offset)
{
    return quint16((uchar(bytes.at(offset)) << 8) | uchar(bytes.at(offset + 1)));
}

// Pads with a leading zero, so 7 becomes "07"; a longer number is not cut, so 123 stays "123".
QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}


} // namespace

CErrorTableWidget::CErrorTableWidget(const CFunctionalFeature &feature, QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CErrorTableWidget)
    , feature(feature)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("ErrorLogWidget"));
    // The bar has no parent yet; adding it to the layout, which exists only after setupUi, hands
    // it to this widget.
    m_buttonBar = new CButtonBar();
    ui->horizontalLayout->addWidget(m_buttonBar);
    // With a feature of another type the bar stays empty and entryCount stays 0.
    if (feature.type == CFunctionalFeature::FEATURE_ERROR_LOG) {
        const QString &base = CFunctionalFeature::Feature_Base_Key;
        entryCount = qint32(feature.value(CFunctionalFeature::Feature_Attribute_Count, base).toUInt());
        const QVariant access = feature.value(CFunctionalFeature::Feature_Attribute_Access, base);
        // Only dynamic access gives the cyclic read button; an absent attribute counts as not
        // dynamic. Both kinds of button end in the same readTriggered signal.
        const bool cyclic = access.isValid() && access.toString() == CFunctionalFeature::Feature_Attribute_Access_Dynamic;
        m_buttonBar->addButton(cyclic ? PageButtons::make(CPushButton::BUTTON_READ_CYCLIC, QStringLiteral(":/svg-icons/icon_start.svg"),
                                                          tr("Read error log"), true)
                                      : PageButtons::make(CPushButton::BUTTON_READ,
                                                          QStringLiteral(":/svg-icons/icon_parameter_laden.svg"),
                                                          tr("Read error log")));
        connect(m_buttonBar, SIGNAL(readTriggered()), this, SLOT(readErrorLog()));
        m_buttonBar->addButton(PageButtons::make(CPushButton::BUTTON_WRITE, QStringLiteral(":/svg-icons/icon_loeschen.svg"),
                                                 tr("Erase error log")));
        // Slots run in the order they were connected: the table is emptied first, then the erase
        // request goes out and the log is read back.
        connect(m_buttonBar, SIGNAL(writeTriggered()), this, SLOT(clearTable()));
        connect(m_buttonBar, SIGNAL(writeTriggered()), this, SLOT(clearErrorLog()));
    }
    // The list keeps the order of the keys, because setErrorText uses the error code as the index.
    for (const char *key : ErrorTextKeys)
        errorTexts.append(QString::fromLatin1(key));
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dateFormat = tr("dd.MM.yyyy");
}

CErrorTableWidget::~CErrorTableWidget()
{
    delete ui;
}

// Leaves *value untouched when the attribute is absent. The callers rely on this: they start from
// 0 and try a second attribute when the first one fails.
bool CErrorTableWidget::baseValue(const QString &attribute, quint32 *value) const
{
    const QVariant found = feature.value(attribute, CFunctionalFeature::Feature_Base_Key);
    if (!found.isValid())
        return false;
    *value = found.toUInt();
    return true;
}

void CErrorTableWidget::readErrorLog()
{
    quint32 code = 0;
    quint32 address = 0;
    quint32 count = 0;
    baseValue(CFunctionalFeature::Feature_Attribute_FC_RD, &code);
    // A separate read address wins over the shared read/write address; if both are absent the
    // address stays 0.
    if (!baseValue(CFunctionalFeature::Feature_Attribute_Addr_RD, &address))
        baseValue(CFunctionalFeature::Feature_Attribute_Addr_RW, &address);
    // The narrowed values are tested because they are what the request carries: a code of 256
    // would become 0.
    if (!baseValue(CFunctionalFeature::Feature_Attribute_Count, &count) || quint8(code) == 0 || quint16(count) == 0)
        return;
    CRequest request;
    request.type = REQUEST_READ_ERROR_LOG;
    request.functionCode = quint8(code);
    request.readAddress = quint16(address);
    // The length is counted in bytes: 10 entries ask for 80.
    request.readLength = quint16(count * EntrySize);
    emit buildRequest(request);
}

void CErrorTableWidget::clearErrorLog()
{
    quint32 code = 0;
    quint32 address = 0;
    // The WR function code is preferred and WRS is the fallback; with neither, the code stays 0
    // and nothing is sent.
    if (!baseValue(CFunctionalFeature::Feature_Attribute_FC_WR, &code))
        baseValue(CFunctionalFeature::Feature_Attribute_FC_WRS, &code);
    if (!baseValue(CFunctionalFeature::Feature_Attribute_Addr_WR, &address))
        baseValue(CFunctionalFeature::Feature_Attribute_Addr_RW, &address);
    if (quint8(code) == 0)
        return;
    CRequest request;
    request.type = REQUEST_CLEAR_ERROR_LOG;
    request.functionCode = quint8(code);
    request.writeAddress = quint16(address);
    request.writeLength = 2;
    // The length is given explicitly because the second byte is zero: taken as a plain C string,
    // the data would end after one byte and no longer match writeLength.
    request.data = QByteArray("\x01\x00", 2);
    emit buildRequest(request);
    // Reading back shows what the device holds, so a refused or lost erase does not look done.
    readErrorLog();
}

void CErrorTableWidget::clearTable()
{
    // Going from the last row up keeps the remaining indexes valid, since removing a row moves
    // those below it.
    for (int row = ui->tableWidget->rowCount() - 1; row >= 0; --row)
        ui->tableWidget->removeRow(row);
}

// Replaces the table with the entries of one reply. Here n counts the slots read, empty ones
// included, and reading stops once it reaches entryCount. A remainder shorter than an entry is
// dropped: 20 bytes give two entries, and the last 4 are ignored.
void CErrorTableWidget::decodeData(QByteArray data)
{
    clearTable();
    int n = 0;
    while (data.size() >= EntrySize) {
        addEntry(n, data.left(EntrySize));
        ++n;
        data.remove(0, EntrySize);
        if (n >= entryCount || data.isEmpty())
            break;
    }
}

void CErrorTableWidget::addEntry(int row, const QByteArray &entry)
{
    const int code = word(entry, 0);
    // Code 0 marks an empty slot, which gets no row. With the codes 5, 0, 7 the third entry
    // arrives with row 2 while the table has one row, so it is placed at row 1.
    if (code == 0)
        return;
    const int time = word(entry, 2);
    const int date = word(entry, 4);
    const int year = word(entry, 6);
    // Behind an empty slot the entry's own index lies past the table's end: it goes last.
    row = qMin(row, ui->tableWidget->rowCount());
    ui->tableWidget->insertRow(row);
    // Date and time are packed in decimal: 2512 is day 25 of month 12, and 1430 is 14:30. The log
    // holds no seconds, so they are set to 0.
    const QDate day(year, date % 100, date / 100);
    const QTime moment(time / 100, time % 100, 0);
    const bool valid = day.isValid() && moment.isValid();
    ui->tableWidget->setItem(row, 0, new QTableWidgetItem(QString::number(code)));
    setErrorText(row, code);
    // If either the date or the time is invalid, both cells show the raw numbers padded with
    // zeros, so a time of 2575 appears as 25:75 instead of an empty cell.
    ui->tableWidget->setItem(row, 2, new QTableWidgetItem(valid ? moment.toString(tr("hh:mm:ss"))
                                                                : twoDigits(time / 100) + QLatin1Char(':')
                                                                      + twoDigits(time % 100)));
    ui->tableWidget->setItem(row, 3, new QTableWidgetItem(valid ? day.toString(tr("dd.MM.yyyy"))
                                                                : twoDigits(date / 100) + QLatin1Char('.')
                                                                      + twoDigits(date % 100) + QLatin1Char('.')
                                                                      + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))));
}

// Serves new rows and language changes alike: an existing item gets a new text, a missing one is
// created. A code without a key, such as 35, gives an empty text, while its number still stands in
// column 0.
void CErrorTableWidget::setErrorText(int row, int code)
{
    const QString text = code >= 0 && code < errorTexts.size() ? tr(qPrintable(errorTexts.at(code))) : QString();
    QTableWidgetItem *item = ui->tableWidget->item(row, 1);
    if (item)
        item->setText(text);
    else
        ui->tableWidget->setItem(row, 1, new QTableWidgetItem(text));
}

void CErrorTableWidget::retranslate()
{
    // Both read buttons share one tooltip; the texts must match those given in the constructor.
    for (CPushButton *button : m_buttonBar->buttons()) {
        switch (button->type()) {
        case CPushButton::BUTTON_READ:
        case CPushButton::BUTTON_READ_CYCLIC:
            button->setToolTip(tr("Read error log"));
            break;
        case CPushButton::BUTTON_WRITE:
            button->setToolTip(tr("Erase error log"));
            break;
        default:
            break;
        }
    }
}

QString CErrorTableWidget::caption() const
{
    return tr("Log");
}

void CErrorTableWidget::changeEvent(QEvent *event)
{
    // Rewrites the rows in the new language from what the table itself holds, as the entries'
    // bytes are not kept: the code is read back from column 0 and the date is parsed from its
    // text.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        const QString newFormat = tr("dd.MM.yyyy");
        for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
            const QTableWidgetItem *codeItem = ui->tableWidget->item(row, 0);
            const int code = codeItem ? codeItem->text().toInt() : 0;
            if (code == 0)
                continue;
            setErrorText(row, code);
            // The padded text of an invalid date reads as no date: it stays as it is.
            QTableWidgetItem *dateItem = ui->tableWidget->item(row, 3);
            // The text was written in the previous language's format, so it has to be parsed with
            // the remembered one and not with newFormat.
            const QDate day = dateItem ? QDate::fromString(dateItem->text(), dateFormat) : QDate();
            if (day.isValid())
                dateItem->setText(day.toString(newFormat));
        }
        // Updated only after the loop, which still needs the old format; the next language change
        // then parses with this one.
        dateFormat = newFormat;
    }
    QWidget::changeEvent(event);
}
