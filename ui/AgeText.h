// The age format as the window uses it: its texts are UTF-8 with lines
// ending in LF (nothing the boxes hold is out of its reach), it is chosen to
// encrypt and recognised by itself to decrypt, and its failures are prompts.
// A build without libcrypto has no age: AgeAvailable() says so, and the rest
// is then never reached.
#pragma once

#include <QString>
#include <QStringView>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace velvarin::ui {

bool AgeAvailable();

// Whether a box's text is an age text (armored; binary age cannot be typed),
// from its first characters.
bool IsAgeText(QStringView text);

// Encrypts `text` into armored age, or decrypts an age text into `result`;
// scrypt makes either take seconds. Throws age's own failures.
void RunAge(bool encrypt, std::string_view text, std::string_view passphrase, std::string& result);

// What the window tells the user about one of age's failures, and whether it
// concerns the key (else the text); nothing for any other failure.
struct AgePrompt {
    QString text;
    bool aboutKey = false;
};
std::optional<AgePrompt> PromptForAgeFailure(std::exception_ptr failure);

// A box's or the key field's text as UTF-8 bytes, its line breaks as they
// come (BoxTextOf gives LF). Nothing when it holds a lone surrogate, which no
// UTF-8 can carry.
std::optional<std::string> Utf8Of(QStringView text);

// A decrypted age text as the result box shows it: UTF-8 with its CR LF line
// ends turned into line breaks. Nothing when the bytes are not a text the box
// can show as it is: not UTF-8, or with a zero byte (a file, not a text).
std::optional<QString> BoxTextOfUtf8(std::string_view bytes);

}  // namespace velvarin::ui
