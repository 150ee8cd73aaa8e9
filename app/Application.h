// The application object: its title, and the last line of the default error
// display for a failure raised while an event is delivered anywhere outside
// the window's handlers (which show their own failures first).
#pragma once

#include <QApplication>

namespace velvarin::ui {
class Dialogs;
}

namespace velvarin::app {

class Application final : public QApplication {
public:
    Application(int& argc, char** argv, ui::Dialogs& dialogs);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    ui::Dialogs& dialogs_;
};

}  // namespace velvarin::app
