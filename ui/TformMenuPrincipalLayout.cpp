// The window's controls and where they stand: built once, as data, when the
// window is made. Each control's place is given in pixels from its parent's
// top-left corner at 96 pixels per inch, and scaled with the desktop.
#include <QButtonGroup>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include "frontend/Format.h"
#include "ui/AnchorLayout.h"
#include "ui/Appearance.h"
#include "ui/InputBox.h"
#include "ui/KeyField.h"
#include "ui/LinkLabel.h"
#include "ui/ResultView.h"
#include "ui/SaveDialog.h"
#include "ui/StrengthMeter.h"
#include "ui/TextBox.h"
#include "ui/TformMenuPrincipal.h"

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

template <class Box>
Box* MakeTextBox(QWidget* parent, const char* name) {
    auto* box = new Box(parent);
    box->setObjectName(QLatin1String(name));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

QString WebHost() { return QUrl(QStringLiteral(VELVARIN_WEB_ADDRESS)).host(); }

}  // namespace

void TformMenuPrincipal::BuildLayout() {
    RegisterGlyphs();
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
    opAlgoritmoAge->setVisible(frontend::AgeBuiltIn());  // a build without libcrypto has no age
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

    txtClave = new KeyField(GroupBox2);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    txtClave->setMaxLength(kLegacyKeyLength);
    txtClave->setEchoMode(QLineEdit::Password);
    auto* keyStyle = new WindowStyle;
    keyStyle->setParent(txtClave);
    txtClave->setStyle(keyStyle);
    group2->Place(txtClave, {39, 29, 322, 21}, kLeftTop);
    // In the row between the key field and the input box's label, starting
    // under the key field; shown while the field holds a key.
    medFuerzaClave = new StrengthMeter(GroupBox2);
    medFuerzaClave->setObjectName(QStringLiteral("medFuerzaClave"));
    medFuerzaClave->hide();
    group2->Place(medFuerzaClave, {39, 50, 618, 14}, kLeftTopRight);

    mTextoCifrarDescifrar = MakeTextBox<InputBox>(GroupBox2, "mTextoCifrarDescifrar");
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
    mTextoResultado = new ResultView(GroupBox3);
    mTextoResultado->setObjectName(QStringLiteral("mTextoResultado"));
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
    resize(Scaled(kClientSize.width(), scale), Scaled(kClientSize.height(), scale));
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

}  // namespace velvarin::ui
