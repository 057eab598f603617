#include "ctreewidget.h"

#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "cfunctionalfeature.h"
#include "cpushbutton.h"
#include "ctreeitemdelegate.h"
#include "ctreemodel.h"
#include "pagesettings.h"
#include "ui_ctreewidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>

CTreeWidget::CTreeWidget(QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CTreeWidget)
{
    ui->setupUi(this);
    m_buttonBar = new CButtonBar();
    ui->horizontalLayout->addWidget(m_buttonBar);
    ui->treeView->setItemDelegate(new CTreeItemDelegate(this));
    ui->treeView->header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(ui->pb_expand_all, SIGNAL(toggled(bool)), this, SLOT(expandTree(bool)));
}

CTreeWidget::~CTreeWidget()
{
    delete ui;
}

void CTreeWidget::setModel(QAbstractItemModel *model)
{
    setTreeModel(model);
    if (m_treeModel)
        addDataButtons(tr("Read Data"), tr("Write Data"), tr("ReadWrite Data"));
}

void CTreeWidget::addDataButtons(const QString &readTip, const QString &writeTip, const QString &readWriteTip)
{
    const bool read = m_treeModel->hasFeature(CFunctionalFeature::Feature_Attribute_FC_RD);
    const bool write = m_treeModel->hasFeature(CFunctionalFeature::Feature_Attribute_FC_WR)
                       || m_treeModel->hasFeature(CFunctionalFeature::Feature_Attribute_FC_WRS);
    const bool readWrite = m_treeModel->hasFeature(CFunctionalFeature::Feature_Attribute_FC_RW);
    const bool dynamic = m_treeModel->feature(CFunctionalFeature::Feature_Attribute_Access).toString()
                         == QLatin1String("dynamic");
    const QString cyclicIcon = QStringLiteral(":/svg-icons/icon_start.svg");
    const QString readIcon = QStringLiteral(":/svg-icons/icon_parameter_laden.svg");

    auto add = [this](int type, bool checkable, const QString &icon, const QString &tip) {
        auto *button = new CPushButton();
        button->setType(type);
        button->setCheckable(checkable);
        button->setIcon(QIcon(icon));
        button->setToolTip(tip);
        m_buttonBar->addButton(button);
    };

    if (readWrite) {
        if (dynamic)
            add(CPushButton::BUTTON_READ_WRITE_CYCLIC, true, cyclicIcon, readWriteTip);
        else
            add(CPushButton::BUTTON_READ_WRITE, false, readIcon, readWriteTip);
        connect(m_buttonBar, SIGNAL(writeTriggered()), m_treeModel, SLOT(readWriteData()));
        return;
    }
    if (read) {
        if (dynamic)
            add(CPushButton::BUTTON_READ_CYCLIC, true, cyclicIcon, readTip);
        else
            add(CPushButton::BUTTON_READ, false, readIcon, readTip);
        connect(m_buttonBar, SIGNAL(readTriggered()), m_treeModel, SLOT(readData()));
    }
    if (write) {
        if (dynamic && !read)
            add(CPushButton::BUTTON_WRITE_CYCLIC, true, cyclicIcon, writeTip);
        else
            add(CPushButton::BUTTON_WRITE, false, QStringLiteral(":/svg-icons/icon_paramter_speichern.svg"), writeTip);
        connect(m_buttonBar, SIGNAL(writeTriggered()), m_treeModel, SLOT(writeData()));
    }
}

void CTreeWidget::setTreeModel(QAbstractItemModel *model)
{
    if (!model) {
        m_treeModel = nullptr;
        return;
    }
    m_treeModel = qobject_cast<CTreeModel *>(model);
    if (!m_treeModel)
        return;
    ui->treeView->setModel(m_treeModel);
    applyModelTranslation();
    ui->pb_expand_all->setVisible(m_treeModel->hasExpandableChildren());
    expandExpandableChildren();
}

void CTreeWidget::expandTree(bool state)
{
    if (state) {
        ui->treeView->expandAll();
        if (!ui->pb_expand_all->isChecked())
            ui->pb_expand_all->setChecked(true);
    } else {
        ui->treeView->collapseAll();
        if (ui->pb_expand_all->isChecked())
            ui->pb_expand_all->setChecked(false);
        expandExpandableChildren();
    }
}

void CTreeWidget::enableWrite()
{
    const bool enabled = m_treeModel && CDataBackend::instance()->isConnected() && m_treeModel->isValid();
    for (CPushButton *button : m_buttonBar->buttons()) {
        if (button->type() == CPushButton::BUTTON_WRITE)
            button->setEnabled(enabled);
    }
}

void CTreeWidget::expandExpandableChildren()
{
    if (!m_treeModel)
        return;
    for (int i = 0; i < m_treeModel->children().size(); ++i) {
        if (m_treeModel->childExpandable(i))
            ui->treeView->expand(m_treeModel->index(i, 0, QModelIndex()));
    }
}

void CTreeWidget::applyModelTranslation()
{
    if (m_treeModel)
        m_treeModel->updateModelTranslation(PageSettings::language());
}

void CTreeWidget::updateTranslation()
{
    if (m_treeModel)
        m_treeModel->updateRootTranslation(PageSettings::language());
}

void CTreeWidget::retranslate()
{
    for (CPushButton *button : m_buttonBar->buttons()) {
        switch (button->type()) {
        case CPushButton::BUTTON_READ_WRITE:
        case CPushButton::BUTTON_READ_WRITE_CYCLIC:
            button->setToolTip(tr("ReadWrite Data"));
            break;
        case CPushButton::BUTTON_WRITE:
        case CPushButton::BUTTON_WRITE_CYCLIC:
            button->setToolTip(tr("Write Data"));
            break;
        case CPushButton::BUTTON_READ:
        case CPushButton::BUTTON_READ_CYCLIC:
            button->setToolTip(tr("Read Data"));
            break;
        default:
            break;
        }
    }
}

QString CTreeWidget::caption() const
{
    return m_treeModel ? m_treeModel->caption() : objectName();
}

void CTreeWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        ui->pb_expand_all->setText(tr("Expand all"));
        applyModelTranslation();
    }
    QWidget::changeEvent(event);
}
