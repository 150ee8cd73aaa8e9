// The window's encrypt and decrypt commands: Velvarin's format on the
// window's thread for a short text and on the worker for a long one, age
// always on the worker, and what each outcome shows.
#include "ui/TformMenuPrincipal.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "error/Error.h"
#include "frontend/AgeTexts.h"
#include "frontend/Format.h"
#include "frontend/Keys.h"
#include "frontend/Operations.h"
#include "platform/Secret.h"
#include "ui/BoxText.h"
#include "ui/DefaultErrorDisplay.h"
#include "ui/Dialogs.h"
#include "ui/HeldText.h"
#include "ui/KeyField.h"
#include "ui/LegacyWork.h"
#include "ui/Prompts.h"
#include "ui/ResultView.h"
#include "ui/TextBox.h"
#include "ui/WaitCursor.h"
#include "ui/Worker.h"

namespace velvarin::ui {

using frontend::Direction;
using frontend::Format;

namespace {

// The format of a text to decrypt: age by its start, or by an armor
// anywhere in it. A build without the age format reads every text as
// Velvarin's own, as it does a text no UTF-8 can carry (a lone surrogate).
Format FormatOfBoxText(const HeldText& text) {
    if (!frontend::AgeBuiltIn()) return Format::Velvarin;
    // Every age text holds a '-', Velvarin's Base64 none: a text of its own
    // (or a plain text) is told without a copy.
    const bool hasDash = text.IsWindows1252() ? text.Windows1252().find('-') != std::string_view::npos
                                              : text.Characters().contains(u'-');
    if (!hasDash) return Format::Velvarin;
    std::optional<std::string> utf8 = text.Utf8();
    if (!utf8) return Format::Velvarin;
    const SecretBytes bytes(std::move(*utf8));  // the box may hold a plain text
    return frontend::FormatOfWholeText(bytes.View());
}

}  // namespace

void TformMenuPrincipal::RunOperation(Direction direction) {
    // The key is tested before the text.
    if (txtClave->text().isEmpty()) {
        prompter_->Prompt(MissingKeyPrompt(direction), txtClave);
        return;
    }
    const HeldText text = mTextoCifrarDescifrar->Held();
    if (text.IsEmpty()) {
        prompter_->Prompt(MissingTextPrompt(direction), mTextoCifrarDescifrar);
        return;
    }
    // age is chosen for encrypting, and told by the text itself for decrypting.
    const bool age = direction == Direction::Encrypt ? opAlgoritmoAge->isChecked()
                                                     : FormatOfBoxText(text) == Format::Age;
    if (age) {
        StartAgeOperation(direction, text);
    } else {
        RunLegacyOperation(direction, text);
    }
}

void TformMenuPrincipal::RunLegacyOperation(Direction direction, const HeldText& text) {
    if (worker_->Busy()) return;  // one at a time
    auto work = std::make_shared<LegacyWork>();
    work->direction = direction;
    work->text = text;
    // A character the format cannot carry is named, never replaced.
    try {
        work->key = frontend::KeyBytes(Format::Velvarin, SecretBytes(Utf8OfKey(txtClave->text())).View());
    } catch (const EUnrepresentableCharacter& e) {
        prompter_->Prompt(KeyCharacterPrompt(e.position), txtClave);
        return;
    }
    RunLegacyWork(std::move(work));
}

// A short text's work runs here and now; a long one's on the worker's
// thread, the window painting on meanwhile.
void TformMenuPrincipal::RunLegacyWork(std::shared_ptr<LegacyWork> work) {
    work->converted = std::move(converted_);
    if (!IsLongText(work->text)) {
        std::exception_ptr failure;
        {
            WaitCursor wait;
            try {
                ui::RunLegacyWork(*work);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        ShowLegacyOutcome(*work, failure);
        return;
    }
    SetBusy(true, BusyWithLongTextName(work->direction));
    worker_->Start([work] { ui::RunLegacyWork(*work); },
                   [this, work](std::exception_ptr failure) {
                       SetBusy(false);
                       RunShowingFailures(dialogs_, this, [&] { ShowLegacyOutcome(*work, failure); });
                       emit longOperationFinished();
                   });
}

void TformMenuPrincipal::ShowLegacyOutcome(LegacyWork& work, std::exception_ptr failure) {
    converted_ = std::move(work.converted);
    converted_.Clear();  // it may hold the plain text; its storage stays for the next
    // A failure leaves the result box as it was.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const EUnrepresentableCharacter& e) {
            const QString text = work.text.ToCharacters();
            prompter_->PromptAtCharacter(TextCharacterPrompt(work.direction, text, e), mTextoCifrarDescifrar, text,
                                         e.position);
        }
        return;
    }
    if (work.checkFailed) {
        // A wrong key or a damaged text: what deciphers is shown only if the
        // user asks for it.
        if (!dialogs_.AskWarning(this, QString::fromUtf8(kApplicationTitle), ShowAnywayQuestion())) return;
        auto again = std::make_shared<LegacyWork>();
        again->direction = work.direction;
        again->text = work.text;
        again->key = std::move(work.key);
        again->recover = true;
        RunLegacyWork(std::move(again));
        return;
    }
    {
        WaitCursor wait;
        mTextoResultado->setHeldText(std::move(work.result));
    }
    // The box holds no zero character: it shows the text up to the first.
    if (work.zeroAt != 0) dialogs_.Inform(this, BinaryDataPrompt(work.zeroAt));
}

// What an age operation takes and gives, held apart from the window's
// controls while the worker runs it, and wiped when it goes.
struct TformMenuPrincipal::AgeWork {
    SecretBytes key;
    SecretString text;
    SecretString result;
};

void TformMenuPrincipal::StartAgeOperation(Direction direction, const HeldText& text) {
    if (worker_->Busy()) return;  // one at a time
    // UTF-8 as typed: age takes every character the boxes hold but a lone surrogate.
    std::optional<std::string> key = Utf8Of(txtClave->text());
    if (!key) {
        prompter_->Prompt(LoneSurrogatePrompt(direction, true), txtClave);
        return;
    }
    auto work = std::make_shared<AgeWork>();
    work->key = frontend::KeyBytes(Format::Age, SecretBytes(std::move(*key)).View());
    std::optional<std::string> bytes = text.Utf8();
    if (!bytes) {
        prompter_->Prompt(LoneSurrogatePrompt(direction, false), mTextoCifrarDescifrar);
        return;
    }
    work->text.Get() = std::move(*bytes);
    // A text that asks scrypt for more than 1 GiB is opened only if the user
    // says so, before anything is derived.
    if (direction == Direction::Decrypt) {
        const std::optional<int> workFactor = frontend::WorkFactorOfText(work->text.View());
        if (workFactor && frontend::IsCostly(*workFactor) &&
            !dialogs_.AskWarning(this, QString::fromUtf8(kApplicationTitle), CostlyTextQuestion(*workFactor))) {
            return;
        }
    }

    SetBusy(true);
    worker_->Start(
        [work, direction] {
            if (direction == Direction::Encrypt) {
                work->result.Get() = frontend::Encrypt(Format::Age, work->text.View(), work->key);
            } else {
                frontend::Decrypt(Format::Age, work->text.View(), work->key, work->result.Get());
            }
            work->key.Clear();
        },
        [this, work, direction](std::exception_ptr failure) {
            SetBusy(false);
            RunShowingFailures(dialogs_, this, [&] { ShowAgeOutcome(direction, work->result.View(), failure); });
            emit ageOperationFinished();
        });
}

void TformMenuPrincipal::ShowAgeOutcome(Direction direction, std::string_view result, std::exception_ptr failure) {
    // A failure leaves the result box as it was. One that is not age's own
    // goes on to the default error display.
    if (failure) {
        // The legacy button's field takes 32 characters: a longer passphrase was cut.
        const bool keyCut = opAlgoritmoAES->isChecked() && txtClave->text().size() >= kLegacyKeyLength;
        const std::optional<FailurePrompt> prompt = PromptForFailure(failure, keyCut);
        if (!prompt) std::rethrow_exception(failure);
        prompter_->Prompt(prompt->text, prompt->aboutKey ? static_cast<QWidget*>(txtClave) : mTextoCifrarDescifrar);
        return;
    }
    if (direction == Direction::Encrypt) {
        // The armor is ASCII: held as the bytes it is.
        mTextoResultado->setHeldText(HeldText::FromWindows1252(std::string(result)));
        return;
    }
    const std::optional<QString> text = BoxTextOfUtf8(result);
    if (!text) {
        prompter_->Prompt(NotTextPrompt(), mTextoCifrarDescifrar);
        return;
    }
    mTextoResultado->setPlainText(*text);
}

void TformMenuPrincipal::SetBusy(bool busy, const QString& task) {
    // The window keeps painting and taking input; only a second operation waits.
    bCifrar->setEnabled(!busy);
    bDescrifrar->setEnabled(!busy);
    // The bar tells a screen reader what takes the time: scrypt, as it is
    // named, or else `task`.
    if (busy && !task.isEmpty()) {
        scryptBusyName_ = {pbOcupado->accessibleName(), pbOcupado->accessibleDescription()};
        pbOcupado->setAccessibleName(task);
        pbOcupado->setAccessibleDescription(QString());
    } else if (!busy && !scryptBusyName_.first.isEmpty()) {
        pbOcupado->setAccessibleName(scryptBusyName_.first);
        pbOcupado->setAccessibleDescription(scryptBusyName_.second);
        scryptBusyName_ = {};
    }
    pbOcupado->setVisible(busy);
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Waits for a running operation and drops its outcome: the window goes.
void TformMenuPrincipal::StopWork() {
    if (!worker_->Busy()) return;
    worker_->Stop();
    SetBusy(false);
}

}  // namespace velvarin::ui
