/*
 * Runs one LegacyWork: it encrypts the text's operation bytes, or decrypts or recovers them, and
 * stores the outcome in the work as Windows-1252 bytes.
 */
#include "ui/LegacyWork.h"

#include <string>

#include "error/Error.h"
#include "frontend/Operations.h"
#include "ui/BoxText.h"

namespace velvarin::ui {

void RunLegacyWork(LegacyWork& work) {
    using frontend::Format;
    // Either the held bytes or the copy in work.converted, which lives as long as the work.
    const std::string_view bytes = work.text.ForOperation(work.converted);
    if (work.direction == frontend::Direction::Encrypt) {
        work.result = HeldText::FromWindows1252(frontend::Encrypt(Format::Velvarin, bytes, work.key));
        return;
    }
    SecretString plain;
    if (work.recover) {
        frontend::Recover(bytes, work.key, plain.Get());
    } else {
        try {
            frontend::Decrypt(Format::Velvarin, bytes, work.key, plain.Get());
        } catch (const ETextCheckFailed&) {
            // A failed check leaves `result` empty; any other failure propagates to the caller.
            work.checkFailed = true;
            return;
        }
    }
    // The box shows the text up to the first zero byte.
    if (plain.View().find('\0') != std::string_view::npos) work.zeroAt = BoxTextLength(plain.View()) + 1;
    work.result = HeldText::FromWindows1252(std::move(plain.Get()));
}

}  // namespace velvarin::ui
