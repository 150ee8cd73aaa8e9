// The application's default error display: a failure that leaves an event
// handler is shown in an error box captioned with the application's title,
// and the program works on.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace velvarin::ui {

class Dialogs;

inline constexpr char kApplicationTitle[] = "Velvarin";

// The failure's message as the user reads it: a failed allocation reads
// "Fuera de memoria"; every other failure gives its own message.
QString FailureMessage(std::exception_ptr failure);

// The box's text: the message with a full stop appended when it is not empty
// and its last character's code is greater than that of ".".
QString ErrorBoxText(const QString& message);

// Shows a failure in the application's error box: caption "Velvarin", stop
// icon, one OK button, the message with its full stop.
void ShowFailure(Dialogs& dialogs, QWidget* parent, std::exception_ptr failure);

// Runs an event handler. A failure that leaves it is shown by the default
// error display over `parent`, and does not go further. This is the one place
// that catches such failures.
template <typename Handler>
void RunShowingFailures(Dialogs& dialogs, QWidget* parent, Handler&& handler) {
    std::exception_ptr failure;
    try {
        handler();
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Shown once the handler is left behind: the box runs its own event loop.
    ShowFailure(dialogs, parent, failure);
}

}  // namespace velvarin::ui
