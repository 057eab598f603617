/*
 * Checks the information dialog in three areas: the conversion of the compiler's date, the HTML in
 * the label lInfo, and what follows when its link is activated. Tests here alter settings of the
 * whole application, namely the http handler, the language and the organization domain. Qt Test
 * runs cleanup() after each test function and data row, which resets all three, so the tests don't
 * depend on their order.
 */
#include "buildsettings.h"
#include "cinfodialog.h"
#include "dialoganswerer.h"
#include "guitest.h"

#include <QDesktopServices>
#include <QLabel>

// Takes the place of the desktop's browser for web addresses.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Keeps every address in order of arrival, so a test can also tell that a link was opened just
    // once.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by name through the meta-object system, so it has to stay a slot
    // taking one QUrl.
    void open(const QUrl &url) { opened << url; }
};

class TestCInfoDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs after a failed test too, so settings changed before an early return don't reach the
    // next one.
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QVERIFY(GuiTest::setLanguage(QString()));
        QCoreApplication::setOrganizationDomain(
            QString::fromUtf8(BuildSettings::OrganizationDomain));
    }

    // __DATE__ pads a one-digit day with a space, hence the two blanks in "Dec  4". Seconds are
    // cut, not rounded: 23:59:59 gives 23:59.
    void buildDate_data()
    {
        QTest::addColumn<QString>("compiler");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one-digit day") << "Dec  4 2024 09:05:00" << "04.12.2024, 09:05";
        QTest::newRow("two-digit day") << "Jan 31 2025 23:59:59" << "31.01.2025, 23:59";
        // This value changes with every compilation, so the pattern text serves as a marker
        // telling buildDate() to check only the shape.
        QTest::newRow("this build") << QStringLiteral(__DATE__ " " __TIME__)
                                    << QStringLiteral("dd.MM.yyyy, hh:mm");
    }

    void buildDate()
    {
        QFETCH(QString, compiler);
        QFETCH(QString, shown);
        const QString text = CInfoDialog::buildDateText(compiler);
        if (shown == QLatin1String("dd.MM.yyyy, hh:mm"))
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}, \\d\\d:\\d\\d$"))
                         .match(text).hasMatch(), qPrintable(text));
        else
            QCOMPARE(text, shown);
    }

    void informationText()
    {
        CInfoDialog dialog;
        const QString text = dialog.findChild<QLabel *>(QStringLiteral("lInfo"))->text();
        const QString domain = QCoreApplication::organizationDomain();
        // The first and last checks pin both ends of the text; those between them only ask that a
        // part is present, not where.
        QVERIFY(text.startsWith(QStringLiteral("<h2>%1</h2>").arg(QCoreApplication::applicationName())));
        QVERIFY(text.contains(QStringLiteral("Version %1<br />").arg(QCoreApplication::applicationVersion())));
        QVERIFY(QRegularExpression(QStringLiteral("Built \\d\\d\\.\\d\\d\\.\\d{4}, \\d\\d:\\d\\d<br />"))
                    .match(text).hasMatch());
        QVERIFY(text.contains(QStringLiteral("Qt Version " QT_VERSION_STR "<br />")));
        // Passing both values in one arg() call fills them in a single pass, so a percent sign in
        // the first isn't taken for a placeholder.
        QVERIFY(text.contains(QStringLiteral("© %1 %2<br />")
                                  .arg(QString::fromUtf8(BuildSettings::CopyrightYear),
                                       QCoreApplication::organizationName())));
        QCOMPARE(QString::fromUtf8(BuildSettings::CopyrightYear).size(), 4);
        QVERIFY(text.endsWith(QStringLiteral("<br /><br /><a href=\"%1\" >%1</a>").arg(domain)));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About..."));
    }

    void emptyDomainStillLinks()
    {
        // Has to come before the dialog is built, since the label is read straight after
        // construction.
        QCoreApplication::setOrganizationDomain(QString());
        CInfoDialog dialog;
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("lInfo"))
                    ->text().endsWith(QStringLiteral("<a href=\"\" ></a>")));
    }

    void linkOpensThroughHandler()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        CInfoDialog dialog;
        auto *info = dialog.findChild<QLabel *>(QStringLiteral("lInfo"));
        // Emitting the label's signal stands in for a click. The domain carries no scheme, and
        // QUrl would read such a bare name as a path with an empty host, so the host and scheme
        // checks show that http was added.
        emit info->linkActivated(QCoreApplication::organizationDomain());
        QCOMPARE(catcher.opened.size(), 1);
        QCOMPARE(catcher.opened.constFirst().host(), QCoreApplication::organizationDomain());
        QCOMPARE(catcher.opened.constFirst().scheme(), QStringLiteral("http"));
    }

    void linkWithoutHandlerWarns()
    {
        CInfoDialog dialog;
        dialog.setWindowTitle(QStringLiteral("About Kelvara"));
        // The answerer is set up before the signal is emitted, because the message box opens while
        // the emit is still running.
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok, QStringLiteral("about_cannot_open_url"));
        emit dialog.findChild<QLabel *>(QStringLiteral("lInfo"))->linkActivated(
            QStringLiteral("morvane.org"));
        // Checked first, so that a box that wasn't answered reports error() before last() is read.
        // The box must take over the dialog's title and show the address as it was passed, without
        // a scheme.
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().className, QStringLiteral("CMessageBox"));
        QCOMPARE(answerer.last().title, QStringLiteral("About Kelvara"));
        QCOMPARE(answerer.last().text, QStringLiteral("Cannot open URL morvane.org."));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("de") << "lang_de.qm" << "Über";
        QTest::newRow("en") << "lang_en.qm" << "About";
    }

    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QVERIFY(GuiTest::setLanguage(language));
        CInfoDialog dialog;
        dialog.setWindowTitle(title);
        // mid(5, 2) takes the two letters after "lang_", so "lang_de.qm" gives "about_de" and the
        // two languages don't overwrite each other's picture.
        QVERIFY(GuiTest::saveScreenshot(&dialog, "about_" + language.mid(5, 2)));
    }
};

KELVARA_GUI_TEST_MAIN(TestCInfoDialog)
#include "tst_cinfodialog.moc"
