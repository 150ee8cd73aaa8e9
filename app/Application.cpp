/*
 * Names the application and wraps every event delivery in RunShowingFailures, so a failure thrown
 * while delivering an event is shown against the active window.
 */
#include "app/Application.h"

#include "ui/DefaultErrorDisplay.h"

namespace velvarin::app {

Application::Application(int& argc, char** argv, ui::Dialogs& dialogs) : QApplication(argc, argv), dialogs_(dialogs) {
    setApplicationName(QString::fromUtf8(ui::kApplicationTitle));
    setApplicationVersion(QStringLiteral(VELVARIN_VERSION));
    setDesktopFileName(QStringLiteral("velvarin"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // handled stays false when delivery throws.
    ui::RunShowingFailures(dialogs_, activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace velvarin::app
