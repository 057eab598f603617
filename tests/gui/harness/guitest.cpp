/*
 * Sets up the process a GUI suite runs in and offers helpers for settings, languages, pictures and
 * message checks. The platform is chosen before the application object exists; names, font and an
 * empty store follow it. The settings helpers each open a QSettings of their own and meet only in
 * the store, while the language installed last is remembered here between calls.
 */
#include "guitest.h"

#include "applicationidentity.h"

#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QTranslator>
#include <QWidget>

namespace {

// The translator is a child of qApp; a QPointer turns null by itself when it is deleted, there or
// in setLanguage().
QPointer<QTranslator> installedLanguage;

} // namespace

namespace GuiTest {

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void setupApplication()
{
    // Must come before clearSettings(): a default QSettings finds its store by the application's
    // names.
    setApplicationIdentity();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    clearSettings();
}

void clearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

void store(const QString &group, const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.beginGroup(group);
    settings.setValue(key, value);
}

QVariant stored(const QString &group, const QString &key)
{
    QSettings settings;
    settings.beginGroup(group);
    return settings.value(key);
}

bool setLanguage(const QString &file)
{
    if (installedLanguage) {
        QCoreApplication::removeTranslator(installedLanguage);
        delete installedLanguage;
    }
    bool installed = true;
    if (!file.isEmpty()) {
        auto *translator = new QTranslator(qApp);
        installed = translator->load(QCoreApplication::applicationDirPath()
                                     + QStringLiteral("/languages/") + file)
                    && QCoreApplication::installTranslator(translator);
        if (installed)
            installedLanguage = translator;
        else
            delete translator;
    }
    // The widgets hear of the change through posted events: deliver them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return installed;
}

QString screenshotPath(const QString &name)
{
    const QString dir = qEnvironmentVariable("KELVARA_BINARY_DIR", QDir::currentPath())
                        + QStringLiteral("/review/gui");
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

bool saveScreenshot(QWidget *widget, const QString &name)
{
    const QString path = screenshotPath(name);
    // A name may hold a folder: "a/b" needs review/gui/a to exist before save().
    QDir().mkpath(QFileInfo(path).path());
    if (!widget->isVisible())
        widget->show();
    QCoreApplication::processEvents();
    return widget->grab().save(path);
}

ConnectionGuard::ConnectionGuard()
    : m_previous(qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg && text.startsWith(QLatin1String("QObject::connect")))
                qFatal("%s", qPrintable(text));
        }))
{
}

// Guards must end in reverse order of creation, or an older guard's handler comes back after that
// guard is gone.
ConnectionGuard::~ConnectionGuard()
{
    qInstallMessageHandler(m_previous);
}

} // namespace GuiTest
