#include "cli/AgeTransform.h"

#include <memory>
#include <optional>
#include <string>

#include "age/Age.h"
#include "cli/Messages.h"
#include "frontend/AgeTexts.h"

namespace velvarin::cli {

namespace {

// How much is read, and written, at a time.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

void Encrypt(age::Form form, Input& input, Output& output, SecretBytes& passphrase) {
    age::Encryptor encryptor(passphrase.View(), form);  // scrypt runs here: the passphrase has done its work
    passphrase.Clear();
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

// The strict decryption first, then, where its armor fails early, the
// repaired text's; what both share.
class Decryption {
public:
    Decryption(Input& input, Output& output, SecretBytes& passphrase)
        : input_(input), output_(output), passphrase_(passphrase), keeping_(!input.IsRegularFile() && !input.IsHeldWhole()) {}

    // Returns whether the text had to be repaired.
    bool Run() {
        try {
            age::Decryptor decryptor(passphrase_.View(), WarnIfCostly());
            while (const std::size_t n = input_.Read(text_.get(), kPieceBytes)) {
                Keep({text_.get(), n});
                decryptor.Feed({text_.get(), n});
                Drain(decryptor);
            }
            decryptor.Finish();
            Drain(decryptor);
        } catch (const age::EArmor& e) {
            if (written_) throw;  // no second start: what was written stays as the only copy
            const std::string whole = WholeText(e);
            const std::optional<std::string> repaired = frontend::RepairedAfterArmorFailure(whole);
            if (!repaired) throw;
            age::Decryptor decryptor(passphrase_.View(), WarnIfCostly());
            decryptor.Feed(*repaired);
            Drain(decryptor);
            decryptor.Finish();
            Drain(decryptor);
            passphrase_.Clear();
            return true;
        }
        passphrase_.Clear();
        return false;
    }

private:
    // Says once, before scrypt runs, what a costly text asks for.
    age::Decryptor::BeforeScrypt WarnIfCostly() {
        return [this](int workFactor) {
            if (warned_ || !frontend::IsCostly(workFactor)) return;
            warned_ = true;
            Warn({frontend::CostlyTextSentence(workFactor), ""});
        };
    }

    void Drain(age::Decryptor& decryptor) {
        while (const std::size_t n = decryptor.Next(plain_.Bytes(), plain_.Size())) {
            if (!written_) {
                // The text can no longer be read again from its start: the
                // passphrase, and what was kept of a pipe, are done with.
                written_ = true;
                passphrase_.Clear();
                StopKeeping();
            }
            output_.Write({plain_.Data(), n});
        }
    }

    // A pipe's text, kept while the strict reading may yet fail early.
    void Keep(std::string_view piece) {
        if (!keeping_) return;
        if (kept_.size() + piece.size() > kMostRepairedTextBytes) {
            StopKeeping();
            tooLong_ = true;
            return;
        }
        kept_.append(piece);
    }

    void StopKeeping() {
        keeping_ = false;
        kept_ = std::string();
    }

    // The whole text, for its repair: read again from the start, or what was
    // kept and the rest; refused beyond kMostRepairedTextBytes.
    std::string WholeText(const age::EArmor& strictFailure) {
        std::string whole;
        if (input_.IsRegularFile() || input_.IsHeldWhole()) {
            if (input_.Size() > kMostRepairedTextBytes) TooLong(strictFailure);
            input_.Rewind();
        } else {
            if (tooLong_) TooLong(strictFailure);
            whole = std::move(kept_);
        }
        while (const std::size_t n = input_.Read(text_.get(), kPieceBytes)) {
            if (whole.size() + n > kMostRepairedTextBytes) TooLong(strictFailure);
            whole.append(text_.get(), n);
        }
        return whole;
    }

    [[noreturn]] static void TooLong(const age::EArmor& strictFailure) {
        throw Error(strictFailure.what(),
                    "velvarin-cli rehace las líneas que el correo o un chat cambian solo en textos de hasta " +
                        std::to_string(kMostRepairedTextBytes >> 20) +
                        " MiB, y este es mayor: descífrelo tal como se cifró, con sus líneas de 64 caracteres",
                    strictFailure.Kind());
    }

    Input& input_;
    Output& output_;
    SecretBytes& passphrase_;
    std::unique_ptr<char[]> text_{new char[kPieceBytes]};
    SecretBytes plain_{kPieceBytes};  // plain text
    bool written_ = false;
    bool warned_ = false;
    bool keeping_;
    bool tooLong_ = false;
    std::string kept_;
};

}  // namespace

void TransformAge(Command command, Mode mode, Input& input, Output& output, SecretBytes& passphrase, Notices& notices) {
    if (command == Command::Cifrar) {
        Encrypt(mode == Mode::Binary ? age::Form::Binary : age::Form::Armored, input, output, passphrase);
    } else {
        notices.armorRepaired = Decryption(input, output, passphrase).Run();
    }
}

}  // namespace velvarin::cli
