// The application's default error display: a failure that leaves an event
// handler is shown in an error box captioned with the application's title,
// and the program works on.
#pragma once

#include <QString>
#include <exception>
#include <functional>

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

// Runs an event handler. A failure that leaves it is shown by the default
// error display (caption "Velvarin", stop icon, one OK button) over `parent`,
// and does not go further.
void RunShowingFailures(Dialogs& dialogs, QWidget* parent, const std::function<void()>& handler);

}  // namespace velvarin::ui
