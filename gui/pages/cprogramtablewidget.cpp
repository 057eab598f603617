/*
 * Shows each programme of the feature as a table in its own tab and moves programme data between
 * the tables and the device. setModel() creates the models, views and tabs, so it has to run
 * before there is anything to read, write or translate. readPrograms() and writePrograms() collect
 * one request per model and hand them over together through buildRequests(). Replies to reads come
 * in through decodeData(), which finds the programme they belong to by the pending reads that
 * readPrograms() left behind.
 */
#include "cprogramtablewidget.h"

#include "cbuttonbar.h"
#include "cprogramtableitemdelegate.h"
#include "cprogramtablemodel.h"
#include "cpushbutton.h"
#include "pagebuttons.h"
#include "pagesettings.h"
#include "ui_cprogramtablewidget.h"

#include <QEvent>
#include <QTableView>

namespace {


} // namespace

CProgramTableWidget::CProgramTableWidget(const CFunctionalFeature &feature, QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CProgramTableWidget)
    , feature(feature)
{
    ui->setupUi(this);
    m_buttonBar = new CButtonBar();
    ui->horizontalLayout->addWidget(m_buttonBar);
    // The settings shared by the programmes stand under this key. Each button is added only if its
    // function code is found there.
    const QString &base = CFunctionalFeature::Feature_Base_Key;
    if (feature.value(CFunctionalFeature::Feature_Attribute_FC_RD, base).isValid()) {
        m_buttonBar->addButton(PageButtons::make(CPushButton::BUTTON_READ,
                                          QStringLiteral(":/svg-icons/icon_parameter_laden.svg"),
                                          tr("Read program data")));
        connect(m_buttonBar, SIGNAL(readTriggered()), this, SLOT(readPrograms()));
    }
    if (feature.value(CFunctionalFeature::Feature_Attribute_FC_WR, base).isValid()) {
        m_buttonBar->addButton(PageButtons::make(CPushButton::BUTTON_WRITE,
                                          QStringLiteral(":/svg-icons/icon_paramter_speichern.svg"),
                                          tr("Write program data")));
        connect(m_buttonBar, SIGNAL(writeTriggered()), this, SLOT(writePrograms()));
    }
}

CProgramTableWidget::~CProgramTableWidget()
{
    delete ui;
}

void CProgramTableWidget::setModel(QAbstractItemModel *)
{
    // The argument is not used, because the tables get their models from the feature. Each call
    // discards the old tables and builds new ones.
    qDeleteAll(models);
    models.clear();
    // The entries hold plain pointers to the models just deleted, so they have to go too; a late
    // reply would otherwise be decoded into a deleted model.
    pendingReads.clear();
    // Deleting a page also removes its tab from the tab widget.
    qDeleteAll(ui->tabWidget->findChildren<QTableView *>());
    // A view does not take ownership of its delegate. The delegates are children of this widget
    // and would pile up with each rebuild if they were not deleted here.
    qDeleteAll(findChildren<CProgramTableItemDelegate *>(QString(), Qt::FindDirectChildrenOnly));
    // The group table is a hash: sorted names give the same tabs and requests in every run.
    QStringList names = feature.data.keys();
    // The shared settings are no programme and get no tab.
    names.removeAll(CFunctionalFeature::Feature_Base_Key);
    names.sort();
    for (const QString &name : qAsConst(names)) {
        auto *model = new CProgramTableModel(this);
        model->setup(name, feature.data.value(name));
        auto *view = new QTableView();
        QPalette palette = view->palette();
        palette.setBrush(QPalette::Active, QPalette::Highlight, QBrush(QColor(QStringLiteral("#ffd500"))));
        view->setPalette(palette);
        view->setModel(model);
        view->setItemDelegate(new CProgramTableItemDelegate(this));
        // The widths can be set only now that the view has its model and the model has its
        // columns.
        for (int column = 0; column < model->columnCount(); ++column)
            view->setColumnWidth(column, 100);
        ui->tabWidget->addTab(view, name);
        models.append(model);
    }
}

void CProgramTableWidget::readPrograms()
{
    const QString &base = CFunctionalFeature::Feature_Base_Key;
    const QVariant code = feature.value(CFunctionalFeature::Feature_Attribute_FC_RD, base);
    const QVariant address = feature.value(CFunctionalFeature::Feature_Attribute_Addr_RW, base);
    // A new round of reads: replies that never came are no longer awaited.
    pendingReads.clear();
    QList<CRequest> requests;
    for (CProgramTableModel *model : qAsConst(models)) {
        CRequest request = model->readRequest();
        // A shared function code or address takes precedence over the one from the programme's own
        // entries.
        if (code.isValid())
            request.functionCode = quint8(code.toUInt());
        if (address.isValid())
            request.readAddress = quint16(address.toUInt());
        requests.append(request);
        // The address is noted as it is sent, after the shared one has been applied, because
        // decodeData() compares it with the address in the reply.
        pendingReads.append(qMakePair(request.readAddress, model));
    }
    // The pending reads are complete before the signal goes out, since a directly connected
    // receiver runs inside the emit.
    emit buildRequests(requests);
}

void CProgramTableWidget::writePrograms()
{
    const QString &base = CFunctionalFeature::Feature_Base_Key;
    const QVariant code = feature.value(CFunctionalFeature::Feature_Attribute_FC_WR, base);
    const QVariant address = feature.value(CFunctionalFeature::Feature_Attribute_Addr_RW, base);
    QList<CRequest> requests;
    for (const CProgramTableModel *model : qAsConst(models)) {
        // The request carries the cell values of this moment. Writes are not entered in the
        // pending reads.
        CRequest request = model->writeRequest();
        if (code.isValid())
            request.functionCode = quint8(code.toUInt());
        if (address.isValid())
            request.writeAddress = quint16(address.toUInt());
        requests.append(request);
    }
    emit buildRequests(requests);
}

void CProgramTableWidget::decodeData(QByteArray data)
{
    quint16 start = 0;
    if (data.size() >= 2) {
        // The first two bytes are the start address, high byte first: 0x01 0x2C gives 300. The
        // casts to uchar keep a byte above 0x7F from becoming negative and spoiling the result.
        // Data of fewer than two bytes leaves the address at 0.
        start = quint16((uchar(data.at(0)) << 8) | uchar(data.at(1)));
        data.remove(0, 2);
    }
    // With a shared "Address_RW" every programme is read at the same address: the reply
    // belongs to the oldest read still waiting there.
    for (int i = 0; i < pendingReads.size(); ++i) {
        if (pendingReads.at(i).first == start) {
            // The entry is taken out so that the next reply from the same address goes to the next
            // programme. This matches replies to programmes as long as they arrive in the order of
            // the reads.
            CProgramTableModel *model = pendingReads.takeAt(i).second;
            model->decodeData(data);
            return;
        }
    }
    // A reply that no read is waiting for is matched by the programmes' own addresses. If none
    // fits, it is dropped and the tables keep their values.
    for (CProgramTableModel *model : qAsConst(models)) {
        if (model->registerAddress() >= 0 && model->registerAddress() == start) {
            model->decodeData(data);
            return;
        }
    }
}

void CProgramTableWidget::setTranslations(const QHash<QString, QHash<QString, QString>> &translations)
{
    languageId = PageSettings::language();
    this->translations = translations;
    for (int tab = 0; tab < ui->tabWidget->count(); ++tab) {
        auto *view = qobject_cast<QTableView *>(ui->tabWidget->widget(tab));
        auto *model = view ? qobject_cast<CProgramTableModel *>(view->model()) : nullptr;
        if (!model)
            continue;
        model->setupTranslations(translations);
        const auto language = translations.constFind(languageId);
        if (language != translations.constEnd()) {
            const QString text = ui->tabWidget->tabText(tab);
            // The tab text is both the key and the fallback, so a name without a translation stays
            // as it is.
            ui->tabWidget->setTabText(tab, language->value(text, text));
        }
    }
}

void CProgramTableWidget::setLanguage()
{
    const QString language = PageSettings::language();
    // The models already hold the tables from setTranslations(), so the new language id is enough.
    for (CProgramTableModel *model : qAsConst(models))
        model->setLanguageId(language);
}

void CProgramTableWidget::retranslate()
{
    for (CPushButton *button : m_buttonBar->buttons()) {
        if (button->type() == CPushButton::BUTTON_READ)
            button->setToolTip(tr("Read program data"));
        else if (button->type() == CPushButton::BUTTON_WRITE)
            button->setToolTip(tr("Write program data"));
    }
}

QString CProgramTableWidget::caption() const
{
    return tr("Programme");
}

void CProgramTableWidget::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed. Texts set through tr() do not
    // follow by themselves and have to be set again.
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        setLanguage();
    }
    QWidget::changeEvent(event);
}
