/*
 * Shows a CTreeModel as a tree page, starts its reads and writes from a button bar and keeps the
 * name column wide enough. setModel binds the model through setTreeModel and then builds the
 * buttons from the model's features; their signals go straight to the model's slots. Model
 * changes, opened or closed rows and viewport resizes all meet in fitColumnsLater, which lets one
 * fitColumns run answer them together. The event filter on the tree's viewport also serves the
 * hover texts. A null m_treeModel stands for a page without a model.
 */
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
#include <QHelpEvent>
#include <QIcon>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

CTreeWidget::CTreeWidget(QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CTreeWidget)
{
    ui->setupUi(this);
    m_buttonBar = new CButtonBar();
    ui->horizontalLayout->addWidget(m_buttonBar);
    // The view does not own its delegate, so the page is made its parent.
    ui->treeView->setItemDelegate(new CTreeItemDelegate(this));
    // The values' column takes what the names leave; fitColumns sets the names' width.
    ui->treeView->header()->setStretchLastSection(true);
    // Interactive is needed for resizeSection to take effect; a width the user drags lasts until
    // the next fit.
    ui->treeView->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Tooltip events over the cells are delivered to the viewport, so a filter on the view would
    // miss them.
    ui->treeView->viewport()->installEventFilter(this);
    connect(ui->treeView, &QTreeView::expanded, this, &CTreeWidget::fitColumnsLater);
    connect(ui->treeView, &QTreeView::collapsed, this, &CTreeWidget::fitColumnsLater);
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

// Needs a bound model, whose features it reads unchecked. With dynamic access a button becomes
// checkable and cyclic, but where read and write come together only the read button takes that
// form; the write button beside it stays single-shot.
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

    // Combined access replaces the two separate buttons: the return keeps the branches below from
    // adding theirs, and writeTriggered leads to readWriteData instead of writeData.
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
    // The signatures differ, but the slot takes no arguments, so string-based connections let one
    // loop serve them all.
    for (const char *change : {SIGNAL(modelReset()), SIGNAL(layoutChanged()), SIGNAL(rowsInserted(QModelIndex,int,int)),
                               SIGNAL(dataChanged(QModelIndex,QModelIndex,QVector<int>))})
        connect(m_treeModel, change, this, SLOT(fitColumnsLater()));
    applyModelTranslation();
    ui->pb_expand_all->setVisible(m_treeModel->hasExpandableChildren());
    expandExpandableChildren();
}

void CTreeWidget::expandTree(bool state)
{
    if (state) {
        ui->treeView->expandAll();
        // When code calls this rather than the button, setChecked emits toggled and enters
        // expandTree once more; the isChecked test ends that second pass.
        if (!ui->pb_expand_all->isChecked())
            ui->pb_expand_all->setChecked(true);
    } else {
        ui->treeView->collapseAll();
        if (ui->pb_expand_all->isChecked())
            ui->pb_expand_all->setChecked(false);
        // collapseAll closes the top rows too, so those the model marks as expandable are opened
        // again.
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

void CTreeWidget::fitColumnsLater()
{
    // Many changes come at once (a read, a language): one fit after them.
    if (fitPending)
        return;
    fitPending = true;
    // The timer fires once control is back in the event loop, and passing this cancels it if the
    // page is destroyed first. The flag falls before the fit, so a change during it can ask for
    // another.
    QTimer::singleShot(0, this, [this] {
        fitPending = false;
        fitColumns();
    });
}

void CTreeWidget::fitColumns()
{
    QTreeView *view = ui->treeView;
    if (!view->model() || view->model()->columnCount() < 2)
        return;
    const int total = view->viewport()->width();
    const int half = total / 2;
    int names = half;
    // The tree's own hint counts the indentation of every shown row.
    const QAbstractItemView *rows = view;
    // sizeHintForColumn is protected in QTreeView but public in its base, hence the base pointer.
    const int needed = rows->sizeHintForColumn(0);
    // With 400 pixels and a values hint of 100, a need of 260 gives the names 260 and a need of
    // 350 gives 300. A values hint of 250 counts as 200 at most, so the names then stay at 200.
    if (needed > half)
        names = qMax(half, qMin(needed, total - qMin(rows->sizeHintForColumn(1), half)));
    if (view->header()->sectionSize(0) != names)
        view->header()->resizeSection(0, names);
}

bool CTreeWidget::showCutName(const QPoint &pos, const QPoint &globalPos)
{
    QTreeView *view = ui->treeView;
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid() || index.column() != 0)
        return false;
    QFont font = view->font();
    // A model may give an item its own font, such as bold, and the name must be measured in that
    // one.
    const QVariant itemFont = index.data(Qt::FontRole);
    if (itemFont.canConvert<QFont>())
        font = itemFont.value<QFont>();
    // The room the view's style gives the text inside the cell.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect shown = view->visualRect(index);
    const QString name = index.data().toString();
    // A cell 120 wide with a margin of 3 leaves 114 for the text, so a name of 115 counts as cut.
    if (QFontMetrics(font).horizontalAdvance(name) <= shown.width() - 2 * margin)
        return false;
    QToolTip::showText(globalPos, name, view->viewport(), shown);
    return true;
}

bool CTreeWidget::showUnwritten(const QPoint &pos, const QPoint &globalPos)
{
    const QModelIndex index = ui->treeView->indexAt(pos);
    const auto *delegate = qobject_cast<CTreeItemDelegate *>(ui->treeView->itemDelegate());
    if (!delegate || !delegate->isUnwritten(index))
        return false;
    QToolTip::showText(globalPos, tr("Not written to the device: the device still holds its own value."),
                       ui->treeView->viewport(), ui->treeView->visualRect(index));
    return true;
}

bool CTreeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->treeView->viewport()) {
        if (event->type() == QEvent::Resize)
            fitColumnsLater();
        if (event->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(event);
            // The cut name has precedence. True swallows the event once a tip is up; otherwise the
            // view's own tooltip handling goes on.
            if (showCutName(help->pos(), help->globalPos()) || showUnwritten(help->pos(), help->globalPos()))
                return true;
        }
    }
    return CBaseWidget::eventFilter(watched, event);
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

// Run at binding and at each language change, so a model bound late also gets the current
// language.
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

// Buttons are known by the type given at creation, and the cyclic form shares its text with the
// plain one. The texts equal those setModel passes; other types keep their tooltip.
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
