#include "applicationfont.h"
#include "applicationidentity.h"
#include "cmainwindow.h"

#include <QApplication>

// The language files name their language by this entry; keep it for the translation tools.
//: Hier den Namen der Sprache eintragen!
[[maybe_unused]] static const char *const LanguageNameKey = QT_TRANSLATE_NOOP("A", "Sprache");

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    setApplicationIdentity();
    // The language files carry every text of the program; the main widget installs the
    // stored language when the window is first shown.
    registerApplicationFont();

    CMainWindow window;
    window.setWindowTitle(CMainWindow::programTitle());
    window.show();
    return app.exec();
}
