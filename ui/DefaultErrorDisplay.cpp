/*
 * Turns a caught failure into the error box's text and shows it through Dialogs.
 */
#include "ui/DefaultErrorDisplay.h"

#include <new>

#include "error/Error.h"
#include "ui/Dialogs.h"

namespace velvarin::ui {

QString FailureMessage(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return QString::fromUtf8(kOutOfMemoryMessage);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Error desconocido");
    }
}

QString ErrorBoxText(const QString& message) {
    // "!" (0x21) is below "." and stays last; "?" (0x3F) is above and gets a full stop.
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

void ShowFailure(Dialogs& dialogs, QWidget* parent, std::exception_ptr failure) {
    dialogs.ShowError(parent, QString::fromUtf8(kApplicationTitle), ErrorBoxText(FailureMessage(failure)));
}

}  // namespace velvarin::ui
