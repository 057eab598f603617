/*
 * Adds the parameter page's actions to a tree of device values: tracked writing, loading, saving,
 * printing and PDF export. setModel wires the buttons; the file actions share header, the
 * description last loaded or confirmed, and pass it with the model's values to CParameterFile. A
 * write runs in a CModelTransfer, and if it stops part-way the blocks it did not write are marked
 * in the tree. A mark goes when its block is written later or when an answer carrying its read
 * address arrives.
 */
#include "cparameterwidget.h"

#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "cfunctionalfeature.h"
#include "cglobals.h"
#include "citem.h"
#include "cmessagebox.h"
#include "cmodeltransfer.h"
#include "cparameterdialog.h"
#include "cparameterfile.h"
#include "cpushbutton.h"
#include "cprotocolmaster.h"
#include "ctreeitemdelegate.h"
#include "ctreemodel.h"
#include "ui_ctreewidget.h"
#include "settingskeys.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QIcon>
#include <QSet>
#include <QSpacerItem>

namespace {

QString activeName()
{
    return CDataBackend::instance()->currentDescription().name;
}

// What a file's header says of the active device: the same rule as the command line's.
QString deviceInfo(const QString &itemName)
{
    return CParameterFile::deviceValue(CDataBackend::instance(), itemName);
}

// The longest a block of a write may wait for its end: behind a read that is asked three
// times, and its own answer time.
const int WriteAnswerWaitMs = 15000;

// The fallback serves only a key that is absent; an empty stored text comes back empty, which is
// why defaultFilePath tests for that itself.
QString setting(const QString &key, const QString &fallback)
{
    QSettings settings;
    settings.beginGroup(SettingsTool);
    return settings.value(key, fallback).toString();
}

} // namespace

CParameterWidget::CParameterWidget(bool withFileButtons, QWidget *parent)
    : CTreeWidget(parent)
    , withFileButtons(withFileButtons)
{
}

// Call it before the page is used: the buttons and their connections are made here.
void CParameterWidget::setModel(QAbstractItemModel *model)
{
    setTreeModel(model);
    if (!treeModel())
        return;
    addDataButtons(tr("Read parameter"), tr("Write parameter"), tr("ReadWrite parameter"));
    // disconnect is true only if the write button was wired to the model. Only then is it led to
    // write() instead, so that the outcome of each block is known; leaving both connections would
    // send the values twice.
    if (disconnect(buttonBar(), SIGNAL(writeTriggered()), treeModel(), SLOT(writeData())))
        connect(buttonBar(), SIGNAL(writeTriggered()), this, SLOT(write()));
    if (!withFileButtons)
        return;
    buttonBar()->addItem(new QSpacerItem(18, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // One row for each file button. The slot strings are resolved at run time, so a renamed slot
    // fails only when connect runs.
    const struct {
        int type;
        const char *icon;
        QString tip;
        const char *slot;
    } files[] = {
        {CPushButton::BUTTON_LOAD, ":/svg-icons/icon_laden.svg", tr("Load parameter"), SLOT(load())},
        {CPushButton::BUTTON_SAVE, ":/svg-icons/icon_speichern.svg", tr("Store parameter"), SLOT(save())},
        {CPushButton::BUTTON_PRINT, ":/svg-icons/icon_drucken.svg", tr("Print parameter"), SLOT(print())},
        {CPushButton::BUTTON_PRINT_PDF, ":/svg-icons/icon_pdf_speichern.svg", tr("Print parameter to PDF"),
         SLOT(convertToPdf())},
        {CPushButton::BUTTON_INFO, ":/svg-icons/icon_parameterbeschreibung.svg", tr("Show parameter info"),
         SLOT(info())},
    };
    for (const auto &file : files) {
        auto *button = new CPushButton();
        button->setType(file.type);
        button->setCheckable(false);
        button->setIcon(QIcon(QString::fromLatin1(file.icon)));
        button->setToolTip(file.tip);
        connect(button, SIGNAL(clicked(bool)), this, file.slot);
        buttonBar()->addButton(button);
    }
    // A loaded file makes the model valid, and each change of that validity runs enableWrite
    // again. Both connections exist only on a page with file buttons.
    connect(this, SIGNAL(loadSuccess(bool)), treeModel(), SLOT(setValid(bool)));
    connect(treeModel(), SIGNAL(validChanged(bool)), this, SLOT(enableWrite()));
}

// Reading needs a connection, while the file buttons work without one. The write button is left
// out of the loop because enableWrite, called last, decides on it.
void CParameterWidget::setConnected(bool connected)
{
    for (CPushButton *button : buttonBar()->buttons()) {
        if (button->type() == CPushButton::BUTTON_READ)
            button->setEnabled(connected);
        else if (button->type() != CPushButton::BUTTON_WRITE)
            button->setEnabled(withFileButtons);
    }
    enableWrite();
}

void CParameterWidget::retranslate()
{
    // Buttons are recognised by type, and the texts repeat those given in setModel, so a changed
    // tooltip has to be changed in both places.
    for (CPushButton *button : buttonBar()->buttons()) {
        switch (button->type()) {
        case CPushButton::BUTTON_READ:
        case CPushButton::BUTTON_READ_CYCLIC:
            button->setToolTip(tr("Read parameter"));
            break;
        case CPushButton::BUTTON_WRITE:
        case CPushButton::BUTTON_WRITE_CYCLIC:
            button->setToolTip(tr("Write parameter"));
            break;
        case CPushButton::BUTTON_READ_WRITE:
        case CPushButton::BUTTON_READ_WRITE_CYCLIC:
            button->setToolTip(tr("ReadWrite parameter"));
            break;
        case CPushButton::BUTTON_PRINT:
            button->setToolTip(tr("Print parameter"));
            break;
        case CPushButton::BUTTON_PRINT_PDF:
            button->setToolTip(tr("Print parameter to PDF"));
            break;
        case CPushButton::BUTTON_INFO:
            button->setToolTip(tr("Show parameter info"));
            break;
        case CPushButton::BUTTON_LOAD:
            button->setToolTip(tr("Load parameter"));
            break;
        case CPushButton::BUTTON_SAVE:
            button->setToolTip(tr("Store parameter"));
            break;
        default:
            break;
        }
    }
}

void CParameterWidget::write()
{
    // One write at a time: its end tells what the device holds.
    if (writeTransfer && writeTransfer->isRunning())
        return;
    CDataBackend *backend = CDataBackend::instance();
    if (!backend->isConnected()) {
        // What the backend drops, as ever.
        treeModel()->writeData();
        return;
    }
    // A finished transfer is kept until the next write, since writeEnded still reads its blocks.
    if (writeTransfer)
        writeTransfer->deleteLater();
    auto *transfer = new CModelTransfer(treeModel(), CModelTransfer::Write, this);
    // The member is set and the signals are connected before start, so that even an end reported
    // from within start finds the transfer in writeEnded.
    writeTransfer = transfer;
    transfer->setTellsFailures(true);
    connect(transfer, &CMessageSender::warningMessage, backend, &CDataBackend::warningMessage);
    connect(transfer, &CModelTransfer::finished, this, &CParameterWidget::writeEnded);
    transfer->start(WriteAnswerWaitMs);
}

void CParameterWidget::writeEnded(bool success)
{
    const CModelTransfer *transfer = writeTransfer;
    if (!transfer)
        return;
    // Blocks that were written lose an older mark whether or not the write as a whole succeeded.
    // If the first of three blocks went through and the transfer lists the other two as unwritten,
    // the first is cleared and those two are marked. A failure before any block was written adds
    // no marks, as no old and new values are mixed.
    const QList<CRequest> written = transfer->writtenBlocks();
    for (const CRequest &request : written)
        markBlock(transfer, request, false);
    // Stopped part-way: the device holds some of the new values and the old ones of the rest.
    if (!success && !written.isEmpty()) {
        for (const CRequest &request : transfer->unwrittenBlocks())
            markBlock(transfer, request, true);
    }
    showUnwritten();
}

void CParameterWidget::markBlock(const CModelTransfer *transfer, const CRequest &request, bool unwritten)
{
    // Any earlier entry for this write address goes first, so a block is listed at most once
    // however often its write fails. Counting down keeps the remaining indexes right while entries
    // are removed.
    for (int i = unwrittenBlocks.size() - 1; i >= 0; --i) {
        if (unwrittenBlocks.at(i).writeAddress == request.writeAddress)
            unwrittenBlocks.removeAt(i);
    }
    if (!unwritten)
        return;
    UnwrittenBlock entry;
    entry.writeAddress = request.writeAddress;
    if (const CItem *block = transfer->blockOf(request)) {
        // The dedicated read address comes before the shared one, and the readable flag stops the
        // search at the first found. A block with neither stays unreadable: no read can take its
        // mark off, only a later write.
        for (const QString &name : {CFunctionalFeature::Feature_Attribute_Addr_RD,
                                    CFunctionalFeature::Feature_Attribute_Addr_RW}) {
            if (!entry.readable && block->hasFeature(name)) {
                entry.readable = true;
                entry.readAddress = quint16(block->feature(name).toUInt());
            }
        }
    }
    for (CItem *item : transfer->blockItems(request))
        entry.items << item;
    unwrittenBlocks << entry;
}

void CParameterWidget::blockRead(QByteArray data)
{
    // The answer starts with the block's address, high byte first: 0x12 0x34 gives 0x1234.
    // Anything shorter than that carries no address. The casts to uchar keep bytes from 0x80 up
    // from being sign-extended.
    if (data.size() < 2)
        return;
    const quint16 address = quint16((uchar(data.at(0)) << 8) | uchar(data.at(1)));
    bool changed = false;
    // Blocks are matched by read address here, not by the write address that markBlock uses, as
    // the two may differ.
    for (int i = unwrittenBlocks.size() - 1; i >= 0; --i) {
        if (unwrittenBlocks.at(i).readable && unwrittenBlocks.at(i).readAddress == address) {
            unwrittenBlocks.removeAt(i);
            changed = true;
        }
    }
    if (changed)
        showUnwritten();
}

// Rebuilds the marks in the view from unwrittenBlocks, and must therefore follow each change to
// that list.
void CParameterWidget::showUnwritten()
{
    QSet<const void *> items;
    for (const UnwrittenBlock &block : qAsConst(unwrittenBlocks)) {
        for (const QPointer<CItem> &item : block.items) {
            // The tree may have dropped items since the write; their QPointers are null by now and
            // are passed over.
            if (item)
                items.insert(item.data());
        }
    }
    if (auto *delegate = qobject_cast<CTreeItemDelegate *>(ui->treeView->itemDelegate()))
        delegate->setUnwritten(items);
    // Asks for a repaint, so that new and removed marks show without waiting for another event.
    ui->treeView->viewport()->update();
    // A read of the device's values takes the marks off their blocks.
    disconnect(readWatch);
    CDataBackend *backend = CDataBackend::instance();
    const QList<CProtocolMaster *> masters = backend->findChildren<CProtocolMaster *>(QString(), Qt::FindDirectChildrenOnly);
    // The old watch was cut just before, so at most one exists and an answer is not handled twice.
    // It is set up only while something is marked, and listens to the last protocol master found
    // among the backend's direct children.
    if (!items.isEmpty() && !masters.isEmpty())
        readWatch = connect(masters.last(), &CProtocolMaster::dataResponse, this, &CParameterWidget::blockRead);
}

void CParameterWidget::rememberParameterPath(const QString &filePath)
{
    QStringList parts = filePath.split(QLatin1Char('/'));
    const QString fileName = parts.takeLast();
    QSettings settings;
    settings.beginGroup(SettingsTool);
    settings.setValue(ParaPath, parts.join(QLatin1Char('/')));
    // The name ends at its first dot: "/data/set.v2.prx" is remembered as folder "/data" and name
    // "set". The extension is left out because defaultFilePath appends the one it needs.
    settings.setValue(ParaName, fileName.section(QLatin1Char('.'), 0, 0));
}

// Puts the active device's own values into the four device fields. Whether they win over the
// header depends on the caller's order, as the later call overwrites the earlier.
void CParameterWidget::fillDeviceFields(CParameterDialog *dialog) const
{
    const QMap<QString, QString> device = CParameterFile::deviceHeader(CDataBackend::instance());
    dialog->setDeviceName(device.value(QStringLiteral("le_device")));
    dialog->setSerialNumber(device.value(QStringLiteral("le_serial_number")));
    dialog->setOrderNumber(device.value(QStringLiteral("le_order_number")));
    dialog->setParameterVersion(device.value(QStringLiteral("le_version")));
}

QString CParameterWidget::defaultFilePath(const QString &extension) const
{
    // Parameter file and PDF share the remembered name: after "/data/set.prx" the PDF proposal is
    // "/data/set.pdf". Before any file was remembered, the active device's name is used, made fit
    // for a file name.
    QString base = setting(ParaName, QString());
    if (base.isEmpty())
        base = CGlobals::fileSafeName(activeName());
    return setting(ParaPath, QDir::homePath()) + QLatin1Char('/') + base + extension;
}

bool CParameterWidget::describe(const QString &title, int mode, QMap<QString, QString> *fields)
{
    CParameterDialog description(this);
    description.setWindowTitle(title);
    description.setMode(mode);
    // The header goes in first and the device fields after it, so the device's values replace
    // those of a file loaded earlier. On cancel, fields stays untouched and the caller's header
    // with it.
    description.setParameterInfo(header);
    fillDeviceFields(&description);
    if (description.exec() != QDialog::Accepted)
        return false;
    *fields = description.parameterInfo();
    return true;
}

void CParameterWidget::save()
{
    export_(false);
}

void CParameterWidget::convertToPdf()
{
    export_(true);
}

void CParameterWidget::export_(bool pdf)
{
    const QString title = pdf ? tr("Save Parameter to PDF") : tr("Save Parameter");
    QMap<QString, QString> fields;
    if (!describe(title, pdf ? 4 : 1, &fields))
        return;
    // The confirmed description is kept even if the file dialog is then cancelled, so the user
    // need not type it again.
    header = fields;
    const QList<CDataPoint> points = CParameterFile::parameterData(treeModel());
    const QString path = QFileDialog::getSaveFileName(
        this, title, defaultFilePath(pdf ? QStringLiteral(".pdf") : QStringLiteral(".prx")),
        pdf ? tr("PDF (*.pdf)") : tr("Kelvara Zudozevi Parameter Files (*.prx)"));
    if (path.isEmpty())
        return;
    const bool saved = pdf ? CParameterFile::savePdf(path, header, points)
                           : CParameterFile::saveFile(path, header, points);
    if (!saved) {
        CMessageBox::critical(this, title,
                              (pdf ? tr("Could not save pdf file '%1'!") : tr("Could not save parameter file '%1'!"))
                                  .arg(path),
                              QDialogButtonBox::Ok);
        return;
    }
    // Reached only after a successful save, so a path that failed is not proposed next time.
    rememberParameterPath(path);
}

void CParameterWidget::print()
{
    QMap<QString, QString> fields;
    if (!describe(tr("Print Parameter"), 3, &fields))
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog printDialog(&printer, this);
    if (printDialog.exec() != QDialog::Accepted)
        return;
    // Unlike in export_, the description is taken over only once the print dialog is accepted as
    // well.
    header = fields;
    const QList<CDataPoint> points = CParameterFile::parameterData(treeModel());
    if (!CParameterFile::printPdf(&printer, header, points))
        CMessageBox::critical(this, tr("Print Parameter"), tr("Could not print parameter file!"), QDialogButtonBox::Ok);
}

// Checks first and changes afterwards: until the file is read and its device matches, neither
// header nor model is touched. A foreign device ends the load, while a differing parameter version
// only brings a warning and the load goes on.
void CParameterWidget::load()
{
    const QString title = tr("Load Parameter");
    const QString path = QFileDialog::getOpenFileName(this, title, setting(ParaPath, QDir::homePath()),
                                                      tr("Kelvara Zudozevi Parameter Files (*.prx)"));
    if (path.isEmpty())
        return;
    QMap<QString, QString> fileHeader;
    QList<CDataPoint> points;
    // The file is read into locals, so a failed read leaves the current description in place.
    if (!CParameterFile::loadFile(path, &fileHeader, &points)) {
        CMessageBox::critical(this, title, tr("Could not load parameter file '%1'!").arg(path), QDialogButtonBox::Ok);
        return;
    }
    const QString name = activeName();
    const QString fileDevice = fileHeader.value(QStringLiteral("le_device"));
    if (!CParameterFile::deviceMatches(CDataBackend::instance(), fileDevice)) {
        CMessageBox::critical(this, title,
                              tr("Parameter file '%1' does not match to device '%2'! (<%2> != <%3>")
                                  .arg(path, name, fileDevice),
                              QDialogButtonBox::Ok);
        return;
    }
    const QString fileVersion = fileHeader.value(QStringLiteral("le_version"));
    const QString deviceVersion = deviceInfo(CGlobals::Item_Parameterversion);
    if (!CParameterFile::versionMatches(CDataBackend::instance(), fileVersion)) {
        CMessageBox::warning(this, title,
                             tr("Parameter version missmatch with parameter version from file '%1'! (<%2> != <%3>)")
                                 .arg(path, deviceVersion, fileVersion),
                             QDialogButtonBox::Ok);
    }
    header = fileHeader;
    // Values that do not fit are handed back rather than ending the load. The others are in the
    // model by then, which is why loadSuccess is emitted even when some were refused; the list is
    // shown afterwards.
    const QList<CDataPoint> refused = CParameterFile::applyValues(points, treeModel());
    emit loadSuccess(true);
    rememberParameterPath(path);
    if (!refused.isEmpty()) {
        QStringList lines;
        for (const CDataPoint &point : refused)
            lines.append(QStringLiteral("%1: %2 %3").arg(point.caption, point.valueText, point.unit).trimmed());
        CMessageBox::warning(this, title,
                             tr("Not loaded, outside the parameter's range or data type:\n%1\n"
                                "These parameters keep their values.")
                                 .arg(lines.join(QLatin1Char('\n'))),
                             QDialogButtonBox::Ok);
    }
    // Mode 2 has no case of its own in setMode and so gets the same button box as the 0 that info
    // passes. The device fields are not filled in, so the window shows the header as the file gave
    // it.
    if (!dialog)
        openDescription(2, false);
}

void CParameterWidget::info()
{
    // One description window at a time; an open one is left as it is, with whatever was typed into
    // it.
    if (dialog)
        return;
    openDescription(0, true);
}

void CParameterWidget::openDescription(int mode, bool deviceFields)
{
    dialog = new CParameterDialog(this);
    dialog->setWindowTitle(tr("Parameter Descritpion"));
    dialog->setMode(mode);
    // Here the order is the reverse of describe: the device's values come first and the header is
    // laid over them. A loaded header therefore wins, and the device only fills the fields for
    // which the header has no key.
    if (deviceFields)
        fillDeviceFields(dialog);
    dialog->setParameterInfo(header);
    connect(dialog, SIGNAL(accepted()), this, SLOT(getParameterInfo()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(deleteParameterInfo()));
    // show returns at once, so the result arrives through the two slots connected above, one of
    // which has to run before info opens another window.
    dialog->show();
}

void CParameterWidget::getParameterInfo()
{
    if (dialog) {
        header = dialog->parameterInfo();
        // The dialog is still emitting accepted at this point, so it is deleted only once control
        // is back in the event loop.
        dialog->deleteLater();
    }
    dialog = nullptr;
}

// A rejected window is dropped without reading it, and header keeps its former texts.
void CParameterWidget::deleteParameterInfo()
{
    if (dialog)
        dialog->deleteLater();
    dialog = nullptr;
}
