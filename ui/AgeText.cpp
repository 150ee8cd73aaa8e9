#include "ui/AgeText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>

#include "platform/Secret.h"
#include "ui/BoxText.h"

#if VELVARIN_HAVE_AGE
#include "age/Age.h"
#endif

namespace velvarin::ui {

namespace {

// As much of a text as tells whether it is age: blank lines, then "-----".
constexpr qsizetype kLookAhead = 2048;

}  // namespace

#if VELVARIN_HAVE_AGE

bool AgeAvailable() { return true; }

bool IsAgeText(QStringView text) {
    return age::KindOfText(text.left(kLookAhead).toString().toStdString()) != age::TextKind::NotAge;
}

void RunAge(bool encrypt, std::string_view text, std::string_view passphrase, std::string& result) {
    if (encrypt) {
        result = age::Encrypt(text, passphrase);
    } else {
        age::Decrypt(text, passphrase, result);
    }
}

std::optional<AgePrompt> PromptForAgeFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        switch (e.Kind()) {
            case ErrorKind::WrongKey:
                return AgePrompt{QString::fromUtf8(e.what()), true};
            case ErrorKind::DamagedText:
                // A malformed armor too: to its reader, the text is damaged.
                return AgePrompt{QString::fromUtf8(age::kDamagedMessage)};
            case ErrorKind::RefusedText:
                return AgePrompt{QString::fromUtf8(e.what())};  // no passphrase stanza, too much work asked
            case ErrorKind::Other:
            case ErrorKind::FailedCheck:
                break;
        }
    } catch (...) {
    }
    return std::nullopt;
}

#else

bool AgeAvailable() { return false; }
bool IsAgeText(QStringView) { return false; }
void RunAge(bool, std::string_view, std::string_view, std::string&) { throw std::logic_error("no age in this build"); }
std::optional<AgePrompt> PromptForAgeFailure(std::exception_ptr) { return std::nullopt; }

#endif

std::optional<std::string> Utf8Of(QStringView text) {
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    std::string bytes(static_cast<std::size_t>(encoder.requiredSpace(text.size())), '\0');
    char* end = encoder.appendToBuffer(bytes.data(), text);
    bytes.resize(static_cast<std::size_t>(end - bytes.data()));
    if (encoder.hasError()) {
        Wipe(bytes);  // it may be a key's
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> BoxTextOfUtf8(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
    // A byte order mark stays a character, so that the text saves as it came.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) return std::nullopt;
    CrLfToLineBreaks(text);
    return text;
}

}  // namespace velvarin::ui
