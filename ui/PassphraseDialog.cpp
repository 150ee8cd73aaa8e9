#include "ui/PassphraseDialog.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "keys/Passphrase.h"
#include "keys/WordList.h"
#include "ui/Appearance.h"
#include "ui/Clipboard.h"

namespace velvarin::ui {

namespace {

// Its text is the passphrase: every way it offers to copy it (Ctrl+C, and a
// selection, which X11 and Wayland hand to other programs as the primary
// selection) marks the copy secret, as "Copiar" does. It has no context
// menu, whose "Copiar" could not.
class PassphraseField final : public QLineEdit {
public:
    explicit PassphraseField(QWidget* parent) : QLineEdit(parent) {
        setReadOnly(true);
        setContextMenuPolicy(Qt::NoContextMenu);
        setDragEnabled(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            CopySecretText(hasSelectedText() ? selectedText() : text());
            return;
        }
        QLineEdit::keyPressEvent(event);
        MarkSelectionSecret();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLineEdit::mouseReleaseEvent(event);
        MarkSelectionSecret();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QLineEdit::mouseDoubleClickEvent(event);
        MarkSelectionSecret();
    }

private:
    // Qt has just offered the selection unmarked; the same, marked, takes
    // its place before any other program can ask for it.
    void MarkSelectionSecret() {
        if (hasSelectedText() && QGuiApplication::clipboard()->supportsSelection()) {
            CopySecretText(selectedText(), QClipboard::Selection);
        }
    }
};

// The most characters a passphrase of the format has: the field is wide
// enough for it, so that the dialog keeps its size from one to the next.
int LongestPassphrase(frontend::Format format) {
    if (format == frontend::Format::Age) {
        return static_cast<int>(keys::AgePassphraseWords() * (keys::kLongestWord + 1) - 1);
    }
    return static_cast<int>(keys::kVelvarinGroups * (keys::kVelvarinGroupLength + 1) - 1);
}

QFont PassphraseFont() {
    // Fixed-pitch, so that each character stands apart: 1 and l, 0 and O
    // are left out of the alphabet, and the rest must not look alike either.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(Scaled(16, LayoutScale()));
    return font;
}

QPushButton* MakeButton(const QString& caption, const QString& description, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAccessibleDescription(description);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

PassphraseDialog::PassphraseDialog(frontend::Format format, QWidget* parent) : QDialog(parent), format_(format) {
    setObjectName(QStringLiteral("dlContrasena"));
    setWindowTitle(QStringLiteral("Generar contraseña"));
    setFont(WindowFont());

    lblFormato = new QLabel(format == frontend::Format::Age
                                ? QStringLiteral("Contraseña nueva para el formato age, ocho palabras al azar:")
                                : QStringLiteral("Contraseña nueva para AES-256, el formato de Velvarin:"),
                            this);
    txtContrasena = new PassphraseField(this);
    txtContrasena->setFont(PassphraseFont());
    const QFontMetrics metrics(txtContrasena->font());
    txtContrasena->setMinimumWidth(metrics.horizontalAdvance(QString(LongestPassphrase(format), u'M')) +
                                   Scaled(24, LayoutScale()));
    lblFormato->setBuddy(txtContrasena);
    lblAviso = new QLabel(QStringLiteral("Guárdela en un lugar seguro: si la pierde, no hay forma de recuperarla ni de "
                                         "descifrar lo que haya cifrado con ella."),
                          this);
    lblAviso->setWordWrap(true);

    bOtra = MakeButton(QStringLiteral("&Otra"), QStringLiteral("Genera otra contraseña"), this);
    bCopiar = MakeButton(QStringLiteral("&Copiar"),
                         QStringLiteral("Copia la contraseña al portapapeles, marcada como secreta"), this);
    bUsar = MakeButton(QStringLiteral("&Usar"), QStringLiteral("Pone la contraseña como clave y cierra"), this);
    bUsar->setDefault(true);  // Enter uses it; Escape closes the dialog
    connect(bOtra, &QPushButton::clicked, this, &PassphraseDialog::ShowNewPassphrase);
    connect(bCopiar, &QPushButton::clicked, this, [this] { CopySecretText(txtContrasena->text()); });
    connect(bUsar, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {bOtra, bCopiar, bUsar}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFormato);
    layout->addWidget(txtContrasena);
    layout->addWidget(lblAviso);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ShowNewPassphrase();
}

void PassphraseDialog::ShowNewPassphrase() {
    passphrase_ = keys::GeneratePassphrase(format_);
    txtContrasena->setText(QString::fromUtf8(passphrase_.Data(), static_cast<qsizetype>(passphrase_.Size())));
    txtContrasena->setCursorPosition(0);
    txtContrasena->setFocus();
}

}  // namespace velvarin::ui
