/*
 * Builds the Spanish texts the window shows, and Prompter shows them and then moves focus or the
 * selection. The character prompts share one template, filled from a CharacterPromptWording chosen
 * by direction or, for saving, the save wording. PromptForFailure maps a rethrown exception's
 * ErrorKind to a prompt, or to nothing when that kind has no prompt here. PromptAtCharacter
 * informs the user first, then selects the offending character in the box.
 */
#include "ui/Prompts.h"

#include "age/Age.h"
#include "charset/Windows1252.h"
#include "error/Error.h"
#include "frontend/AgeTexts.h"
#include "ui/BoxText.h"
#include "ui/Dialogs.h"
#include "ui/InputBox.h"
#include "ui/ResultView.h"

namespace velvarin::ui {

namespace {

// How a prompt names a text that holds a character Windows-1252 cannot
// hold, and what for.
struct CharacterPromptWording {
    const char* subject;  // "El texto a cifrar"
    const char* charset;  // where Windows-1252 is used
    const char* purpose;  // "cifrar el texto"
};

// The encrypt and decrypt wordings share this charset phrase.
constexpr char kCipherCharset[] = "el juego de caracteres de los textos cifrados";
constexpr CharacterPromptWording kEncryptWording{"El texto a cifrar", kCipherCharset, "cifrar el texto"};
constexpr CharacterPromptWording kDecryptWording{"El texto a descifrar", kCipherCharset, "descifrar el texto"};
constexpr CharacterPromptWording kSaveWording{"El texto", "el juego de caracteres de los archivos que guarda Velvarin",
                                              "guardar el texto"};

// Any direction other than Encrypt gets the decrypt wording.
const CharacterPromptWording& WordingFor(Direction direction) {
    return direction == Direction::Encrypt ? kEncryptWording : kDecryptWording;
}

QString CharacterPrompt(const CharacterPromptWording& wording, QStringView text, const EUnrepresentableCharacter& e) {
    // The error's position becomes the line and column named in the message.
    const TextPlace place = PlaceOfCharacter(text, e.position);
    // The first two-argument arg fills %1 and %2. Each later arg fills the lowest marker left, so
    // the calls must stay in the order line, column, then charset and purpose.
    return QStringLiteral("%1 contiene el carácter %2 en la línea %3, columna %4, que no existe en Windows-1252, %5. "
                          "Cámbielo o quítelo para poder %6.")
        .arg(QString::fromUtf8(wording.subject), QString::fromStdString(DescribeCharacter(e.codePoint)))
        .arg(place.line)
        .arg(place.column)
        .arg(QString::fromUtf8(wording.charset), QString::fromUtf8(wording.purpose));
}

}  // namespace

QString MissingKeyPrompt(Direction direction) {
    // The string_view need not end in a zero, so its size is passed along.
    const std::string_view sentence = frontend::MissingKeySentence(direction);
    return QString::fromUtf8(sentence.data(), static_cast<qsizetype>(sentence.size()));
}

QString MissingTextPrompt(Direction direction) {
    return direction == Direction::Encrypt ? QStringLiteral("Debe introducir el texto a cifrar.")
                                           : QStringLiteral("Debe introducir el texto a descifrar.");
}

QString KeyCharacterPrompt(std::size_t position) {
    return QStringLiteral(
               "La clave contiene, en la posición %1, un carácter que no existe en Windows-1252, el juego de "
               "caracteres de los textos cifrados. Escriba la clave sin ese carácter.")
        .arg(position);
}

QString TextCharacterPrompt(Direction direction, QStringView text, const EUnrepresentableCharacter& e) {
    return CharacterPrompt(WordingFor(direction), text, e);
}

QString SaveCharacterPrompt(QStringView text, const EUnrepresentableCharacter& e) {
    return CharacterPrompt(kSaveWording, text, e);
}

// With inKey set, the subject becomes "La clave", while the purpose still follows the direction.
QString LoneSurrogatePrompt(Direction direction, bool inKey) {
    const CharacterPromptWording& wording = WordingFor(direction);
    return QStringLiteral("%1 contiene un carácter Unicode incompleto (un sustituto suelto), que no existe en UTF-8. "
                          "Quítelo para poder %2.")
        .arg(inKey ? QStringLiteral("La clave") : QString::fromUtf8(wording.subject), QString::fromUtf8(wording.purpose));
}

QString ShowAnywayQuestion() {
    return QStringLiteral(
        "La clave no es correcta, o el texto cifrado está dañado. ¿Mostrar de todos modos lo que se ha podido "
        "descifrar?");
}

QString CostlyTextQuestion(int workFactor) {
    // The shared sentence is followed by the question the user answers.
    return QString::fromStdString(frontend::CostlyTextSentence(workFactor)) + QStringLiteral(" ¿Continuar?");
}

QString BinaryDataPrompt(qsizetype position) {
    return QStringLiteral("El texto descifrado contiene datos binarios a partir de la posición %1: "
                          "el cuadro de resultado solo lo muestra hasta ahí.")
        .arg(position);
}

QString BusyWithLongTextName(Direction direction) {
    return direction == Direction::Encrypt ? QStringLiteral("Cifrando un texto largo")
                                           : QStringLiteral("Descifrando un texto largo");
}

QString NotTextPrompt() {
    return QStringLiteral(
        "El texto descifrado no es un texto que la ventana pueda mostrar (no es UTF-8, o contiene bytes cero): "
        "puede que sea un archivo. Descífrelo con velvarin-cli, que lo escribe tal cual.");
}

QString OneFileAtATimePrompt() {
    return QStringLiteral("Suelte los archivos de uno en uno: un recuadro de texto muestra un solo archivo.");
}

// The exception is rethrown so its type and kind can be told apart. Any exception that is not an
// Error, and the kinds Other and FailedCheck, give nullopt and leave the failure to the caller.
std::optional<FailurePrompt> PromptForFailure(std::exception_ptr failure, bool legacyKeyCut) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        switch (e.Kind()) {
            case ErrorKind::WrongKey: {
                QString text = QString::fromUtf8(e.what());
                // The hint is added only when the caller reports that the key was cut.
                if (legacyKeyCut) {
                    text += QStringLiteral(
                        " Si la clave tiene más de 32 caracteres, elija «age con contraseña» y escríbala entera.");
                }
                // Only a wrong key sets the second member of the prompt.
                return FailurePrompt{text, true};
            }
            case ErrorKind::DamagedText:
                // A malformed armor too: to its reader, the text is damaged.
                return FailurePrompt{QString::fromUtf8(age::kDamagedMessage)};
            case ErrorKind::RefusedText:
                // A refused text is shown with the error's own message.
                return FailurePrompt{QString::fromUtf8(e.what())};
            case ErrorKind::Other:
            case ErrorKind::FailedCheck:
                break;
        }
    } catch (...) {
    }
    // Reached by a None-less kind, by a non-Error exception (swallowed by the catch-all), or by
    // break.
    return std::nullopt;
}

// Focus moves once Inform returns, to the widget the caller names.
void Prompter::Prompt(const QString& text, QWidget* focusAfterwards) {
    dialogs_.Inform(window_, text);
    focusAfterwards->setFocus(Qt::OtherFocusReason);
}

std::pair<qsizetype, qsizetype> Prompter::InformAtCharacter(const QString& text, QStringView boxText,
                                                           std::size_t position) {
    dialogs_.Inform(window_, text);
    const TextPlace place = PlaceOfCharacter(boxText, position);
    // A high surrogate with a unit after it is selected together with its low half. For "a😀b" at
    // index 1, index + 1 is 2, less than 4, so the span is [1, 3). The bound check keeps a high
    // surrogate at the last index from reading past the text; it gets a one-unit span.
    const bool pair = place.index + 1 < boxText.size() && boxText[place.index].isHighSurrogate();
    return {place.index, place.index + (pair ? 2 : 1)};
}

void Prompter::PromptAtCharacter(const QString& text, InputBox* box, QStringView boxText, std::size_t position) {
    // Both overloads share InformAtCharacter and differ only in how each box type selects.
    const auto [start, end] = InformAtCharacter(text, boxText, position);
    box->Select(start, end);
    box->setFocus(Qt::OtherFocusReason);
}

void Prompter::PromptAtCharacter(const QString& text, ResultView* box, QStringView boxText, std::size_t position) {
    const auto [start, end] = InformAtCharacter(text, boxText, position);
    box->setSelection(start, end);
    box->setFocus(Qt::OtherFocusReason);
}

}  // namespace velvarin::ui
