#include "cdatetimedialog.h"

#include "citem.h"
#include "ui_cdatetimedialog.h"

#include <QEvent>
#include <QTimer>

namespace {

// Text in place of a value: a date-time edit shows its special value text at its minimum.
void showInstead(QDateTimeEdit *edit, const QString &text)
{
    edit->setSpecialValueText(text);
    edit->setDateTime(edit->minimumDateTime());
}

} // namespace

CDateTimeDialog::CDateTimeDialog(const CFunctionalFeature &rtcFeature, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CDateTimeDialog)
    , timer(nullptr)
    , rtcFeature(rtcFeature)
{
    ui->setupUi(this);
    timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(setPcDateTime()));
    timer->start(1000);
    connect(ui->pb_read, SIGNAL(clicked(bool)), this, SLOT(readDateTime()));
    connect(ui->pb_set, SIGNAL(clicked(bool)), this, SLOT(writeDateTime()));
    setPcDateTime();
    // Nothing is known of the device's clock until it answers.
    showInstead(ui->dateEdit_dev, QStringLiteral("--.--.----"));
    showInstead(ui->timeEdit_dev, QStringLiteral("--:--:--"));
}

CDateTimeDialog::~CDateTimeDialog()
{
    delete ui;
}

void CDateTimeDialog::setConnected(bool connected)
{
    ui->pb_read->setEnabled(connected);
    ui->pb_set->setEnabled(connected);
}

int CDateTimeDialog::yearBase(const QString &format)
{
    return format.count(QLatin1Char('y')) == 2 ? 2000 : 0;
}

QByteArray CDateTimeDialog::encode(const QDateTime &dt, int yearBase)
{
    const QDate date = dt.date();
    const QTime time = dt.time();
    const quint16 year = quint16(date.year() - yearBase);
    QByteArray frame;
    frame.append(char(time.second()));
    frame.append(char(date.dayOfWeek() - 1));
    frame.append(char(time.hour()));
    frame.append(char(time.minute()));
    frame.append(char(date.month()));
    frame.append(char(date.day()));
    frame.append(char(year >> 8));
    frame.append(char(year & 0xff));
    return frame;
}

quint8 CDateTimeDialog::functionCode(const QString &attribute) const
{
    return quint8(rtcFeature.value(attribute, CFunctionalFeature::Feature_Base_Key).toUInt());
}

// The backend routes clock replies by "Address_RD" before "Address_RW"; reading anywhere
// else would lose every reply of a feature that names both.
quint16 CDateTimeDialog::readAddress() const
{
    const QVariant rd = rtcFeature.value(CFunctionalFeature::Feature_Attribute_Addr_RD, CFunctionalFeature::Feature_Base_Key);
    if (rd.isValid())
        return quint16(rd.toUInt());
    return writeAddress();
}

quint16 CDateTimeDialog::writeAddress() const
{
    return quint16(rtcFeature.value(CFunctionalFeature::Feature_Attribute_Addr_RW, CFunctionalFeature::Feature_Base_Key)
                       .toUInt());
}

void CDateTimeDialog::readDateTime()
{
    if (rtcFeature.type != CFunctionalFeature::FEATURE_RTC)
        return;
    const quint8 code = functionCode(CFunctionalFeature::Feature_Attribute_FC_RD);
    if (code == 0)
        return;
    CRequest request;
    request.type = REQUEST_READ_DATE_TIME;
    request.retries = 0;
    request.functionCode = code;
    request.readAddress = readAddress();
    request.readLength = 8;
    emit buildRequest(request);
}

void CDateTimeDialog::writeDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    showPcDateTime(now);
    if (rtcFeature.type != CFunctionalFeature::FEATURE_RTC)
        return;
    const QString format = rtcFeature.value(CFunctionalFeature::Feature_Attribute_Format,
                                            CFunctionalFeature::Feature_Base_Key).toString();
    const QByteArray frame = encode(now, yearBase(format));
    const quint8 code = functionCode(CFunctionalFeature::Feature_Attribute_FC_WR);
    if (code == 0)
        return;
    CRequest request;
    request.type = REQUEST_WRITE_DATE_TIME;
    request.retries = 0;
    request.functionCode = code;
    request.writeAddress = writeAddress();
    request.writeLength = quint16(frame.size());
    request.data = frame;
    emit buildRequest(request);
    // The device fields show what the device holds after the write, not what was sent:
    // a refused write must not look done.
    readDateTime();
}

void CDateTimeDialog::decodeData(QByteArray data)
{
    if (data.size() != 8)
        return;
    const auto byte = [&data](int i) { return int(uchar(data.at(i))); };
    const QString format = rtcFeature.value(CFunctionalFeature::Feature_Attribute_Format,
                                            CFunctionalFeature::Feature_Base_Key).toString();
    const int year = ((byte(6) << 8 | byte(7)) + yearBase(format)) % 65536;
    const QDate date(year, byte(4), byte(5));
    const QTime time(byte(2), byte(3), byte(0), 0);
    // QDateTime takes an invalid time as midnight: hour 25 must not show as 00:00. A clock
    // that was never set (all 0xFFFF) or runs wrong must not look like a date either, nor
    // one the date field would move to its first day.
    const bool showable = date > ui->dateEdit_dev->minimumDate() && date <= ui->dateEdit_dev->maximumDate();
    if (date.isValid() && time.isValid() && showable)
        showDeviceDateTime(CItem::deviceDateTime(date, time));
    else
        showDeviceClockInvalid();
}

void CDateTimeDialog::showDeviceClockInvalid()
{
    showInstead(ui->dateEdit_dev, tr("invalid"));
    showInstead(ui->timeEdit_dev, tr("invalid"));
}

void CDateTimeDialog::setPcDateTime()
{
    showPcDateTime(QDateTime::currentDateTime());
}

void CDateTimeDialog::showPcDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return;
    ui->dateEdit_pc->setDate(dt.date());
    ui->timeEdit_pc->setTime(dt.time());
}

void CDateTimeDialog::showDeviceDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return;
    // A clock at the edits' minimum (midnight) is a time like any other.
    ui->dateEdit_dev->setSpecialValueText(QString());
    ui->timeEdit_dev->setSpecialValueText(QString());
    ui->dateEdit_dev->setDate(dt.date());
    ui->timeEdit_dev->setTime(dt.time());
}

void CDateTimeDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
