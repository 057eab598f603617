#pragma once

#include <QApplication>
#include <QString>
#include <QtTest>

class QWidget;

// What every GUI suite shares: the program's names on the application object, the
// offscreen platform, a fixed font, settings in the test's own config folder, languages
// from the staged application directory and screenshots for review.
namespace GuiTest {

// Before the application object: the offscreen platform unless another one is set.
void prepareEnvironment();
// After it: the program's names and version, the font "DejaVu Sans", an empty store.
void setupApplication();
// Empties the program's settings store (the test's own config folder).
void clearSettings();
// One key of the program's store, read or written as the program does.
void store(const QString &group, const QString &key, const QVariant &value);
QVariant stored(const QString &group, const QString &key);
// Installs languages/<file> of the application directory in place of the language
// installed before; an empty name only removes that one. False when it does not load.
bool setLanguage(const QString &file);
// Lays the widget out, renders it and saves <build>/review/gui/<name>.png.
bool saveScreenshot(QWidget *widget, const QString &name);
QString screenshotPath(const QString &name);

// While it lives, a failed connection by signature ("QObject::connect: ...") aborts the
// test, so code that connects by strings is checked where it connects.
class ConnectionGuard
{
public:
    ConnectionGuard();
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard &) = delete;
    ConnectionGuard &operator=(const ConnectionGuard &) = delete;

private:
    QtMessageHandler m_previous;
};

} // namespace GuiTest

#define KELVARA_GUI_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        GuiTest::prepareEnvironment(); \
        QApplication app(argc, argv); \
        GuiTest::setupApplication(); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }
