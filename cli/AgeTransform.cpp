#include "cli/AgeTransform.h"

#include <memory>

#include "age/Age.h"

namespace velvarin::cli {

namespace {

// How much is read, and written, at a time.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

void Encrypt(age::Form form, Input& input, Output& output, const SecretBytes& passphrase) {
    age::Encryptor encryptor(passphrase.View(), form);
    SecretBytes plain(kPieceBytes);  // plain text
    std::unique_ptr<char[]> text(new char[kPieceBytes]);
    const auto drain = [&] {
        while (const std::size_t n = encryptor.Next(text.get(), kPieceBytes)) output.Write({text.get(), n});
    };
    while (const std::size_t n = input.Read(plain.Data(), kPieceBytes)) {
        encryptor.Feed({plain.Data(), n});
        drain();
    }
    encryptor.Finish();
    drain();
}

void Decrypt(Input& input, Output& output, const SecretBytes& passphrase) {
    age::Decryptor decryptor(passphrase.View());
    std::unique_ptr<char[]> text(new char[kPieceBytes]);
    SecretBytes plain(kPieceBytes);  // plain text
    const auto drain = [&] {
        while (const std::size_t n = decryptor.Next(plain.Bytes(), kPieceBytes)) output.Write({plain.Data(), n});
    };
    while (const std::size_t n = input.Read(text.get(), kPieceBytes)) {
        decryptor.Feed({text.get(), n});
        drain();
    }
    decryptor.Finish();
    drain();
}

}  // namespace

void TransformAge(Command command, Mode mode, Input& input, Output& output, const SecretBytes& passphrase) {
    if (command == Command::Cifrar) {
        Encrypt(mode == Mode::Binary ? age::Form::Binary : age::Form::Armored, input, output, passphrase);
    } else {
        Decrypt(input, output, passphrase);
    }
}

}  // namespace velvarin::cli
