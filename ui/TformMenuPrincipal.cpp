#include "ui/TformMenuPrincipal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QThread>
#include <QUrl>
#include <optional>

#include "charset/Windows1252.h"
#include "envelope/Envelope.h"
#include "error/Error.h"
#include "platform/Secret.h"
#include "ui/AgeText.h"
#include "ui/AnchorLayout.h"
#include "ui/Appearance.h"
#include "ui/BoxText.h"
#include "ui/Clipboard.h"
#include "ui/DefaultErrorDisplay.h"
#include "ui/Dialogs.h"
#include "ui/LinkLabel.h"
#include "ui/OpenedFile.h"
#include "ui/SaveDialog.h"
#include "ui/TextBox.h"
#include "ui/TextFile.h"

// Resources of a static library are registered by name, outside any namespace.
static void RegisterGlyphs() { Q_INIT_RESOURCE(glyphs); }

namespace velvarin::ui {

namespace {

constexpr QSize kClientSize{680, 561};
constexpr QSize kGroupBox1Size{665, 56};
constexpr QSize kGroupBox2Size{665, 251};
constexpr QSize kGroupBox3Size{665, 203};
constexpr Anchors kAll = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
constexpr Anchors kLeftTopRight = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
constexpr Anchors kLeftRightBottom = Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;
constexpr Anchors kLeftBottom = Qt::LeftEdge | Qt::BottomEdge;
constexpr Anchors kRightBottom = Qt::RightEdge | Qt::BottomEdge;

struct Glyph {
    const char* resource;
    QSize size;  // drawn at its own size, times the layout's scale
};
constexpr Glyph kCopyGlyph{":/glyphs/copiar.svg", {17, 17}};
constexpr Glyph kSaveGlyph{":/glyphs/guardar.svg", {16, 16}};
constexpr Glyph kEncryptGlyph{":/glyphs/cifrar.svg", {23, 23}};
constexpr Glyph kDecryptGlyph{":/glyphs/descifrar.svg", {13, 13}};
constexpr Glyph kCloseGlyph{":/glyphs/cerrar.svg", {17, 22}};

// The legacy format takes a key's first 32 characters; age takes it whole.
constexpr int kLegacyKeyLength = 32;
constexpr int kAgeKeyLength = 32767;  // QLineEdit's own limit

constexpr char kNotTextPrompt[] =
    "El texto descifrado no es un texto que la ventana pueda mostrar (no es UTF-8, o contiene bytes cero): "
    "puede que sea un archivo. Descífrelo con velvarin-cli, que lo escribe tal cual.";
constexpr char kLoneSurrogatePrompt[] =
    "%1 contiene un carácter Unicode incompleto (un sustituto suelto), que no existe en UTF-8. "
    "Quítelo para poder %2.";

// Shows the wait cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The display gets the new cursor now, not once the work is done.
        QGuiApplication::sync();
    }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Asked when the key or the text fails a check after deciphering.
const QString kShowAnywayQuestion = QStringLiteral(
    "La clave no es correcta, o el texto cifrado está dañado. ¿Mostrar de todos modos lo que se ha podido "
    "descifrar?");

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                        const Glyph& glyph) {
    auto* button = new QPushButton(QIcon(QLatin1String(glyph.resource)), caption, parent);
    button->setObjectName(QLatin1String(name));
    const qreal scale = LayoutScale();
    button->setIconSize({Scaled(glyph.size.width(), scale), Scaled(glyph.size.height(), scale)});
    button->setToolTip(hint);
    // A screen reader reads the caption as the name and the hint after it.
    button->setAccessibleDescription(hint);
    button->setToolTipDuration(2500);
    button->setCursor(Qt::PointingHandCursor);
    // Enter clicks the button that has the focus, as Space does; no button
    // is the window's default.
    button->setAutoDefault(true);
    return button;
}

QPlainTextEdit* MakeTextBox(QWidget* parent, const char* name) {
    auto* box = new TextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

// The letter behind "&" in a caption, upper case; nothing when it has none.
QChar AcceleratorOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
        ++i;  // "&&" is a plain "&"
    }
    return {};
}

QString WebHost() { return QUrl(QStringLiteral(VELVARIN_WEB_ADDRESS)).host(); }

QString CharacterNotInCodePage(const EUnrepresentableCharacter& e) {
    return QStringLiteral("el carácter %1").arg(QString::fromStdString(DescribeCharacter(e.codePoint)));
}

// The key is masked, and the prompt keeps it so: it gives the character's
// place, never the character.
QString KeyCharacterPrompt(const EUnrepresentableCharacter& e) {
    return QStringLiteral(
               "La clave contiene, en la posición %1, un carácter que no existe en Windows-1252, el juego de "
               "caracteres de los textos cifrados. Escriba la clave sin ese carácter.")
        .arg(e.position);
}

// How a prompt names a text that holds such a character, and what for.
struct CharacterPromptWording {
    const char* subject;  // "El texto a cifrar"
    const char* charset;  // where Windows-1252 is used
    const char* purpose;  // "cifrar el texto"
};

constexpr char kCipherCharset[] = "el juego de caracteres de los textos cifrados";
constexpr CharacterPromptWording kSaveWording{"El texto", "el juego de caracteres de los archivos que guarda Velvarin",
                                              "guardar el texto"};

QString TextCharacterPrompt(const CharacterPromptWording& wording, const QString& text,
                            const EUnrepresentableCharacter& e) {
    const TextPlace place = PlaceOfCharacter(text, e.position);
    return QStringLiteral("%1 contiene %2 en la línea %3, columna %4, que no existe en Windows-1252, %5. "
                          "Cámbielo o quítelo para poder %6.")
        .arg(QString::fromUtf8(wording.subject), CharacterNotInCodePage(e))
        .arg(place.line)
        .arg(place.column)
        .arg(QString::fromUtf8(wording.charset), QString::fromUtf8(wording.purpose));
}

}  // namespace

struct TformMenuPrincipal::Operation {
    bool encrypts;
    void (TformMenuPrincipal::*run)(const std::string& text, std::string_view key);
    const char* missingKey;
    const char* missingText;
    CharacterPromptWording characterPrompt;
};

const TformMenuPrincipal::Operation TformMenuPrincipal::kEncrypt{
    true,
    &TformMenuPrincipal::Encrypt,
    "Debe introducir la clave para la encriptación, la misma que utilizará para desencriptar.",
    "Debe introducir el texto a cifrar.",
    {"El texto a cifrar", kCipherCharset, "cifrar el texto"},
};

const TformMenuPrincipal::Operation TformMenuPrincipal::kDecrypt{
    false,
    &TformMenuPrincipal::Decrypt,
    "Debe introducir la clave de desencriptación, la misma que utilizó para encriptar.",
    "Debe introducir el texto a descifrar.",
    {"El texto a descifrar", kCipherCharset, "descifrar el texto"},
};

TformMenuPrincipal::TformMenuPrincipal(Dialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
    RegisterGlyphs();
    setObjectName(QStringLiteral("formMenuPrincipal"));
    setWindowTitle(QStringLiteral("Velvarin " VELVARIN_VERSION));
    setFont(WindowFont());
    BuildLayout();
    ConnectHandlers();
    resize(Scaled(kClientSize.width(), LayoutScale()), Scaled(kClientSize.height(), LayoutScale()));
    // The first tab stop has the focus when the window first becomes active.
    opAlgoritmoAES->setFocus();
}

void TformMenuPrincipal::BuildLayout() {
    // Created in the layout's order; each control's place is given in pixels
    // from its parent's top-left corner, at 96 pixels per inch.
    const qreal scale = LayoutScale();
    auto* window = new AnchorLayout(this, kClientSize, scale);

    Label14 = new LinkLabel(QStringLiteral("Más aplicaciones y nuevas versiones en ") + WebHost(), this);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setTextFormat(Qt::PlainText);
    Label14->setAlignment(Qt::AlignCenter);
    Label14->setCursor(Qt::PointingHandCursor);
    SetTextColour(Label14, kLinkColour);
    window->PlaceAlongBottom(Label14, 15);

    GroupBox1 = MakeGroupBox(this, "GroupBox1", QStringLiteral("Algoritmo de cifrado "));
    window->Place(GroupBox1, {{8, 8}, kGroupBox1Size}, kLeftTopRight);
    auto* group1 = new AnchorLayout(GroupBox1, kGroupBox1Size, scale);
    opAlgoritmoAES = new QRadioButton(QStringLiteral("AES-256 con codificación base64"), GroupBox1);
    opAlgoritmoAES->setObjectName(QStringLiteral("opAlgoritmoAES"));
    opAlgoritmoAES->setChecked(true);
    group1->Place(opAlgoritmoAES, {32, 25, 201, 17}, kLeftTop);
    opAlgoritmoAge = new QRadioButton(QStringLiteral("&age con contraseña (scrypt, autenticado)"), GroupBox1);
    opAlgoritmoAge->setObjectName(QStringLiteral("opAlgoritmoAge"));
    group1->Place(opAlgoritmoAge, {257, 25, 260, 17}, kLeftTop);
    opAlgoritmoAge->setVisible(AgeAvailable());  // a build without libcrypto has no age
    auto* algorithms = new QButtonGroup(GroupBox1);
    algorithms->addButton(opAlgoritmoAES);
    algorithms->addButton(opAlgoritmoAge);

    GroupBox2 = MakeGroupBox(this, "GroupBox2", QStringLiteral("Clave y texto a cifrar / descifrar "));
    window->Place(GroupBox2, {{8, 73}, kGroupBox2Size}, kAll);
    auto* group2 = new AnchorLayout(GroupBox2, kGroupBox2Size, scale);
    Label1 = MakeLabel(GroupBox2, "Label1", QStringLiteral("Clave"));
    group2->PlaceAutoSized(Label1, {8, 32});
    Label2 = MakeLabel(GroupBox2, "Label2", QStringLiteral("Texto a cifrar / descifrar"));
    group2->PlaceAutoSized(Label2, {8, 64});
    Label3 = MakeLabel(GroupBox2, "Label3", QStringLiteral("<< La clave es necesaria para cifrar y descifrar el texto"));
    SetTextColour(Label3, kNoteColour);
    group2->PlaceAutoSized(Label3, {368, 32});

    txtClave = new QLineEdit(GroupBox2);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    txtClave->setMaxLength(kLegacyKeyLength);
    txtClave->setEchoMode(QLineEdit::Password);
    auto* keyStyle = new WindowStyle;
    keyStyle->setParent(txtClave);
    txtClave->setStyle(keyStyle);
    group2->Place(txtClave, {39, 29, 322, 21}, kLeftTop);

    mTextoCifrarDescifrar = MakeTextBox(GroupBox2, "mTextoCifrarDescifrar");
    group2->Place(mTextoCifrarDescifrar, {8, 80, 649, 132}, kAll);

    bGuardarTextoCD = MakeButton(GroupBox2, "bGuardarTextoCD", QStringLiteral("G&uardar"),
                                 QStringLiteral("Guardar el texto a encriptar/desencriptar en un documento de texto"),
                                 kSaveGlyph);
    group2->Place(bGuardarTextoCD, {104, 216, 75, 29}, kLeftBottom);
    bCopiarTextoCifrar = MakeButton(
        GroupBox2, "bCopiarTextoCifrar", QStringLiteral("&Copiar"),
        QStringLiteral("Copia el contenido del texto a cifrar/descifrar al portapapeles de Windows"), kCopyGlyph);
    group2->Place(bCopiarTextoCifrar, {8, 216, 75, 29}, kLeftBottom);
    bCifrar = MakeButton(GroupBox2, "bCifrar", QStringLiteral("C&ifrar"),
                         QStringLiteral("Cifra el texto introducido según la clave indicada"), kEncryptGlyph);
    group2->Place(bCifrar, {486, 216, 75, 29}, kRightBottom);
    bDescrifrar = MakeButton(GroupBox2, "bDescrifrar", QStringLiteral("&Descifrar"),
                             QStringLiteral("Descifra el texto introducido según la clave indicada"), kDecryptGlyph);
    group2->Place(bDescrifrar, {582, 216, 75, 29}, kRightBottom);

    GroupBox3 = MakeGroupBox(this, "GroupBox3", QStringLiteral("Resultado "));
    window->Place(GroupBox3, {{8, 339}, kGroupBox3Size}, kLeftRightBottom);
    auto* group3 = new AnchorLayout(GroupBox3, kGroupBox3Size, scale);
    mTextoResultado = MakeTextBox(GroupBox3, "mTextoResultado");
    // Below the group's frame line, as the other groups' first controls are
    // (styles draw that line under the caption, not through it).
    group3->Place(mTextoResultado, {8, 24, 649, 140}, kAll);
    bCopiarTextoCifrado =
        MakeButton(GroupBox3, "bCopiarTextoCifrado", QStringLiteral("C&opiar"),
                   QStringLiteral("Copia el contenido del resultado al portapapeles de Windows"), kCopyGlyph);
    group3->Place(bCopiarTextoCifrado, {8, 168, 75, 29}, kLeftBottom);
    bGuardarTextoResultado =
        MakeButton(GroupBox3, "bGuardarTextoResultado", QStringLiteral("&Guardar"),
                   QStringLiteral("Guardar el texto del resultado en un documento de texto"), kSaveGlyph);
    group3->Place(bGuardarTextoResultado, {104, 168, 75, 29}, kLeftBottom);
    bCerrar = MakeButton(GroupBox3, "bCerrar", QStringLiteral("C&errar aplicación"),
                         QStringLiteral("Cierra esta aplicación"), kCloseGlyph);
    group3->Place(bCerrar, {536, 168, 121, 29}, kRightBottom);
    // Between the buttons, while scrypt works: the time it takes shows.
    pbOcupado = new QProgressBar(GroupBox3);
    pbOcupado->setObjectName(QStringLiteral("pbOcupado"));
    pbOcupado->setRange(0, 0);
    pbOcupado->setTextVisible(false);
    pbOcupado->setAccessibleName(QStringLiteral("Derivando la clave con scrypt"));
    pbOcupado->hide();
    group3->Place(pbOcupado, {200, 174, 320, 17}, kLeftRightBottom);

    DescribeForScreenReaders();

    dlGuardar = new SaveDialog(dialogs_, this);
    dlGuardar->setObjectName(QStringLiteral("dlGuardar"));

    // Encrypt and decrypt come before copy and save, though they stand to
    // their right.
    const QWidget* order[] = {opAlgoritmoAES,         opAlgoritmoAge, txtClave,     mTextoCifrarDescifrar, bCifrar,
                              bDescrifrar,            bCopiarTextoCifrar, bGuardarTextoCD, mTextoResultado,
                              bCopiarTextoCifrado,    bGuardarTextoResultado, bCerrar};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
    }
}

void TformMenuPrincipal::DescribeForScreenReaders() {
    // The key field and the input box take their names from the labels
    // beside them; without a label a control inside a group box would be
    // named after the group.
    Label1->setBuddy(txtClave);
    Label2->setBuddy(mTextoCifrarDescifrar);
    // The captions' trailing blanks and the note's arrows are not read out.
    const std::pair<QWidget*, const char*> names[] = {
        {GroupBox1, "Algoritmo de cifrado"},
        {GroupBox2, "Clave y texto a cifrar / descifrar"},
        {GroupBox3, "Resultado"},
        {mTextoResultado, "Resultado"},
        {Label3, "La clave es necesaria para cifrar y descifrar el texto"},
    };
    for (const auto& [widget, name] : names) widget->setAccessibleName(QString::fromUtf8(name));
    const std::pair<QWidget*, const char*> descriptions[] = {
        {opAlgoritmoAES, "Cifra en el formato de siempre de Velvarin, AES-256, con claves de hasta 32 caracteres"},
        {opAlgoritmoAge, "Cifra en el formato age con contraseña, que también abre el programa age; al descifrar, "
                         "el formato se reconoce solo"},
        {txtClave, "Hasta 32 caracteres con AES-256; sin límite con age. La clave es necesaria para cifrar y "
                   "descifrar el texto"},
        {pbOcupado, "Velvarin deriva la clave con scrypt, lo que lleva unos segundos"},
        {mTextoCifrarDescifrar, "El texto que se cifra, o el texto cifrado que se descifra"},
        {mTextoResultado, "El resultado de cifrar o descifrar"},
        {Label14, "Abre la página web en el navegador"},
    };
    for (const auto& [widget, description] : descriptions) {
        widget->setAccessibleDescription(QString::fromUtf8(description));
    }
}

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

    for (QPlainTextEdit* box : {mTextoCifrarDescifrar, mTextoResultado}) {
        auto* textBox = static_cast<TextBox*>(box);
        connect(textBox, &TextBox::openFileRequested, this,
                [this, box] { RunShowingFailures(dialogs_, this, [this, box] { OpenFileInto(box); }); });
        connect(textBox, &TextBox::filesDropped, this, [this, box](const QStringList& paths) {
            RunShowingFailures(dialogs_, this, [this, box, &paths] { DropFilesOn(box, paths); });
        });
    }

    connect(opAlgoritmoAge, &QRadioButton::toggled, this,
            [this](bool age) { txtClave->setMaxLength(age ? kAgeKeyLength : kLegacyKeyLength); });
}

void TformMenuPrincipal::bCerrarClick() { close(); }

void TformMenuPrincipal::bCopiarTextoCifradoClick() { CopyBox(mTextoResultado); }

void TformMenuPrincipal::Label14Click() {
    // The desktop's browser shows the page; nothing is reported either way.
    QDesktopServices::openUrl(QUrl(QStringLiteral(VELVARIN_WEB_ADDRESS)));
}

void TformMenuPrincipal::bCopiarTextoCifrarClick() { CopyBox(mTextoCifrarDescifrar); }

void TformMenuPrincipal::bCifrarClick() { RunOperation(kEncrypt); }

void TformMenuPrincipal::bDescrifrarClick() { RunOperation(kDecrypt); }

void TformMenuPrincipal::bGuardarTextoCDClick() { SaveBox(mTextoCifrarDescifrar); }

void TformMenuPrincipal::bGuardarTextoResultadoClick() { SaveBox(mTextoResultado); }

void TformMenuPrincipal::RunOperation(const Operation& operation) {
    // The key is tested before the text.
    if (txtClave->text().isEmpty()) {
        Prompt(QString::fromUtf8(operation.missingKey), txtClave);
        return;
    }
    const QString text = BoxTextOf(*mTextoCifrarDescifrar);
    if (text.isEmpty()) {
        Prompt(QString::fromUtf8(operation.missingText), mTextoCifrarDescifrar);
        return;
    }

    // age is chosen for encrypting, and told by the text itself for decrypting.
    if (operation.encrypts ? opAlgoritmoAge->isChecked() : IsAgeText(text)) {
        StartAgeOperation(operation, text);
        return;
    }

    SecretBytes key;
    std::string textBytes;
    // A character the format cannot carry is named, never replaced.
    try {
        key = SecretBytes(KeyTextToBytes(txtClave->text()));
    } catch (const EUnrepresentableCharacter& e) {
        const QString prompt = KeyCharacterPrompt(e);
        Prompt(prompt, txtClave);
        return;
    }
    try {
        textBytes = BoxTextToBytes(text);
    } catch (const EUnrepresentableCharacter& e) {
        const QString prompt = TextCharacterPrompt(operation.characterPrompt, text, e);
        PromptAtCharacter(prompt, mTextoCifrarDescifrar, text, e.position);
        return;
    }

    // A failure leaves the result box as it was.
    (this->*operation.run)(textBytes, key.View());
}

void TformMenuPrincipal::Encrypt(const std::string& text, std::string_view key) {
    WaitCursor wait;
    std::string result;
    CifrarCadena(text, key, result);
    mTextoResultado->setPlainText(BytesToBoxText(result));
}

void TformMenuPrincipal::Decrypt(const std::string& text, std::string_view key) {
    std::optional<TextFault> fault;
    std::string deciphered;
    {
        WaitCursor wait;
        fault = RecoverPlainText(text, key, deciphered);
    }
    const SecretBytes plain(std::move(deciphered));
    // A wrong key or a damaged text: what deciphered is shown only if the
    // user asks for it.
    if (fault && !dialogs_.AskWarning(this, QString::fromUtf8(kApplicationTitle), kShowAnywayQuestion)) return;
    const QString shown = BytesToBoxText(plain.View());
    mTextoResultado->setPlainText(shown);
    // The box holds no zero character: it shows the text up to the first.
    if (plain.View().find('\0') != std::string_view::npos) {
        dialogs_.Inform(this, QStringLiteral("El texto descifrado contiene datos binarios a partir de la posición %1: "
                                             "el cuadro de resultado solo lo muestra hasta ahí.")
                                  .arg(shown.size() + 1));
    }
}

// What an age operation takes and gives, held apart from the window's
// controls while its thread runs, and wiped when it goes.
struct TformMenuPrincipal::AgeWork {
    bool encrypt = true;
    std::string text;
    SecretBytes passphrase;
    std::string result;
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread;

    ~AgeWork() {
        if (thread) thread->wait();
        Wipe(text);
        Wipe(result);
    }

    void Run() {
        try {
            RunAge(encrypt, text, passphrase.View(), result);
        } catch (...) {
            failure = std::current_exception();
        }
        passphrase.Clear();
    }
};

TformMenuPrincipal::~TformMenuPrincipal() { StopAgeOperation(); }

void TformMenuPrincipal::StartAgeOperation(const Operation& operation, const QString& text) {
    if (ageWork_) return;  // one at a time
    auto work = std::make_unique<AgeWork>();
    work->encrypt = operation.encrypts;
    const QString purpose = QString::fromUtf8(operation.characterPrompt.purpose);
    std::optional<std::string> passphrase = Utf8Of(txtClave->text());
    if (!passphrase) {
        Prompt(QString::fromUtf8(kLoneSurrogatePrompt).arg(QStringLiteral("La clave"), purpose), txtClave);
        return;
    }
    work->passphrase = SecretBytes(std::move(*passphrase));
    std::optional<std::string> bytes = Utf8Of(text);
    if (!bytes) {
        Prompt(QString::fromUtf8(kLoneSurrogatePrompt).arg(QString::fromUtf8(operation.characterPrompt.subject), purpose),
               mTextoCifrarDescifrar);
        return;
    }
    work->text = std::move(*bytes);

    work->thread.reset(QThread::create([w = work.get()] { w->Run(); }));
    connect(work->thread.get(), &QThread::finished, this, &TformMenuPrincipal::AgeOperationEnded);
    ageWork_ = std::move(work);
    SetBusy(true);
    ageWork_->thread->start();
}

void TformMenuPrincipal::AgeOperationEnded() {
    const std::unique_ptr<AgeWork> work = std::move(ageWork_);
    if (!work) return;
    SetBusy(false);
    RunShowingFailures(dialogs_, this, [&] { ShowAgeOutcome(work->encrypt, work->result, work->failure); });
    emit ageOperationFinished();
}

void TformMenuPrincipal::ShowAgeOutcome(bool encrypt, std::string& result, std::exception_ptr failure) {
    // A failure leaves the result box as it was. One that is not age's own
    // goes on to the default error display.
    if (failure) {
        const std::optional<AgePrompt> prompt = PromptForAgeFailure(failure);
        if (!prompt) std::rethrow_exception(failure);
        QString text = prompt->text;
        // The legacy button's field takes 32 characters: a longer passphrase was cut.
        if (prompt->aboutKey && opAlgoritmoAES->isChecked() && txtClave->text().size() >= kLegacyKeyLength) {
            text += QStringLiteral(" Si la clave tiene más de 32 caracteres, elija «age con contraseña» y escríbala entera.");
        }
        Prompt(text, prompt->aboutKey ? static_cast<QWidget*>(txtClave) : mTextoCifrarDescifrar);
        return;
    }
    if (encrypt) {
        mTextoResultado->setPlainText(QString::fromLatin1(result.data(), static_cast<qsizetype>(result.size())));
        return;
    }
    const std::optional<QString> text = BoxTextOfUtf8(result);
    if (!text) {
        Prompt(QString::fromUtf8(kNotTextPrompt), mTextoCifrarDescifrar);
        return;
    }
    mTextoResultado->setPlainText(*text);
}

void TformMenuPrincipal::SetBusy(bool busy) {
    // The window keeps painting and taking input; only a second operation waits.
    bCifrar->setEnabled(!busy);
    bDescrifrar->setEnabled(!busy);
    pbOcupado->setVisible(busy);
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Waits for a running age operation and drops its outcome: the window goes.
void TformMenuPrincipal::StopAgeOperation() {
    if (!ageWork_) return;
    disconnect(ageWork_->thread.get(), nullptr, this, nullptr);
    ageWork_.reset();
    SetBusy(false);
}

void TformMenuPrincipal::closeEvent(QCloseEvent* event) {
    StopAgeOperation();
    QWidget::closeEvent(event);
}

void TformMenuPrincipal::CopyBox(QPlainTextEdit* box) {
    box->selectAll();
    const QString text = BoxTextOf(*box);
    // An empty box copies nothing: the clipboard keeps what it held.
    if (text.isEmpty()) return;
    CopyBoxText(text);
}

void TformMenuPrincipal::SaveBox(QPlainTextEdit* box) {
    const QString text = BoxTextOf(*box);
    std::string bytes;
    try {
        bytes = BoxTextToBytes(text);
    } catch (const EUnrepresentableCharacter& e) {
        const QString prompt = TextCharacterPrompt(kSaveWording, text, e);
        PromptAtCharacter(prompt, box, text, e.position);
        return;
    }
    if (!dlGuardar->Execute(this)) return;
    WaitCursor wait;
    WriteTextFile(dlGuardar->FileName(), bytes);
}

void TformMenuPrincipal::OpenFileInto(QPlainTextEdit* box) {
    // The dialog opens where the last file was opened or saved.
    const QString last = lastOpenedFile_.isEmpty() ? dlGuardar->FileName() : lastOpenedFile_;
    const auto path = dialogs_.AskOpenFile(this, {dlGuardar->Filters(), last.isEmpty() ? QString() : QFileInfo(last).path()});
    if (!path) return;
    lastOpenedFile_ = *path;
    LoadFileInto(box, *path);
}

void TformMenuPrincipal::DropFilesOn(QPlainTextEdit* box, const QStringList& paths) {
    if (paths.size() > 1) {
        Prompt(QStringLiteral("Suelte los archivos de uno en uno: un recuadro de texto muestra un solo archivo."), box);
        return;
    }
    LoadFileInto(box, paths.constFirst());
}

void TformMenuPrincipal::LoadFileInto(QPlainTextEdit* box, const QString& path) {
    OpenedFile opened;
    {
        WaitCursor wait;
        opened = ReadTextFile(path);
    }
    if (opened.refusal != FileRefusal::None) {
        Prompt(RefusalPrompt(opened.refusal, path), box);
        return;
    }
    box->setPlainText(opened.text);
    box->setFocus(Qt::OtherFocusReason);
}

void TformMenuPrincipal::Prompt(const QString& text, QWidget* focusAfterwards) {
    dialogs_.Inform(this, text);
    focusAfterwards->setFocus(Qt::OtherFocusReason);
}

void TformMenuPrincipal::PromptAtCharacter(const QString& text, QPlainTextEdit* box, const QString& boxText,
                                           std::size_t position) {
    dialogs_.Inform(this, text);
    // Select the character, so that the user sees which one is meant.
    const TextPlace place = PlaceOfCharacter(boxText, position);
    const bool pair = place.index + 1 < boxText.size() && boxText[place.index].isHighSurrogate();
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(static_cast<int>(place.index));
    cursor.setPosition(static_cast<int>(place.index + (pair ? 2 : 1)), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->setFocus(Qt::OtherFocusReason);
}

void TformMenuPrincipal::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    QWidget* focus = focusWidget();
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        // bCerrar is the cancel button; the text boxes keep Escape for
        // themselves, and it does nothing there.
        if (focus != mTextoCifrarDescifrar && focus != mTextoResultado) bCerrar->click();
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
