/*
 * Drives the parameter page and its description dialog as a user would, by clicking buttons and
 * answering the dialogs that follow, then checks what reached the model, the settings and the
 * files. A DialogAnswerer is given its answers before the click, because the click returns after
 * the dialogs have been dealt with; done() then tells whether the planned answers were used up.
 * The tests work on one shared device model, so a test that depends on a value sets it first. Load
 * tests write a file through the page, change the file or the model, and load the file again, so
 * that old and loaded values can be told apart.
 */
#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "citem.h"
#include "cparameterdialog.h"
#include "cparameterfile.h"
#include "cparameterwidget.h"
#include "cpushbutton.h"
#include "ctreemodel.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "settingskeys.h"
#include "testenv.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Object names of the dialog's line edits, which are also the keys of parameterInfo().
// dialogFields checks that each is present and, separately, that there are 12 in all, so a new
// field in the dialog needs both an entry here and a new count there.
const QStringList FieldNames{"le_device", "le_order_number", "le_serial_number", "le_version",
                             "le_device_description", "le_customer", "le_customer_street",
                             "le_customer_postcode", "le_installer", "le_installer_street",
                             "le_installer_postcode", "le_date"};

// Returns the one button box the current mode shows, or null when none or more than one is
// visible, so a mode that leaves two boxes on screen fails the callers' checks.
QDialogButtonBox *shownBox(CParameterDialog &dialog)
{
    QDialogButtonBox *shown = nullptr;
    for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>()) {
        // isVisibleTo() tells whether the box would be visible if the dialog were shown.
        // isVisible() would be false for all boxes here, as dialogModes asks before exec().
        if (box->isVisibleTo(&dialog)) {
            if (shown)
                return nullptr;
            shown = box;
        }
    }
    return shown;
}

// Finds the description that stays open after a load. It is looked up among the page's children,
// because it outlives the click and is not one of the dialogs the answerer handles; hidden dialogs
// are passed over and null means that none is open.
CParameterDialog *openDescription(QWidget *page)
{
    CParameterDialog *found = nullptr;
    for (CParameterDialog *d : page->findChildren<CParameterDialog *>()) {
        if (d->isVisible())
            found = d;
    }
    return found;
}

// Reads a value back from the tool's settings group through a QSettings object of its own, so the
// check does not depend on anything the page holds in memory. A missing key gives an empty string.
QString setting(const QString &key)
{
    QSettings settings;
    settings.beginGroup(SettingsTool);
    return settings.value(key).toString();
}

// Turns a PDF into text with the external program pdftotext, where "-" sends the result to
// standard output and "-layout" keeps the columns in place. If the program fails the text is
// empty, so the callers' contains() checks fail too.
QString pdfText(const QString &path)
{
    QByteArray out;
    if (TestEnv::run(QStringLiteral("pdftotext"), {"-layout", path, "-"}, &out) != 0)
        return QString();
    return QString::fromUtf8(out);
}

} // namespace

class TestCParameterWidget : public QObject
{
    Q_OBJECT

private:
    // The model is shared between the tests, so values and the valid flag set by one test are
    // still there in the next.
    CTreeModel *parameter() { return PagesFixture::model("Parameter"); }

    // Saves the page to path through the description and file dialogs.
    bool saveThrough(CParameterWidget &page, const QString &path)
    {
        // The answers are queued in the order the dialogs appear: first Save in the description,
        // then the path in the file dialog. They must be in place before the click, which does not
        // return until both are closed.
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Save).file(path);
        page.buttonBar()->button(CPushButton::BUTTON_SAVE)->click();
        return answerer.done() && QFile::exists(path);
    }

private slots:
    // Runs once before the tests. If the fixture cannot be activated, Qt Test runs none of the
    // test functions, which would have no device model to work on.
    void initTestCase()
    {
        QVERIFY(PagesFixture::activate());
    }

    // Runs before each test function and each data row, so a path, file name or language stored by
    // an earlier one cannot influence the next.
    void init()
    {
        GuiTest::clearSettings();
    }

    // Each row names a mode, the button box it must show, the button to press and the result of
    // exec(), where 1 is accepted and 0 is rejected. Modes 0 and 2 share bb_load, whose Close
    // button counts as accepting.
    void dialogModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("0 close accepts") << 0 << "bb_load" << int(QDialogButtonBox::Close) << 1;
        QTest::newRow("2 close accepts") << 2 << "bb_load" << int(QDialogButtonBox::Close) << 1;
        QTest::newRow("1 save") << 1 << "bb_save" << int(QDialogButtonBox::Save) << 1;
        QTest::newRow("1 cancel") << 1 << "bb_save" << int(QDialogButtonBox::Cancel) << 0;
        QTest::newRow("3 ok") << 3 << "bb_print" << int(QDialogButtonBox::Ok) << 1;
        QTest::newRow("3 cancel") << 3 << "bb_print" << int(QDialogButtonBox::Cancel) << 0;
        QTest::newRow("4 yes") << 4 << "bb_pdf" << int(QDialogButtonBox::Yes) << 1;
        QTest::newRow("4 no") << 4 << "bb_pdf" << int(QDialogButtonBox::No) << 0;
    }
    void dialogModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, box);
        QFETCH(int, button);
        QFETCH(int, result);
        CParameterDialog dialog;
        dialog.setMode(mode);
        QDialogButtonBox *shown = shownBox(dialog);
        QVERIFY(shown);
        QCOMPARE(shown->objectName(), box);
        DialogAnswerer answerer;
        // Queued before exec(), which blocks until the dialog is closed. The int from the data
        // table is cast back to the enum here.
        answerer.button(QDialogButtonBox::StandardButton(button));
        QCOMPARE(dialog.exec(), result);
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
    }

    // Checks that setParameterInfo() merges into the fields: given keys are overwritten, fields
    // not named keep their text, and an unknown key is dropped without adding an entry.
    void dialogFields()
    {
        CParameterDialog dialog;
        QMap<QString, QString> info = dialog.parameterInfo();
        QCOMPARE(info.size(), 12);
        for (const QString &name : FieldNames)
            QVERIFY2(info.contains(name), qPrintable(name));
        // A new dialog is not blank throughout: some fields start with a placeholder text such as
        // "Serial number", while the customer field starts empty.
        QCOMPARE(info.value("le_serial_number"), QStringLiteral("Serial number"));
        QCOMPARE(info.value("le_customer"), QString());

        dialog.setParameterInfo({{"le_device", "DT 4620"}, {"le_customer", "Stadtwerke"}, {"no_field", "x"}});
        info = dialog.parameterInfo();
        // Still 12 after three keys were passed, so "no_field" was ignored. "Version" below was
        // not among the keys and keeps its initial text.
        QCOMPARE(info.size(), 12);
        QCOMPARE(info.value("le_device"), QStringLiteral("DT 4620"));
        QCOMPARE(info.value("le_customer"), QStringLiteral("Stadtwerke"));
        QCOMPARE(info.value("le_version"), QStringLiteral("Version"));
        dialog.setSerialNumber("123");
        dialog.setOrderNumber("462001XX");
        dialog.setParameterVersion("1.05");
        info = dialog.parameterInfo();
        QCOMPARE(info.value("le_serial_number"), QStringLiteral("123"));
        QCOMPARE(info.value("le_order_number"), QStringLiteral("462001XX"));
        QCOMPARE(info.value("le_version"), QStringLiteral("1.05"));
    }

    // Follows the Tab order from the device description to the date. The device, order number,
    // serial number and version fields are not part of the expected run.
    void dialogFocusChain()
    {
        CParameterDialog dialog;
        const QStringList chain{"le_device_description", "le_customer", "le_customer_street", "le_customer_postcode",
                                "le_installer", "le_installer_street", "le_installer_postcode", "le_date"};
        QWidget *w = dialog.findChild<QLineEdit *>(chain.first());
        QStringList seen{w->objectName()};
        for (int i = 1; i < chain.size(); ++i) {
            w = w->nextInFocusChain();
            // The focus chain also holds widgets that are not line edits, such as labels and
            // buttons, and these are skipped. The chain is a ring, so the loop comes back to a
            // line edit at the latest at the starting one.
            while (!qobject_cast<QLineEdit *>(w))
                w = w->nextInFocusChain();
            seen << w->objectName();
        }
        QCOMPARE(seen, chain);
    }

    // The types are the numeric button types in the order of the bar, joined by blanks. A page
    // without files keeps just the first two, for reading and writing the device.
    void buttons_data()
    {
        QTest::addColumn<bool>("withFiles");
        QTest::addColumn<QString>("types");
        QTest::newRow("with files") << true << "1 3 20 21 7 8 9";
        QTest::newRow("without files") << false << "1 3";
    }
    void buttons()
    {
        QFETCH(bool, withFiles);
        QFETCH(QString, types);
        CParameterWidget page(withFiles);
        page.setModel(parameter());
        QStringList shown;
        for (CPushButton *b : page.buttonBar()->buttons())
            shown << QString::number(b->type());
        QCOMPARE(shown.join(' '), types);
        page.setConnected(false);
        for (CPushButton *b : page.buttonBar()->buttons()) {
            // Types above BUTTON_READ_WRITE_CYCLIC work on files and need no device, so they stay
            // enabled while disconnected; reading and writing must be disabled. A new button type
            // therefore has to be numbered on the right side of this limit.
            const bool file = b->type() > CPushButton::BUTTON_READ_WRITE_CYCLIC;
            QCOMPARE(b->isEnabled(), file && withFiles);
        }
        QCOMPARE(page.buttonBar()->button(CPushButton::BUTTON_READ)->toolTip(), QStringLiteral("Read parameter"));
    }

    void rememberPath()
    {
        // The name is cut at its first dot, not its last: "set.old.prx" is remembered as "set",
        // not as "set.old".
        CParameterWidget::rememberParameterPath("/data/set.old.prx");
        QCOMPARE(setting(ParaPath), QStringLiteral("/data"));
        QCOMPARE(setting(ParaName), QStringLiteral("set"));
    }

    // Saved and loaded again through the dialogs, the values come back.
    void saveThenLoad()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("set.prx");
        CTreeModel *model = parameter();
        CItem *hysteresis = PagesFixture::item(model, "Grenzwert1_Hysterese");
        CItem *sensor = PagesFixture::item(model, "Sensor_Fuehlertyp");
        // A device text may hold a control character, which XML cannot carry as it is.
        CItem *place = PagesFixture::item(model, "Zugang_Messstelle");
        hysteresis->setValue(35);
        sensor->setValue(3);
        place->setValue(QStringLiteral("Kessel\x01"));
        CParameterWidget page(true);
        page.setModel(model);
        // Without a connection the file buttons are still enabled, so saving and loading are shown
        // to work with no device.
        page.setConnected(false);
        {
            DialogAnswerer answerer;
            answerer.button(QDialogButtonBox::Save).file(path);
            page.buttonBar()->button(CPushButton::BUTTON_SAVE)->click();
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            QCOMPARE(answerer.seen().at(0).title, QStringLiteral("Save Parameter"));
        }
        QVERIFY(QFile::exists(path));
        QCOMPARE(setting(ParaName), QStringLiteral("set"));
        // The values are changed after saving and the model is marked invalid, so the checks below
        // can pass only if the load itself restored 35, 3 and the text and set the valid flag.
        hysteresis->setValue(99);
        sensor->setValue(0);
        place->setValue(QString());
        model->setValid(false);
        QSignalSpy loaded(&page, SIGNAL(loadSuccess(bool)));
        {
            DialogAnswerer answerer;
            answerer.file(path);
            page.buttonBar()->button(CPushButton::BUTTON_LOAD)->click();
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            // Loading asks for the file and nothing else. The description that opens afterwards is
            // not counted here, as it does not wait for an answer; it is looked up further down
            // with openDescription().
            QCOMPARE(answerer.seen().size(), 1);
        }
        QCOMPARE(hysteresis->value().toInt(), 35);
        QCOMPARE(sensor->value().toInt(), 3);
        QCOMPARE(place->value(), QVariant(QStringLiteral("Kessel\x01")));
        QCOMPARE(loaded.count(), 1);
        QVERIFY(model->isValid());
        CParameterDialog *description = openDescription(&page);
        QVERIFY(description);
        QCOMPARE(description->windowTitle(), QStringLiteral("Parameter Descritpion"));
        QCOMPARE(shownBox(*description)->objectName(), QStringLiteral("bb_load"));
    }

    // Values outside their parameter's range or data type are not loaded and are named in one
    // message; the file's other values are loaded.
    void loadSkipsValuesOutsideTheirRange()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("hostile.prx");
        CTreeModel *model = parameter();
        CItem *limit = PagesFixture::item(model, "Grenzwert1_Grenzwert");
        CItem *hysteresis = PagesFixture::item(model, "Grenzwert1_Hysterese");
        CItem *code = PagesFixture::item(model, "Zugang_Anlagenkennung");
        CItem *warning = PagesFixture::item(model, "Vorwarnung_Grenzwert");
        limit->setValue(1200);
        hysteresis->setValue(20);
        code->setValue(20240517);
        warning->setValue(990);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(false);
        QVERIFY(saveThrough(page, path));
        QByteArray content = TestEnv::readFile(path);
        // Each pair holds the attributes as they stand in the file, where Default carries the
        // saved value, and the new value. 99999 is above the int16_t limit of 32767, -5 is below
        // zero for a uint16_t, and 1e12 is above the uint32_t limit of 4294967295.
        const QList<QPair<QByteArray, QByteArray>> edits{
            {"\"Grenzwert1_Grenzwert\" DataId=\"0\" Datatype=\"int16_t\" Default=\"1200\"", "99999"},
            {"\"Grenzwert1_Hysterese\" DataId=\"1\" Datatype=\"uint16_t\" Default=\"20\"", "-5"},
            {"\"Zugang_Anlagenkennung\" DataId=\"8\" Datatype=\"uint32_t\" Default=\"20240517\"", "1e12"},
        };
        for (const auto &edit : edits) {
            // Replacing text that is not there changes nothing, so a different attribute order or
            // value in the file must stop the test here rather than leave the file valid.
            QVERIFY2(content.contains(edit.first), edit.first.constData());
            QByteArray changed = edit.first;
            // Replaces what stands between the quotes. Default=" is 9 characters long, and the 10
            // taken off the length are these 9 and the closing quote: for Default="1200" the tail
            // is 14 characters long, which leaves 4, the digits 1200.
            changed.replace(changed.lastIndexOf("Default=") + 9, changed.size() - changed.lastIndexOf("Default=") - 10,
                            edit.second);
            content.replace(edit.first, changed);
        }
        QVERIFY(TestEnv::writeFile(path, content));
        // The file holds 990 for this parameter, so finding 990 after the load proves that the
        // valid values were applied although others were skipped.
        warning->setValue(1000);
        model->setValid(false);

        DialogAnswerer answerer;
        answerer.file(path).button(QDialogButtonBox::Ok, "cparameterwidget_skipped");
        page.buttonBar()->button(CPushButton::BUTTON_LOAD)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, QStringLiteral("Load Parameter"));
        // The message shows values as the user sees them, with divider, decimal comma and unit:
        // the raw 99999 becomes 9999,9 °C and -5 becomes -0,5 K. 1e12 is written out in full.
        QCOMPARE(answerer.last().text,
                 QStringLiteral("Not loaded, outside the parameter's range or data type:\n"
                                "Grenzwert 1 - Grenzwert: 9999,9 °C\nGrenzwert 1 - Hysterese: -0,5 K\n"
                                "Zugang und Kennzeichnung - Anlagenkennung: 1000000000000\n"
                                "These parameters keep their values."));
        QCOMPARE(limit->value().toInt(), 1200);
        QCOMPARE(hysteresis->value().toInt(), 20);
        QCOMPARE(code->value().toDouble(), 20240517.0);
        QCOMPARE(warning->value().toInt(), 990);
        // Skipped values do not make the load a failure: the model becomes valid and the
        // description opens as after a complete load.
        QVERIFY(model->isValid());
        QVERIFY(openDescription(&page));
    }

    // Each row gives a replacement to make in a saved file and the message expected for it. The
    // first changes the device name; the second doubles the opening brackets, so the file is no
    // longer XML. %1 stands for the file's path.
    void loadRefused_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("another device") << QByteArray("DT 4620") << QByteArray("DT 9999")
                                        << "Parameter file '%1' does not match to device 'DT 4620'! (<DT 4620> != <DT 9999>";
        QTest::newRow("unreadable") << QByteArray("<") << QByteArray("<<") << "Could not load parameter file '%1'!";
    }
    void loadRefused()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("other.prx");
        CTreeModel *model = parameter();
        CItem *hysteresis = PagesFixture::item(model, "Grenzwert1_Hysterese");
        hysteresis->setValue(35);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(false);
        QVERIFY(saveThrough(page, path));
        QVERIFY(TestEnv::writeFile(path, TestEnv::readFile(path).replace(from, to)));
        // The file holds 35 and the model now 99, so a refused load that applied some values
        // before giving up would be noticed.
        hysteresis->setValue(99);
        QSignalSpy loaded(&page, SIGNAL(loadSuccess(bool)));
        DialogAnswerer answerer;
        answerer.file(path).button(QDialogButtonBox::Ok);
        page.buttonBar()->button(CPushButton::BUTTON_LOAD)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, QStringLiteral("Load Parameter"));
        QCOMPARE(answerer.last().text, text.arg(path));
        QCOMPARE(hysteresis->value().toInt(), 99);
        // A refused load leaves no trace: no loadSuccess signal at all, not even one carrying
        // false, and no description window.
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!openDescription(&page));
    }

    // Another parameter version: warned, then applied all the same.
    void otherVersionApplied()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.prx");
        CTreeModel *model = parameter();
        CItem *hysteresis = PagesFixture::item(model, "Grenzwert1_Hysterese");
        hysteresis->setValue(35);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(false);
        QVERIFY(saveThrough(page, path));
        QMap<QString, QString> header;
        QList<CDataPoint> points;
        // The file is rewritten through CParameterFile so that just the version in its header
        // differs. The original version is kept, because the warning names it ahead of the one
        // from the file.
        QVERIFY(CParameterFile::loadFile(path, &header, &points));
        const QString version = header.value("le_version");
        header.insert("le_version", "0.99");
        QVERIFY(CParameterFile::saveFile(path, header, points));
        hysteresis->setValue(99);
        model->setValid(false);
        DialogAnswerer answerer;
        answerer.file(path).button(QDialogButtonBox::Ok);
        page.buttonBar()->button(CPushButton::BUTTON_LOAD)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        // arg() with two strings replaces both markers in one pass, so a percent sign in the path
        // cannot be taken for the second marker.
        QCOMPARE(answerer.last().text,
                 QStringLiteral("Parameter version missmatch with parameter version from file '%1'! (<%2> != <0.99>)")
                     .arg(path, version));
        QCOMPARE(hysteresis->value().toInt(), 35);
        QVERIFY(model->isValid());
        CParameterDialog *description = openDescription(&page);
        QVERIFY(description);
        QCOMPARE(shownBox(*description)->objectName(), QStringLiteral("bb_load"));
        // The description shows the version the file was saved with, not that of the device.
        QCOMPARE(description->parameterInfo().value("le_version"), QStringLiteral("0.99"));
    }

    // Answers Yes in the description, then gives the file name, and reads the PDF back as text. An
    // export also remembers folder and base name, in the same settings as a parameter file.
    void pdfExport()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("set.pdf");
        CParameterWidget page(true);
        page.setModel(parameter());
        page.setConnected(false);
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Yes).file(path);
        page.buttonBar()->button(CPushButton::BUTTON_PRINT_PDF)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        const QString text = pdfText(path);
        QVERIFY2(text.contains("Number") && text.contains("Caption") && text.contains("Value")
                     && text.contains("Unit"), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Hysterese")), qPrintable(text));
        QCOMPARE(setting(ParaPath), dir.path());
        QCOMPARE(setting(ParaName), QStringLiteral("set"));
    }

    // Printing goes through the print dialog into a PDF file; a PDF export into a file that
    // cannot be written is told.
    void printToFile_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("printed") << false << QStringLiteral("printed.pdf") << QString();
        QTest::newRow("PDF into a missing folder")
            << true << QStringLiteral("missing/set.pdf") << QStringLiteral("Could not save pdf file '%1'!");
    }
    void printToFile()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        CParameterWidget page(true);
        page.setModel(parameter());
        page.setConnected(false);
        DialogAnswerer answerer;
        // The description comes first in both cases, with Yes for a PDF and Ok for printing. A
        // file name follows for the PDF only, and a further Ok when the row expects an error
        // message.
        answerer.button(pdf ? QDialogButtonBox::Yes : QDialogButtonBox::Ok);
        if (pdf)
            answerer.file(path);
        if (!text.isEmpty())
            answerer.button(QDialogButtonBox::Ok);
        bool printed = false;
        QTimer printDialog;
        // The print dialog is not left to the answerer. It blocks the click below, so a timer
        // polls for it from within its event loop; while the description is still the active modal
        // widget the cast gives null and the timer tries again.
        connect(&printDialog, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            printDialog.stop();
            // "filename" is the object name of the output file field in Qt's own print dialog. The
            // dialog is accepted even if the field is not found, so that the click returns and the
            // check of printed fails instead of the test hanging.
            auto *name = dialog->findChild<QLineEdit *>("filename");
            if (name)
                name->setText(path);
            printed = name != nullptr;
            dialog->accept();
        });
        // Polls every 20 ms, and just when printing, as the PDF export opens no print dialog.
        if (!pdf)
            printDialog.start(20);
        page.buttonBar()->button(pdf ? CPushButton::BUTTON_PRINT_PDF : CPushButton::BUTTON_PRINT)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QVERIFY(printed || pdf);
        // A text in the data row marks the case that must fail: the message names the path and no
        // file may be left behind.
        if (!text.isEmpty()) {
            QCOMPARE(answerer.last().title, pdf ? QStringLiteral("Save Parameter to PDF") : QStringLiteral("Print Parameter"));
            QCOMPARE(answerer.last().text, text.arg(path));
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QCOMPARE(answerer.last().title, QStringLiteral("Print Parameter"));
        const QString content = pdfText(path);
        QVERIFY2(content.contains("DT 4620") && content.contains("Number") && content.contains("Caption")
                     && content.contains("Hysterese"), qPrintable(content));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "lang_de.qm";
        QTest::newRow("en") << "lang_en.qm";
    }
    void screenshots()
    {
        QFETCH(QString, language);
        QVERIFY(GuiTest::setLanguage(language));
        // mid(5, 2) takes the language code out of the file name: "lang_de.qm" gives "de". The
        // object is named because it has to live to the end of the test, so that Qt's own texts
        // stay translated for both pictures.
        const PagesFixture::QtBaseTranslation qtTexts(language.mid(5, 2));
        // The description's texts follow the language setting, as in the program.
        {
            QSettings settings;
            settings.beginGroup(SettingsTool);
            settings.setValue(Language, language == QLatin1String("lang_en.qm") ? "english" : "deutsch");
        }
        CParameterWidget page(true);
        page.setObjectName("Parameter");
        page.setModel(parameter());
        page.resize(800, 900);
        page.expandTree(true);
        page.setConnected(true);
        QVERIFY(GuiTest::saveScreenshot(&page, "cparameterwidget_" + language.mid(5, 2)));
        // Declared after the page, its parent, so it is destroyed first. In the other order the
        // page would delete an object that lives on the stack.
        CParameterDialog dialog(&page);
        dialog.setWindowTitle(QCoreApplication::translate("CParameterWidget", "Save Parameter"));
        dialog.setMode(1);
        QVERIFY(GuiTest::saveScreenshot(&dialog, "cparameterdialog_" + language.mid(5, 2)));
        GuiTest::setLanguage(QString());
        // The shared model goes back to the default language for what follows.
        GuiTest::clearSettings();
        page.setTreeModel(parameter());
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc file included below has to follow its
// definition.
KELVARA_GUI_TEST_MAIN(TestCParameterWidget)
#include "tst_cparameterwidget.moc"
