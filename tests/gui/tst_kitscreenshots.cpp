/*
 * Puts the kit's button bars, message boxes, progress dialog and default front into fixed states,
 * checks some of their icons and texts, and saves a picture of each. Widgets the test builds
 * itself go straight to GuiTest::saveScreenshot(). The message boxes are opened by static calls,
 * so a DialogAnswerer gets the button to press and the picture's name beforehand and is asked for
 * errors afterwards. The language is state shared by the whole application; the tests that switch
 * it depend on cleanup() to put it back.
 */
#include "cbasewidget.h"
#include "cbuttonbar.h"
#include "cdefaultfront.h"
#include "cmessagebox.h"
#include "cprogressdialog.h"
#include "cpushbutton.h"
#include "dialoganswerer.h"
#include "guitest.h"

#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The icon each kind of page gives a button type.
const QList<QPair<int, const char *>> BUTTON_ICONS = {
    {1, ":/svg-icons/icon_parameter_laden.svg"}, {2, ":/svg-icons/icon_start.svg"},
    {3, ":/svg-icons/icon_paramter_speichern.svg"}, {4, ":/svg-icons/icon_start.svg"},
    {5, ":/svg-icons/icon_parameter_laden.svg"}, {6, ":/svg-icons/icon_start.svg"},
    {7, ":/svg-icons/icon_drucken.svg"}, {8, ":/svg-icons/icon_pdf_speichern.svg"},
    {9, ":/svg-icons/icon_parameterbeschreibung.svg"}, {10, ":/svg-icons/icon_aufzeichnen.svg"},
    {11, ":/svg-icons/icon_aufzeichnnung_folgen.svg"}, {12, ":/svg-icons/icon_autoskalierung.svg"},
    {13, ":/svg-icons/icon_maerker_loeschen.svg"}, {14, ":/svg-icons/icon_laden.svg"},
    {15, ":/svg-icons/icon_speichern.svg"}, {16, ":/pixmaps/read_logger.png"},
    {17, ":/svg-icons/icon_loeschen.svg"}, {18, ":/pixmaps/clock_button.png"},
    {20, ":/svg-icons/icon_aufzeichnung_laden.svg"}, {21, ":/svg-icons/icon_speichern_diskette.svg"}};

// Adds one button for each entry of BUTTON_ICONS, in the table's order. The bar becomes a child of
// parent, so the page that is passed in deletes it.
CButtonBar *barWithEveryType(QWidget *parent)
{
    auto *bar = new CButtonBar(parent);
    for (const auto &entry : BUTTON_ICONS) {
        auto *button = new CPushButton;
        // The table's number becomes the button's type, the same key buttonBar() later passes to
        // button() to get this button back.
        button->setType(entry.first);
        button->setIcon(QIcon(QString::fromLatin1(entry.second)));
        // Qt ignores setChecked(true) on a button that is not checkable, so the type that
        // buttonBar() checks has to be in this list to appear pressed.
        button->setCheckable(entry.first == 2 || entry.first == 4 || entry.first == 6
                             || entry.first == 10 || entry.first == 11);
        bar->addButton(button);
    }
    return bar;
}

} // namespace

class TestKitScreenshots : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, also when a check has failed
    // halfway. A German row therefore cannot leave its translation to the next one.
    void cleanup()
    {
        QVERIFY(GuiTest::setLanguage(QString()));
    }

    // Connected above (one cyclic button checked), not connected below.
    void buttonBar()
    {
        CBaseWidget page;
        page.setStyleSheet(QStringLiteral("CBaseWidget { background-color: #f5f5f5; }"));
        auto *layout = new QVBoxLayout(&page);
        CButtonBar *connected = barWithEveryType(&page);
        CButtonBar *idle = barWithEveryType(&page);
        layout->addWidget(connected);
        layout->addWidget(idle);
        page.resize(1000, 110);
        // The lower bar is neither enabled nor disabled here, so the picture shows it in the state
        // its construction leaves it in.
        connected->setEnabled(true);
        connected->button(CPushButton::BUTTON_RECORD)->setChecked(true);
        for (const auto &entry : BUTTON_ICONS) {
            CPushButton *button = connected->button(entry.first);
            // QIcon takes a path that leads nowhere without an error, so the file is looked for
            // first and its path is the failure text. The pixmap then shows that the picture can
            // also be drawn at 26 x 26.
            QVERIFY2(QFile::exists(QString::fromLatin1(entry.second)), entry.second);
            QVERIFY(!button->icon().pixmap(26, 26).isNull());
        }
        QVERIFY(GuiTest::saveScreenshot(&page, QStringLiteral("buttonbar_every_type")));
    }

    // The kind picks the case in messageBoxes(), where 4 falls to the default branch. The name
    // serves both for taking the picture and for finding its file afterwards.
    void messageBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("information") << 1 << "messagebox_information";
        QTest::newRow("warning") << 2 << "messagebox_warning";
        QTest::newRow("critical") << 3 << "messagebox_critical";
        QTest::newRow("question") << 4 << "messagebox_question";
    }

    void messageBoxes()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        DialogAnswerer answerer;
        const QDialogButtonBox::StandardButtons ok = QDialogButtonBox::Ok;
        switch (kind) {
        case 1:
            answerer.button(QDialogButtonBox::Ok, name);
            CMessageBox::information(nullptr, QStringLiteral("Device"),
                                     QStringLiteral("Interface /dev/ttyUSB0 connected."), ok);
            break;
        case 2:
            answerer.button(QDialogButtonBox::Ok, name);
            CMessageBox::warning(nullptr, QStringLiteral("Device"),
                                 QStringLiteral("More then one device file found! Use file with highest parameter version!"), ok);
            break;
        case 3:
            answerer.button(QDialogButtonBox::Ok, name);
            CMessageBox::critical(nullptr, QStringLiteral("Device communication"),
                                  QStringLiteral("Scan: No answer from device (device address: 1)!"), ok);
            break;
        default:
            // The one box here with two buttons is answered with No, so the answerer has to pick
            // the right one of the pair.
            answerer.button(QDialogButtonBox::No, name);
            CMessageBox::question(nullptr, QStringLiteral("Firmware Update"),
                                  QStringLiteral("Update the firmware of the device now?"),
                                  QDialogButtonBox::Yes | QDialogButtonBox::No);
            break;
        }
        // The answerer is asked before the file is looked for, so a box that went unanswered is
        // reported with its own error and not just as a missing picture.
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QVERIFY(QFile::exists(GuiTest::screenshotPath(name)));
    }

    // The end of a firmware update as the user reads it, in both languages: parameters back,
    // or kept in a file.
    void updateOutcome_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }
    void updateOutcome()
    {
        QFETCH(QString, language);
        QVERIFY(GuiTest::setLanguage(language == "de" ? QStringLiteral("lang_de.qm") : QString()));
        // Each text is looked up at the moment of the call, so the language must be set before
        // restored and kept are put together. The source text is the key and has to match the
        // translation's entry letter for letter; without a match it comes back unchanged.
        const auto text = [](const char *source) { return QCoreApplication::translate("CUpdateProcess", source); };
        const QString restored = text("Firmware update successfull.") + '\n'
                                 + text("The parameters were written back to the device.");
        const QString kept = text("The firmware was flashed, but the parameters were not written back.") + '\n'
                             + text("The parameters read before the update are kept in:\n'%1'")
                                   .arg(QStringLiteral("/tmp/KelvaraControls_TempPara.Xk3mQa"));
        DialogAnswerer answerer;
        // Two answers are queued in the order in which the two boxes open below. For the German
        // row the pictures are named update_restored_de and update_kept_de.
        answerer.button(QDialogButtonBox::Ok, "update_restored_" + language)
            .button(QDialogButtonBox::Ok, "update_kept_" + language);
        CMessageBox::information(nullptr, text("Firmware Update"), restored, QDialogButtonBox::Ok);
        CMessageBox::critical(nullptr, text("Firmware Update"), kept, QDialogButtonBox::Ok);
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.seen().at(0).text, restored);
    }

    void progressDialog()
    {
        CProgressDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Firmware Update"));
        dialog.setRange(0, 8);
        // Three of eight steps lies between the two ends, so the picture shows a bar that has
        // begun and not finished.
        dialog.setProgress(3);
        dialog.setRangeVisible(true);
        QVERIFY(GuiTest::saveScreenshot(&dialog, QStringLiteral("progressdialog")));
    }

    // The device name stays over a language change; a new front shows the translated text.
    void defaultFront()
    {
        CDefaultFront unnamed;
        unnamed.resize(800, 480);
        auto *caption = unnamed.findChild<QLabel *>(QStringLiteral("l_caption"));
        // Until a device name is set, the label shows a translatable placeholder, while caption()
        // gives a different, fixed text.
        QCOMPARE(caption->text(), QStringLiteral("Device name"));
        QCOMPARE(unnamed.caption(), QStringLiteral("CDefaultFront"));
        QVERIFY(GuiTest::saveScreenshot(&unnamed, QStringLiteral("defaultfront_new")));

        CDefaultFront front;
        front.resize(800, 480);
        front.setDeviceName(QStringLiteral("DT 4620"));
        front.setConnected(true);
        // The language changes while this front exists and already has its name, unlike the front
        // built further down.
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_de.qm")));
        // The translated window title proves that the open front did take up the new language.
        // Without it, the unchanged device name in the next check could just mean that nothing was
        // retranslated.
        QCOMPARE(front.windowTitle(), QStringLiteral("Formular"));
        QCOMPARE(front.findChild<QLabel *>(QStringLiteral("l_caption"))->text(), QStringLiteral("DT 4620"));
        QVERIFY(GuiTest::saveScreenshot(&front, QStringLiteral("defaultfront_after_language_change")));
        // A new front is built in the new language.
        CDefaultFront german;
        QCOMPARE(german.findChild<QLabel *>(QStringLiteral("l_caption"))->text(), QStringLiteral("Gerätename"));
    }
};

KELVARA_GUI_TEST_MAIN(TestKitScreenshots)
#include "tst_kitscreenshots.moc"
