#include "ui/TformMenuPrincipal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include "frontend/Format.h"
#include "frontend/Keys.h"
#include "frontend/StrengthWords.h"
#include "ui/Appearance.h"
#include "ui/BoxFiles.h"
#include "ui/BoxText.h"
#include "ui/Clipboard.h"
#include "ui/DefaultErrorDisplay.h"
#include "ui/Dialogs.h"
#include "ui/KeyField.h"
#include "ui/LinkLabel.h"
#include "ui/Prompts.h"
#include "ui/RememberedFormat.h"
#include "ui/ResultView.h"
#include "ui/StrengthMeter.h"
#include "ui/TextBox.h"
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
