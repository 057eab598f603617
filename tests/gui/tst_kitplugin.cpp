#include "cbasewidget.h"
#include "cbuttonbar.h"
#include "ckelvaraplugin.h"
#include "cpushbutton.h"
#include "guitest.h"

#include <QFile>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

class TestKitPlugin : public QObject
{
    Q_OBJECT

private slots:
    // A plug-in page runs the plug-in's own copy of the kit: the program's meta-object tests
    // miss its bars, a run-time type test finds them, and the page's own virtuals reach them.
    void pluginPageOnItsOwnKit()
    {
        // This suite carries no kit pictures: whatever icon shows comes from the plug-in.
        QVERIFY(!QFile::exists(QStringLiteral(":/svg-icons/icon_start.svg")));

        QPluginLoader loader(QCoreApplication::applicationDirPath()
                             + QStringLiteral("/plugins/plugin_KitPage.so"));
        QObject *instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        auto *plugin = qobject_cast<CKelvaraPlugin *>(instance);
        QVERIFY(plugin);
        const QList<CBaseWidget *> pages = plugin->pluginWidgets();
        QCOMPARE(pages.size(), 1);
        std::unique_ptr<CBaseWidget> page(pages.first());
        QCOMPARE(page->caption(), QStringLiteral("KitTestPage"));

        QVERIFY(page->findChildren<CButtonBar *>().isEmpty());
        QList<CButtonBar *> bars;
        const QList<QWidget *> widgets = page->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            if (auto *bar = dynamic_cast<CButtonBar *>(widget))
                bars.append(bar);
        }
        QCOMPARE(bars.size(), 1);
        CButtonBar *bar = bars.first();
        CPushButton *button = bar->button(CPushButton::BUTTON_READ_CYCLIC);
        QVERIFY(button);
        QVERIFY(!button->isEnabled());

        // The program's copy of the default finds nothing on the plug-in's page.
        page->CBaseWidget::setConnected(true);
        QVERIFY(!button->isEnabled());

        page->setConnected(true);
        page->setCycleTime(500);
        QVERIFY(button->isEnabled());
        QSignalSpy reads(bar, SIGNAL(readTriggered()));
        button->click();
        QCOMPARE(reads.count(), 1);
        QTimer *timer = bar->findChild<QTimer *>();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 500);
        QVERIFY(reads.wait(2000));
        button->click();
        QVERIFY(!timer->isActive());

        QVERIFY(!button->icon().pixmap(26, 26).isNull());
        QVERIFY(QFile::exists(QStringLiteral(":/svg-icons/icon_laden.svg")));

        // The program's copy of the bar works on the plug-in's bar: its layout is shared.
        bar->setEnabled(false);
        QVERIFY(!button->isEnabled());
        QCOMPARE(bar->buttons(), QList<CPushButton *>{button});
    }
};

KELVARA_GUI_TEST_MAIN(TestKitPlugin)
#include "tst_kitplugin.moc"
