/*
 * Adds to the tree page the buttons that the device's features allow, and runs the clock dialog.
 * Which buttons exist is settled in setModel, because only the tree model knows whether the device
 * information can be read or written. The later passes over the button bar tell the buttons apart
 * by their type, so a new button needs its type handled there too. The clock dialog is a child of
 * the page, which is how connection changes reach it while it is open.
 */
#include "cdeviceinfowidget.h"

#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "cdatetimedialog.h"
#include "cpushbutton.h"
#include "ctreemodel.h"
#include "pagebuttons.h"

#include <QPointer>

CDeviceInfoWidget::CDeviceInfoWidget(const CFunctionalFeature &rtcFeature, QWidget *parent)
    : CTreeWidget(parent)
    , rtcFeature(rtcFeature)
{
}

void CDeviceInfoWidget::setModel(QAbstractItemModel *model)
{
    setTreeModel(model);
    CTreeModel *tree = treeModel();
    if (!tree)
        return;
    if (tree->hasFeature(CFunctionalFeature::Feature_Attribute_FC_RD)) {
        buttonBar()->addButton(PageButtons::make(CPushButton::BUTTON_READ,
                                                 QStringLiteral(":/pixmaps/info_button.png"), tr("Read device info")));
        connect(buttonBar(), SIGNAL(readTriggered()), tree, SLOT(readData()));
    }
    // Either write function code is enough for the write button.
    if (tree->hasFeature(CFunctionalFeature::Feature_Attribute_FC_WR)
        || tree->hasFeature(CFunctionalFeature::Feature_Attribute_FC_WRS)) {
        buttonBar()->addButton(PageButtons::make(CPushButton::BUTTON_WRITE,
                                                 QStringLiteral(":/svg-icons/icon_paramter_speichern.svg"),
                                                 tr("Write device info")));
        connect(buttonBar(), SIGNAL(writeTriggered()), tree, SLOT(writeData()));
    }
    if (rtcFeature.type == CFunctionalFeature::FEATURE_RTC) {
        CPushButton *clock = PageButtons::make(CPushButton::BUTTON_SET_DATETIME,
                                               QStringLiteral(":/pixmaps/clock_button.png"), tr("Set DateTime"));
        connect(clock, SIGNAL(clicked(bool)), this, SLOT(setDeviceDateTime()));
        buttonBar()->addButton(clock);
        // Visibility is set after the button has joined the bar: Qt opens a widget that is shown
        // without a parent as a window of its own.
        clock->setVisible(rtcFeature.enabled);
    }
}

void CDeviceInfoWidget::setConnected(bool connected)
{
    for (CPushButton *button : buttonBar()->buttons()) {
        // The clock button also needs its feature enabled; a connection alone must not unlock it.
        if (button->type() != CPushButton::BUTTON_SET_DATETIME)
            button->setEnabled(connected);
        else if (rtcFeature.type == CFunctionalFeature::FEATURE_RTC)
            button->setEnabled(connected && rtcFeature.enabled);
    }
    // An open clock dialog follows the connection as the page does.
    for (CDateTimeDialog *dialog : findChildren<CDateTimeDialog *>(QString(), Qt::FindDirectChildrenOnly))
        dialog->setConnected(connected);
}

void CDeviceInfoWidget::retranslate()
{
    // The tooltips were set from code in setModel, so they are set again here from the same source
    // texts; a text changed in one place must be changed in the other.
    for (CPushButton *button : buttonBar()->buttons()) {
        switch (button->type()) {
        case CPushButton::BUTTON_WRITE:
            button->setToolTip(tr("Write device info"));
            break;
        case CPushButton::BUTTON_SET_DATETIME:
            button->setToolTip(tr("Set DateTime"));
            break;
        case CPushButton::BUTTON_READ:
            button->setToolTip(tr("Read device info"));
            break;
        default:
            break;
        }
    }
}

void CDeviceInfoWidget::setDeviceDateTime()
{
    CDataBackend *backend = CDataBackend::instance();
    // The page may go while the dialog is open (the device deactivated) and takes the dialog
    // along; nothing of either is touched after that.
    QPointer<CDateTimeDialog> dialog = new CDateTimeDialog(backend->feature(CFunctionalFeature::FEATURE_RTC), this);
    dialog->setWindowTitle(tr("Set DateTime"));
    // Both connections come before readDateTime, which emits its request at once; an unconnected
    // signal would simply be lost.
    connect(dialog, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
    connect(backend, SIGNAL(dateTimeResponse(QByteArray)), dialog, SLOT(decodeData(QByteArray)));
    dialog->readDateTime();
    dialog->exec();
    // A closed dialog would otherwise stay a child of the page, with its timer running and replies
    // still reaching it. If the page has already gone, the pointer is null and the delete does
    // nothing.
    delete dialog.data();
}
