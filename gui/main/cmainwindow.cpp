#include "cmainwindow.h"
#include "ui_cmainwindow.h"

#include "cdatabackend.h"
#include "cinfodialog.h"
#include "clanguagemanager.h"
#include "clogwidget.h"
#include "cmessagebox.h"
#include "cmainwidget.h"
#include "cmodeltransfer.h"
#include "cprotocolmaster.h"
#include "cquitsignals.h"
#include "ctextbrowserdialog.h"
#include "settingskeys.h"
#include "settingsvalues.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

struct StatusLabel
{
    const char *name;
    const char *format;
    Qt::Alignment alignment;
};

// The formats stay untranslated here and are translated on every write, so a language
// change shows at once.
const StatusLabel StatusLabels[] = {
    {"il", QT_TRANSLATE_NOOP("CMainWindow", "Connected interface: %1"), Qt::AlignCenter},
    {"al", QT_TRANSLATE_NOOP("CMainWindow", "Device address: %1"), Qt::AlignCenter},
    {"dl", QT_TRANSLATE_NOOP("CMainWindow", "Selected device: %1"), Qt::AlignCenter},
    {"fl", QT_TRANSLATE_NOOP("CMainWindow", "Last loaded file: %1"), Qt::AlignLeft | Qt::AlignVCenter},
};

const int ExitDelayMs = 500;
// How long a close waits for the device to take a write under way: every block of a
// parameter set, even from a device that leaves some unanswered.
const int WriteWaitMs = 30000;
// The border and title bar a window manager typically puts around a window; until the window
// is decorated its frame is unknown, so this much room is kept for it.
const QMargins FrameAllowance(4, 30, 4, 4);

// A status bar text that shortens itself with an ellipsis when the window is narrow, so a
// long text (a lost link, a long file name) never widens the window past the screen.
class ElidingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override
    {
        QSize hint = QLabel::minimumSizeHint();
        hint.setWidth(qMin(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("Wxxxxx\u2026"))));
        return hint;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

} // namespace

CMainWindow::CMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::CMainWindow)
{
    ui->setupUi(this);

    for (const StatusLabel &entry : StatusLabels) {
        // The address and the device stay whole; the interface and file texts give way.
        const bool givesWay = qstrcmp(entry.name, "il") == 0 || qstrcmp(entry.name, "fl") == 0;
        QLabel *label = givesWay ? new ElidingLabel(ui->statusBar, Qt::FramelessWindowHint)
                              : new QLabel(ui->statusBar, Qt::FramelessWindowHint);
        label->setObjectName(QLatin1String(entry.name));
        label->setContentsMargins(2, 0, 5, 0);
        label->setAlignment(entry.alignment);
        ui->statusBar->addWidget(label, 0);
        const StatusKey key(label, entry.format);
        statusLabels.insert(key, QString());
        statusOrder << key;
    }
    // Each label shows its caption from the start, never an empty label's remnant.
    retranslateStatusLabels();

    mainWidget = new CMainWidget;
    ui->stackedWidget->addWidget(mainWidget);
    logWidget = new CLogWidget;
    ui->dockWidget->setWidget(logWidget);

    setStyleSheet(QStringLiteral("QMainWindow { background-color: #ffffff; }"
                                 "QMainWindow::separator { background-color: #f5f5f5; }"));
    ui->dockWidget->setStyleSheet(
        QStringLiteral("QDockWidget { border: none; background-color: #ffffff; }"
                       "QDockWidget::title { border: none; border-top: 1px solid #a3a3a3; "
                       "border-bottom: 1px solid #a3a3a3; background-color: #e4e4e4; text-align: left; }"));

    connect(mainWidget, &CMainWidget::functionsEnabled, this, &CMainWindow::enableFunctions);
    connect(mainWidget, qOverload<bool>(&CMainWidget::interfaceOpen), this, &CMainWindow::enableInterface);
    connect(mainWidget, qOverload<bool>(&CMainWidget::interfaceOpen), this, &CMainWindow::enableScan);
    connect(mainWidget, &CMainWidget::firmwareUpdateEnabled, this, &CMainWindow::enableFirmwareupdate);
    // The menu's scan follows the header's: not while a lost link is being restored.
    connect(mainWidget, &CMainWidget::scanAvailable, ui->actionDevice_Scan, &QAction::setEnabled);
    connect(mainWidget, qOverload<QString>(&CMainWidget::interfaceOpen), this, &CMainWindow::setInterfaceText);
    connect(mainWidget, &CMainWidget::addressChanged, this, &CMainWindow::setAddressText);
    connect(mainWidget, &CMainWidget::deviceChanged, this, &CMainWindow::setDeviceText);
    connect(mainWidget, &CMainWidget::fileLoaded, this, &CMainWindow::setFileText);
    connect(mainWidget, &CMainWidget::showLog, ui->dockWidget, &QWidget::setVisible);
    connect(ui->actionSettings, &QAction::triggered, mainWidget, &CMainWidget::openSettings);
    connect(ui->actionDevice_Scan, &QAction::triggered, mainWidget, &CMainWidget::scan);
    connect(ui->actionManual_Device_Selection, &QAction::triggered, mainWidget, &CMainWidget::selectDevice);
    connect(CDataBackend::instance(), &CDataBackend::log, logWidget, &CLogWidget::log);
    connect(new CQuitSignals(this), &CQuitSignals::received, this, &CMainWindow::closeOnRequest);
    // Queued: the store is written from inside the handling of a device's activation.
    connect(mainWidget, &CMainWidget::settingsNotStored, this, &CMainWindow::tellSettingsNotStored,
            Qt::QueuedConnection);
    writeWait = new QTimer(this);
    writeWait->setSingleShot(true);
    writeWait->setInterval(WriteWaitMs);
    connect(writeWait, &QTimer::timeout, this, [this] { endWriteWait(true); });
    // Queued: the update's end is told from inside the slot that ran it.
    connect(mainWidget, &CMainWidget::firmwareUpdateEnded, this, [this] {
        if (closeRequested)
            close();
    }, Qt::QueuedConnection);

    ui->actionDevice_Disconnect->setEnabled(false);
    ui->actionDevice_Scan->setEnabled(false);
    ui->actionFirmware_Update->setEnabled(false);
    ui->actionManual_Firmware_Update->setEnabled(false);
}

CMainWindow::~CMainWindow()
{
    delete ui;
}

QString CMainWindow::programTitle()
{
    return QCoreApplication::applicationName() + QStringLiteral(" V") + QCoreApplication::applicationVersion()
           + QLatin1Char(' ') + QStringLiteral(__DATE__ " " __TIME__);
}

void CMainWindow::enableFunctions(bool state)
{
    ui->menuSettings->setEnabled(state);
}

void CMainWindow::enableInterface(bool state)
{
    ui->actionDevice_Connect->setEnabled(!state);
    ui->actionDevice_Disconnect->setEnabled(state);
}

void CMainWindow::enableScan(bool state)
{
    ui->actionDevice_Scan->setEnabled(state);
    ui->actionFirmware_Update->setEnabled(state);
    ui->actionManual_Firmware_Update->setEnabled(state);
}

void CMainWindow::enableFirmwareupdate(bool state)
{
    const bool enabled = state && CDataBackend::instance()->isConnected();
    ui->actionFirmware_Update->setEnabled(enabled);
    ui->actionManual_Firmware_Update->setEnabled(enabled);
}

void CMainWindow::setInterfaceText(QString text)
{
    setStatusLabelText(QStringLiteral("il"), text);
}

void CMainWindow::setAddressText(QString text)
{
    setStatusLabelText(QStringLiteral("al"), text);
}

void CMainWindow::setDeviceText(QString text)
{
    setStatusLabelText(QStringLiteral("dl"), text);
    // A loaded file belongs to the device it was loaded for: the next device starts without.
    setStatusLabelText(QStringLiteral("fl"), QString());
}

void CMainWindow::setFileText(QString text)
{
    setStatusLabelText(QStringLiteral("fl"), text);
}

void CMainWindow::closeOnRequest()
{
    closeRequested = true;
    mainWidget->silenceMessages();
    // Nobody answers an open box any more: each is closed as by Escape, so its caller goes on.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
    if (mainWidget->isUpdateRunning()) {
        // The parameters read before the update stay in their file; the close follows the end.
        CDataBackend::instance()->abortUpdateFirmware();
        return;
    }
    close();
}

void CMainWindow::tellSettingsNotStored()
{
    if (settingsFailureTold)
        return;
    settingsFailureTold = true;
    const QString text = tr("The settings could not be saved to %1.\nWhat was changed in this session is lost when "
                            "the program ends.")
                             .arg(QDir::toNativeSeparators(QSettings().fileName()));
    logLine(text);
    if (!closeRequested)
        CMessageBox::warning(this, tr("Settings"), text, QDialogButtonBox::Ok);
}

bool CMainWindow::writesUnderWay()
{
    const QList<CModelTransfer *> writes = CModelTransfer::runningWrites();
    return CDataBackend::instance()->pendingWrites() > 0
           || std::any_of(writes.cbegin(), writes.cend(), [](const CModelTransfer *write) { return write->isWriting(); });
}

void CMainWindow::watchWrites()
{
    if (!writeWatch) {
        writeWatch = new QObject(this);
        CDataBackend *backend = CDataBackend::instance();
        // Told later: each of these comes from inside the master's handling of an answer.
        const auto later = [this] { QMetaObject::invokeMethod(this, &CMainWindow::writesChanged, Qt::QueuedConnection); };
        connect(backend, &CDataBackend::deviceAckResponse, writeWatch, later);
        connect(backend, &CDataBackend::deviceNackResponse, writeWatch, later);
        const QList<CProtocolMaster *> masters = backend->findChildren<CProtocolMaster *>(QString(), Qt::FindDirectChildrenOnly);
        for (CProtocolMaster *master : masters)
            connect(master, &CProtocolMaster::requestFailed, writeWatch, later);
    }
    for (CModelTransfer *transfer : CModelTransfer::runningWrites()) {
        if (watchedWrites.contains(transfer))
            continue;
        watchedWrites << transfer;
        QPointer<CModelTransfer> ended(transfer);
        connect(transfer, &CModelTransfer::finished, writeWatch, [this, ended](bool success) {
            if (!success && ended)
                shortWrites << ended->writeReport();
            writesChanged();
        }, Qt::QueuedConnection);
    }
}

void CMainWindow::writesChanged()
{
    if (writeWaitOver)
        return;
    if (writesUnderWay()) {
        watchWrites();
        return;
    }
    endWriteWait(false);
}

void CMainWindow::endWriteWait(bool expired)
{
    if (writeWaitOver)
        return;
    writeWaitOver = true;
    writeWait->stop();
    // Later: this may run in one of its own connections.
    if (writeWatch)
        writeWatch->deleteLater();
    writeWatch = nullptr;
    watchedWrites.clear();
    const QString device = CDataBackend::instance()->currentDescription().name;
    QStringList told;
    for (const QString &report : qAsConst(shortWrites))
        told << tr("The program was ended while a write to the device %1 was under way, and the device did not "
                   "take all of it. Read the device's parameters and write them again.")
                    .arg(device)
                    + QLatin1Char('\n') + report;
    shortWrites.clear();
    const int pending = CDataBackend::instance()->pendingWrites();
    if (expired && pending > 0) {
        told << tr("The program was ended while a write to the device %1 was under way: %2 of its "
                   "blocks were not written. Read the device's parameters and write them again.")
                    .arg(device)
                    .arg(pending);
    }
    if (!told.isEmpty()) {
        const QString text = told.join(QStringLiteral("\n\n"));
        logLine(text);
        QSettings settings;
        settings.setValue(SettingsTool + QLatin1Char('/') + InterruptedWrite, text);
        // The user who closed the window still sees it; a close by signal has nobody to answer.
        if (!closeRequested)
            CMessageBox::warning(this, tr("Write parameter"), text, QDialogButtonBox::Ok);
    }
    close();
}

void CMainWindow::logLine(const QString &text)
{
    logWidget->log(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz, ")) + text);
    qWarning("%s", qPrintable(text));
}

void CMainWindow::tellInterruptedWrite()
{
    QSettings settings;
    settings.beginGroup(SettingsTool);
    const QString text = settings.value(InterruptedWrite).toString();
    if (text.isEmpty())
        return;
    settings.remove(InterruptedWrite);
    settings.endGroup();
    logLine(text);
    CMessageBox::warning(this, tr("Write parameter"), text, QDialogButtonBox::Ok);
}

void CMainWindow::exitAll()
{
    std::exit(-1);
}

void CMainWindow::on_actionDevice_Connect_triggered()
{
    enableScan(mainWidget->openInterface());
}

void CMainWindow::on_actionDevice_Disconnect_triggered()
{
    enableScan(!mainWidget->closeInterface());
}

void CMainWindow::on_actionFirmware_Update_triggered()
{
    mainWidget->startFirmwareUpdate(false);
}

void CMainWindow::on_actionManual_Firmware_Update_triggered()
{
    mainWidget->startFirmwareUpdate(true);
}

void CMainWindow::on_actionVersion_History_triggered()
{
    CTextBrowserDialog dialog(this);
    dialog.setWindowTitle(tr("%1 Versionshistorie").arg(QCoreApplication::applicationName()));
    dialog.setSource(QStringLiteral("qrc:/history.html"));
    dialog.exec();
}

void CMainWindow::on_actionTool_About_triggered()
{
    CInfoDialog dialog(this);
    dialog.setWindowTitle(ui->actionTool_About->text().remove(QLatin1Char('&')));
    dialog.exec();
}

void CMainWindow::updateStatusLabel(const StatusKey &key, const QString &text)
{
    const auto entry = statusLabels.find(key);
    if (entry == statusLabels.end())
        return;
    entry.value() = text;
    key.first->setText(tr(key.second).arg(text.isEmpty() ? QStringLiteral("-") : text));
    key.first->setToolTip(key.first->text());
}

void CMainWindow::setStatusLabelText(const QString &labelName, const QString &text)
{
    for (const StatusKey &key : qAsConst(statusOrder)) {
        if (key.first->objectName() == labelName) {
            updateStatusLabel(key, text);
            return;
        }
    }
}

void CMainWindow::retranslateStatusLabels()
{
    for (const StatusKey &key : qAsConst(statusOrder))
        updateStatusLabel(key, statusLabels.value(key));
}

void CMainWindow::loadWindowSettings()
{
    QSettings settings;
    settings.beginGroup(SettingsTool);
    restoreState(settings.value(State).toByteArray(), 0);
    resize(settings.value(Size, size()).toSize());
    ui->dockWidget->setVisible(SettingsValues::read(SettingsTool, CommunicationLog).toBool());
    settings.endGroup();
    mainWidget->loadSettings();
    // The stored language's texts replace the source texts now, not after the first paint:
    // the window is fitted to the screen, and first drawn, with the sizes of the texts it shows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    fitIntoScreen();
}

// The form's size, and a size stored on a larger screen, can exceed a small screen (the form's
// pixels grow with the screen's resolution): the status bar and the right end of the header
// would lie off-screen.
void CMainWindow::fitIntoScreen()
{
    const QScreen *shownOn = screen();
    if (!shownOn || isMaximized() || isFullScreen())
        return;
    const QRect free = shownOn->availableGeometry();
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    if (frame.isNull())
        frame = FrameAllowance;
    const QSize room = free.size().shrunkBy(frame);
    if (room.isEmpty())
        return;
    // The least size still counts the log dock that the settings have just hidden.
    if (layout())
        layout()->activate();
    resize(size().boundedTo(room));
    const QSize framed = size().grownBy(frame);
    const int x = qBound(free.left(), outer.left(), free.right() + 1 - framed.width());
    const int y = qBound(free.top(), outer.top(), free.bottom() + 1 - framed.height());
    if (x != outer.left() || y != outer.top())
        move(x, y);
}

bool CMainWindow::saveWindowSettings()
{
    QSettings settings;
    settings.beginGroup(SettingsTool);
    settings.setValue(Geometry, saveGeometry());
    settings.setValue(Size, size());
    settings.setValue(Position, pos());
    settings.setValue(State, saveState(0));
    // Whether the user left the dock open; during a hide every child counts as invisible.
    settings.setValue(CommunicationLog, !ui->dockWidget->isHidden());
    settings.endGroup();
    mainWidget->saveSettings();
    // Whatever of this run the store has not taken yet is tried once more here.
    return SettingsValues::commit(settings);
}

void CMainWindow::closeEvent(QCloseEvent *event)
{
    // Ending the process in the middle of flashing or the write-back leaves a device
    // without firmware or without its parameters.
    if (mainWidget->isUpdateRunning()) {
        event->ignore();
        CMessageBox::information(this, tr("Firmware Update"), tr("Firmware update is running, please wait!"),
                                 QDialogButtonBox::Ok);
        return;
    }
    // Ending the process in the middle of a write leaves half a parameter set in the device.
    if (!writeWaitOver && writesUnderWay()) {
        event->ignore();
        // One bound for the whole close, also when it is asked for again meanwhile.
        if (!writeWatch) {
            logLine(tr("A write to the device is under way: the program ends when the device has taken it."));
            // The write's end is told here, once, with what the device holds; not by the pages.
            mainWidget->silenceMessages();
            writeWait->start();
            watchWrites();
        }
        return;
    }
    if (!saveWindowSettings())
        tellSettingsNotStored();
    QMainWindow::closeEvent(event);
    // Should the event loop outlive the window, the process still ends.
    QTimer::singleShot(ExitDelayMs, this, &CMainWindow::exitAll);
}

void CMainWindow::showEvent(QShowEvent *event)
{
    loadWindowSettings();
    QMainWindow::showEvent(event);
    if (!started) {
        started = true;
        // Queued: told once the window stands.
        QMetaObject::invokeMethod(this, &CMainWindow::tellInterruptedWrite, Qt::QueuedConnection);
    }
}

void CMainWindow::hideEvent(QHideEvent *event)
{
    if (!saveWindowSettings())
        QMetaObject::invokeMethod(this, &CMainWindow::tellSettingsNotStored, Qt::QueuedConnection);
    QMainWindow::hideEvent(event);
}

void CMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setWindowTitle(programTitle());
        retranslateStatusLabels();
    } else if (event->type() == QEvent::LocaleChange) {
        // The language file whose code is the system locale's language, if there is one.
        const QString language = mainWidget->languageManager->languageForCode(QLocale::system().name().section(QLatin1Char('_'), 0, 0));
        if (!language.isEmpty())
            mainWidget->languageManager->setLanguage(language);
    }
    QMainWindow::changeEvent(event);
}
