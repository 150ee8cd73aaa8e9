// The program's start: the application object, the main window, the message
// loop, and the box that reports a failure before the window is shown.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace velvarin::ui {
class Dialogs;
}

namespace velvarin::app {

// Builds the main window with `create` and shows it, centred on its screen.
// A failure is reported in a box captioned "Error de la aplicación", and
// nothing is returned.
std::unique_ptr<QWidget> ShowMainWindow(ui::Dialogs& dialogs,
                                        const std::function<std::unique_ptr<QWidget>()>& create);

// The whole program: "--version" prints the version; otherwise the window
// runs until it is closed (exit code 0), or start-up fails (exit code 1).
int RunVelvarin(int argc, char** argv);

}  // namespace velvarin::app
