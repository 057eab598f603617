/*
 * Shows a device's I/O mapping as grids and turns reading and writing it into requests. The
 * constructor takes function codes, type, input count and row names from the feature; setModel
 * then builds the grids from them, so it has to come after. readIOMapping only emits a request,
 * and the answer comes in through decodeData, which empties the models and spreads the entries
 * over them by unit number. writeIOMapping goes the other way: it joins the entries of the models
 * into one block, closes it with a zero entry and emits it. Nothing here talks to the device
 * directly.
 */
#include "ciomappingwidget.h"

#include "cbuttonbar.h"
#include "ciotablemodel.h"
#include "ciotablewidget.h"
#include "cpushbutton.h"
#include "pagebuttons.h"
#include "ui_ciomappingwidget.h"

#include <QEvent>
#include <QSpacerItem>

namespace {

// Bytes in one mapping entry: unit, row, condition bits and input, as CIOTableModel packs them.
// The read length, the end entry and the splitting in decodeData all rest on this size.
const int EntrySize = 4;


} // namespace

CIOMappingWidget::CIOMappingWidget(const CFunctionalFeature &feature, QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CIOMappingScrollForm)
    , feature(feature)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("IOMappingWidget"));
    bar = new CButtonBar();
    ui->horizontalLayout->addWidget(bar);
    // With another feature type the page stays an empty shell: the bar has no buttons and ioType
    // stays 0, so setModel builds no grid.
    if (feature.type != CFunctionalFeature::FEATURE_IO_MAPPING)
        return;
    const QString &base = CFunctionalFeature::Feature_Base_Key;
    // A button exists only when the feature names a function code for its direction, so a mapping
    // without a write code is offered for reading only.
    if (feature.value(CFunctionalFeature::Feature_Attribute_FC_RD, base).isValid()) {
        bar->addButton(PageButtons::make(CPushButton::BUTTON_READ, QStringLiteral(":/svg-icons/icon_parameter_laden.svg"),
                                  tr("Read I/O mapping")));
        connect(bar, SIGNAL(readTriggered()), this, SLOT(readIOMapping()));
    }
    if (feature.value(CFunctionalFeature::Feature_Attribute_FC_WR, base).isValid()) {
        bar->addButton(PageButtons::make(CPushButton::BUTTON_WRITE,
                                  QStringLiteral(":/svg-icons/icon_paramter_speichern.svg"),
                                  tr("Write I/O mapping")));
        connect(bar, SIGNAL(writeTriggered()), this, SLOT(writeIOMapping()));
    }
    const QString type = feature.value(CFunctionalFeature::Feature_Attribute_Type, base).toString();
    const QString *const types[] = {&CFunctionalFeature::Feature_Attribute_Type_DIn,
                                    &CFunctionalFeature::Feature_Attribute_Type_AIn,
                                    &CFunctionalFeature::Feature_Attribute_Type_DOut,
                                    &CFunctionalFeature::Feature_Attribute_Type_AOut};
    // ioType becomes the position in the list plus one, so DOut at index 2 gives 3, the number
    // caption() switches on. A type that matches none leaves it at 0. The order of the list and
    // the cases in caption() must change together.
    for (int i = 0; i < 4; ++i) {
        if (type == *types[i])
            ioType = i + 1;
    }
    unitCount = 1;
    // An absent attribute converts to 0 inputs, which leaves the grid with the name column and the
    // constant's two columns.
    inputCount = int(feature.value(CFunctionalFeature::Feature_Attribute_IOs, base).toUInt());
    rowNames = feature.value(CFunctionalFeature::Feature_Attribute_List, base).toStringList();
}

CIOMappingWidget::~CIOMappingWidget()
{
    delete ui;
}

void CIOMappingWidget::setModel(QAbstractItemModel *)
{
    // Only digital inputs, type 1, get grids. For the others models stays empty, and
    // writeIOMapping uses that to refuse the write.
    if (ioType != 1)
        return;
    // Units count from 1, because decodeData compares this number with the first byte of an entry;
    // the layout row is one less.
    for (int table = 1; table <= unitCount; ++table) {
        auto *model = new CIOTableModel(this);
        auto *widget = new CIOTableWidget();
        model->setTableIndex(table);
        // Input count and row names must be in the model before setTableModel, which lays out the
        // header from the model's column count.
        model->setInputCount(inputCount);
        model->setRowNames(rowNames);
        widget->setTableModel(table, model);
        ui->gridLayout_content->addWidget(widget, table - 1, 0);
        ui->gridLayout_content->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum),
                                        ui->gridLayout_content->rowCount(), 1);
        models.append(model);
    }
    // The tables keep their natural size in the top-left corner.
    ui->gridLayout_content->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding),
                                    ui->gridLayout_content->rowCount(), 0);
}

bool CIOMappingWidget::baseValue(const QString &attribute, quint32 *value) const
{
    const QVariant found = feature.value(attribute, CFunctionalFeature::Feature_Base_Key);
    if (!found.isValid())
        return false;
    *value = found.toUInt();
    return true;
}

bool CIOMappingWidget::address(const QString &attribute, quint32 *value) const
{
    // The shared read/write address is consulted only when the attribute for the one direction is
    // absent. If both are absent, value is left as it was.
    return baseValue(attribute, value) || baseValue(CFunctionalFeature::Feature_Attribute_Addr_RW, value);
}

void CIOMappingWidget::readIOMapping()
{
    if (feature.type != CFunctionalFeature::FEATURE_IO_MAPPING)
        return;
    quint32 code = 0;
    quint32 start = 0;
    // The code is tested after being cut to 8 bits, the form in which it is sent, so 256 is
    // refused just like 0.
    if (!baseValue(CFunctionalFeature::Feature_Attribute_FC_RD, &code)
        || !address(CFunctionalFeature::Feature_Attribute_Addr_RD, &start) || quint8(code) == 0)
        return;
    CRequest request;
    request.type = REQUEST_READ_IO_MAPPING;
    request.functionCode = quint8(code);
    request.readAddress = quint16(start);
    // Room for an entry in every row for each input and, through the + 1, for the constant. With 8
    // inputs, 1 unit and 10 rows that is 9 * 1 * 10 * 4 = 360 bytes.
    request.readLength = quint16((inputCount + 1) * unitCount * rowNames.size() * EntrySize);
    emit buildRequest(request);
}

void CIOMappingWidget::writeIOMapping()
{
    if (feature.type != CFunctionalFeature::FEATURE_IO_MAPPING)
        return;
    // A page without a grid shows no mapping; its lone end entry would clear the device's.
    if (models.isEmpty()) {
        emit logMessage(tr("I/O mapping of type '%1' not written: the page shows no mapping.")
                            .arg(feature.value(CFunctionalFeature::Feature_Attribute_Type,
                                               CFunctionalFeature::Feature_Base_Key)
                                     .toString()));
        return;
    }
    QByteArray block;
    for (const CIOTableModel *model : qAsConst(models))
        block.append(model->encodeEntries());
    // The zero entry marks the end of the mapping: two entries give 8 + 4 = 12 bytes. With no cell
    // ticked it is the whole block.
    block.append(EntrySize, '\0');
    quint32 code = 0;
    quint32 start = 0;
    if (!baseValue(CFunctionalFeature::Feature_Attribute_FC_WR, &code)
        || !address(CFunctionalFeature::Feature_Attribute_Addr_WR, &start) || quint8(code) == 0)
        return;
    CRequest request;
    request.type = REQUEST_WRITE_IO_MAPPING;
    request.functionCode = quint8(code);
    request.writeAddress = quint16(start);
    request.writeLength = quint16(block.size());
    request.data = block;
    emit buildRequest(request);
}

void CIOMappingWidget::decodeData(QByteArray data)
{
    // The grid shows what it showed until the device answers: a read left unanswered must
    // not leave an empty mapping that a write would then send.
    for (CIOTableModel *model : qAsConst(models))
        model->clear();
    // Entries are taken off the front four bytes at a time, and a shorter remainder is ignored. An
    // entry whose unit byte is 0, such as the end entry, matches no model, since units start at 1.
    while (data.size() >= EntrySize) {
        const QByteArray entry = data.left(EntrySize);
        data.remove(0, EntrySize);
        for (CIOTableModel *model : qAsConst(models)) {
            if (model->tableIndex() == uchar(entry.at(0))) {
                model->decodeEntry(entry);
                break;
            }
        }
    }
}

void CIOMappingWidget::retranslate()
{
    for (CPushButton *button : bar->buttons()) {
        if (button->type() == CPushButton::BUTTON_READ)
            button->setToolTip(tr("Read I/O mapping"));
        else if (button->type() == CPushButton::BUTTON_WRITE)
            button->setToolTip(tr("Write I/O mapping"));
    }
}

QString CIOMappingWidget::caption() const
{
    switch (ioType) {
    case 1:
        return tr("IOMapping DIn");
    case 2:
        return tr("IOMapping AIn");
    case 3:
        return tr("IOMapping DOut");
    case 4:
        return tr("IOMapping AOut");
    default:
        return CBaseWidget::caption();
    }
}

void CIOMappingWidget::changeEvent(QEvent *event)
{
    // The translation is looked up under the name of the form's widget, not under this class's
    // name.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QCoreApplication::translate("CScrollWidget", "Form"));
    QWidget::changeEvent(event);
}
