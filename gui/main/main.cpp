#include "applicationidentity.h"

#include <QApplication>
#include <QTextStream>

// The language files name their language by this entry; keep it for the translation tools.
[[maybe_unused]] static const char *const LanguageNameKey = QT_TRANSLATE_NOOP("A", "Sprache");

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    setApplicationIdentity();
    // The main window is not part of the program yet.
    QTextStream(stderr) << app.applicationName() << ' ' << app.applicationVersion()
                        << ": no main window in this build" << Qt::endl;
    return 0;
}
