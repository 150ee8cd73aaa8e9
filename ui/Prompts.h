// The window's prompts: what they say, and how they are shown. The
// sentences velvarin-cli says too come from frontend/Sentences.h and from
// the failures themselves (error/Error.h); the rest the window alone shows.
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <exception>
#include <optional>
#include <utility>

#include "frontend/Sentences.h"

class QWidget;

namespace velvarin {
class EUnrepresentableCharacter;
}

namespace velvarin::ui {

class Dialogs;
class InputBox;
class ResultView;

using frontend::Direction;

QString MissingKeyPrompt(Direction direction);
QString MissingTextPrompt(Direction direction);

// The key holds a character that Windows-1252 cannot hold, at `position`
// (from 1). The key is masked, and the prompt keeps it so: it gives the
// character's place, never the character.
QString KeyCharacterPrompt(std::size_t position);

// The text to encrypt or decrypt, or the text to save, holds such a
// character: named, with its line and column in `text`.
QString TextCharacterPrompt(Direction direction, QStringView text, const EUnrepresentableCharacter& e);
QString SaveCharacterPrompt(QStringView text, const EUnrepresentableCharacter& e);

// The key, or else the text, holds a lone surrogate, which no UTF-8 (and so
// no age text) can carry.
QString LoneSurrogatePrompt(Direction direction, bool inKey);

// Asked when the key or the text fails a check after deciphering.
QString ShowAnywayQuestion();

// Asked before an age text that asks scrypt for `workFactor`, a costly one,
// is opened: what it costs, and whether to go on.
QString CostlyTextQuestion(int workFactor);

// The decrypted text holds a zero byte at `position` (from 1): the result box
// shows it up to there.
QString BinaryDataPrompt(qsizetype position);

// A decrypted age text the result box cannot show: not UTF-8, or a file.
QString NotTextPrompt();

QString OneFileAtATimePrompt();

// The busy bar's name for a screen reader while a long text is encrypted or
// decrypted.
QString BusyWithLongTextName(Direction direction);

// What the window tells of a failure of an age operation, and whether it
// concerns the key (else the text); nothing for a failure that the default
// error display shows. `legacyKeyCut`: the key field, held to the legacy
// format's 32 characters, was full, so a longer passphrase may have been cut.
struct FailurePrompt {
    QString text;
    bool aboutKey = false;
};
std::optional<FailurePrompt> PromptForFailure(std::exception_ptr failure, bool legacyKeyCut);

// Shows the prompts over the window, each an information box, and then
// puts the focus where the user is to act.
class Prompter {
public:
    Prompter(Dialogs& dialogs, QWidget* window) : dialogs_(dialogs), window_(window) {}

    void Prompt(const QString& text, QWidget* focusAfterwards);
    // Selects the character at `position` (as BoxTextToBytes counts it) in
    // `box`, whose text is `boxText`, so that the user sees which one is meant.
    void PromptAtCharacter(const QString& text, ResultView* box, QStringView boxText, std::size_t position);
    void PromptAtCharacter(const QString& text, InputBox* box, QStringView boxText, std::size_t position);

private:
    // Shows the prompt and gives where the character stands in `boxText`:
    // its index, and the index after it.
    std::pair<qsizetype, qsizetype> InformAtCharacter(const QString& text, QStringView boxText, std::size_t position);

    Dialogs& dialogs_;
    QWidget* window_;
};

}  // namespace velvarin::ui
