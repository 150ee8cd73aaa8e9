#include "ui/TformMenuPrincipal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <optional>
#include <type_traits>

#include "error/Error.h"
#include "frontend/AgeTexts.h"
#include "frontend/Format.h"
#include "frontend/Keys.h"
#include "frontend/Operations.h"
#include "frontend/StrengthWords.h"
#include "platform/Secret.h"
#include "ui/Appearance.h"
#include "ui/BoxFiles.h"
#include "ui/BoxText.h"
#include "ui/Clipboard.h"
#include "ui/DefaultErrorDisplay.h"
#include "ui/Dialogs.h"
#include "ui/KeyField.h"
#include "ui/LegacyWork.h"
#include "ui/LinkLabel.h"
#include "ui/Prompts.h"
#include "ui/RememberedFormat.h"
#include "ui/ResultView.h"
#include "ui/StrengthMeter.h"
#include "ui/TextBox.h"
#include "ui/WaitCursor.h"
#include "ui/Worker.h"

namespace velvarin::ui {

using frontend::Format;

namespace {

// The letter behind "&" in a caption, upper case; nothing when it has none.
QChar AcceleratorOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
        ++i;  // "&&" is a plain "&"
    }
    return {};
}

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

TformMenuPrincipal::TformMenuPrincipal(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), prompter_(std::make_unique<Prompter>(dialogs, this)),
      worker_(new Worker(this)) {
    setObjectName(QStringLiteral("formMenuPrincipal"));
    setWindowTitle(QStringLiteral("Velvarin " VELVARIN_VERSION));
    setFont(WindowFont());
    BuildLayout();
    files_ = std::make_unique<BoxFiles>(dialogs_, this, *dlGuardar, *prompter_);
    ConnectHandlers();
    if (RememberedFormat() == Format::Age) opAlgoritmoAge->setChecked(true);
    // The first tab stop, the format chosen, has the focus when the window
    // first becomes active.
    (opAlgoritmoAge->isChecked() ? opAlgoritmoAge : opAlgoritmoAES)->setFocus();
}

TformMenuPrincipal::~TformMenuPrincipal() { StopWork(); }

void TformMenuPrincipal::ConnectHandlers() {
    // Every handler runs through the default error display, so that a
    // failure is shown before it can reach the toolkit's own code.
    const auto bind = [this](auto* sender, auto signal, void (TformMenuPrincipal::*handler)()) {
        connect(sender, signal, this, [this, handler] { RunShowingFailures(dialogs_, this, [this, handler] { (this->*handler)(); }); });
    };
    bind(bCifrar, &QPushButton::clicked, &TformMenuPrincipal::bCifrarClick);
    bind(bDescrifrar, &QPushButton::clicked, &TformMenuPrincipal::bDescrifrarClick);
    bind(bCopiarTextoCifrar, &QPushButton::clicked, &TformMenuPrincipal::bCopiarTextoCifrarClick);
    bind(bGuardarTextoCD, &QPushButton::clicked, &TformMenuPrincipal::bGuardarTextoCDClick);
    bind(bCopiarTextoCifrado, &QPushButton::clicked, &TformMenuPrincipal::bCopiarTextoCifradoClick);
    bind(bGuardarTextoResultado, &QPushButton::clicked, &TformMenuPrincipal::bGuardarTextoResultadoClick);
    bind(bCerrar, &QPushButton::clicked, &TformMenuPrincipal::bCerrarClick);
    bind(static_cast<LinkLabel*>(Label14), &LinkLabel::clicked, &TformMenuPrincipal::Label14Click);

    // Each box takes a file, opened or dropped on it.
    const auto takeFiles = [this](auto* box, auto* sender) {
        using Sender = std::remove_pointer_t<decltype(sender)>;
        connect(sender, &Sender::openFileRequested, this,
                [this, box] { RunShowingFailures(dialogs_, this, [this, box] { files_->OpenInto(box); }); });
        connect(sender, &Sender::filesDropped, this, [this, box](const QStringList& paths) {
            RunShowingFailures(dialogs_, this, [this, box, &paths] { files_->DropOn(box, paths); });
        });
    };
    takeFiles(mTextoCifrarDescifrar, static_cast<TextBox*>(mTextoCifrarDescifrar));
    takeFiles(mTextoResultado, mTextoResultado);

    connect(opAlgoritmoAge, &QRadioButton::toggled, this, [this](bool age) {
        txtClave->setMaxLength(age ? kAgeKeyLength : kLegacyKeyLength);
        ShowKeyStrength();
    });
    // The user's choice alone is remembered, not the one restored at start.
    for (QRadioButton* button : {opAlgoritmoAES, opAlgoritmoAge}) {
        connect(button, &QRadioButton::clicked, this, [this] { RememberFormat(ChosenFormat()); });
    }
    connect(txtClave, &QLineEdit::textChanged, this, &TformMenuPrincipal::ShowKeyStrength);
    connect(static_cast<KeyField*>(txtClave), &KeyField::generateRequested, this,
            [this] { RunShowingFailures(dialogs_, this, [this] { GenerarContrasena(); }); });
}

Format TformMenuPrincipal::ChosenFormat() const {
    return opAlgoritmoAge->isChecked() ? Format::Age : Format::Velvarin;
}

// Each change of the key or the format: the estimate takes no more than a
// few milliseconds (zxcvbn reads at most 256 characters), so it follows the
// typing as it goes. An empty key shows nothing.
void TformMenuPrincipal::ShowKeyStrength() {
    const QString typed = txtClave->text();
    medFuerzaClave->setVisible(!typed.isEmpty());
    if (typed.isEmpty()) return;
    if (!keys::StrengthAvailable()) {
        medFuerzaClave->ShowText(QString::fromUtf8(frontend::kStrengthUnavailable));
        return;
    }
    const Format format = ChosenFormat();
    const SecretBytes key(Utf8OfKey(typed));
    medFuerzaClave->ShowStrength(format, *frontend::KeyStrength(format, key.View()));
}

void TformMenuPrincipal::GenerarContrasena() {
    const std::optional<SecretBytes> passphrase = dialogs_.AskPassphrase(this, ChosenFormat());
    if (!passphrase) return;
    txtClave->setText(QString::fromUtf8(passphrase->Data(), static_cast<qsizetype>(passphrase->Size())));
}

void TformMenuPrincipal::bCerrarClick() { close(); }

void TformMenuPrincipal::bCopiarTextoCifradoClick() { CopyBox(mTextoResultado, bCopiarTextoCifrado); }

void TformMenuPrincipal::Label14Click() {
    // The desktop's browser shows the page; nothing is reported either way.
    QDesktopServices::openUrl(QUrl(QStringLiteral(VELVARIN_WEB_ADDRESS)));
}

void TformMenuPrincipal::bCopiarTextoCifrarClick() { CopyBox(mTextoCifrarDescifrar, bCopiarTextoCifrar); }

void TformMenuPrincipal::bCifrarClick() { RunOperation(Direction::Encrypt); }

void TformMenuPrincipal::bDescrifrarClick() { RunOperation(Direction::Decrypt); }

void TformMenuPrincipal::bGuardarTextoCDClick() { files_->Save(mTextoCifrarDescifrar); }

void TformMenuPrincipal::bGuardarTextoResultadoClick() { files_->Save(mTextoResultado); }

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

void TformMenuPrincipal::closeEvent(QCloseEvent* event) {
    StopWork();
    ForgetSecretCopy();
    QWidget::closeEvent(event);
}

template <class Box>
void TformMenuPrincipal::CopyBox(Box* box, QPushButton* button) {
    box->selectAll();
    const QString text = BoxTextOf(*box);
    // An empty box copies nothing: the clipboard keeps what it held.
    if (text.isEmpty()) return;
    CopyBoxText(text, button);
}


void TformMenuPrincipal::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    QWidget* focus = focusWidget();
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        // bCerrar is the cancel button; the text boxes keep Escape for
        // themselves, and it does nothing there (nor in what stands in for
        // them: the result box's editor, the input box's view).
        const bool inBox = [&](std::initializer_list<QWidget*> boxes) {
            return std::any_of(boxes.begin(), boxes.end(), [focus](QWidget* box) { return box == focus || box->isAncestorOf(focus); });
        }({mTextoCifrarDescifrar, mTextoResultado});
        if (!inBox) {
            bCerrar->click();
        }
        return;
    }
    // On a control that takes no typed characters, a button's letter alone
    // presses it, as Alt with the letter does anywhere.
    if (qobject_cast<QAbstractButton*>(focus) && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier &&
        event->text().size() == 1) {
        const QChar letter = event->text().front().toUpper();
        QAbstractButton* const buttons[] = {opAlgoritmoAge, bCopiarTextoCifrar, bGuardarTextoCD,
                                            bCifrar,        bDescrifrar,        bCopiarTextoCifrado,
                                            bGuardarTextoResultado, bCerrar};
        for (QAbstractButton* button : buttons) {
            if (button->isVisible() && AcceleratorOf(button->text()) == letter) {
                button->animateClick();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velvarin::ui
