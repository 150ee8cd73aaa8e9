// What assistive technology reads from the window: every control's name,
// role and description, and never the key.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ui/TformMenuPrincipal.h"
#include "WindowFixture.h"

using namespace velvarin::ui;

namespace {

// Every accessible object under `root`, the root first.
QList<QAccessibleInterface*> Tree(QAccessibleInterface* root) {
    // Walks the accessible tree breadth first by appending children to the list being scanned,
    // which is why it loops by index rather than with a range-for. A root with children A and B,
    // each with one child, gives root, A, B, A's child, B's child. Null children are skipped.
    QList<QAccessibleInterface*> all{root};
    for (qsizetype i = 0; i < all.size(); ++i) {
        for (int c = 0; c < all[i]->childCount(); ++c) {
            if (QAccessibleInterface* child = all[i]->child(c)) all << child;
        }
    }
    return all;
}

// Linear search for the node whose object() is `object`. The first match is returned, and null
// means no node in `tree` wraps that object.
QAccessibleInterface* Find(const QList<QAccessibleInterface*>& tree, const QObject* object) {
    for (QAccessibleInterface* node : tree) {
        if (node->object() == object) return node;
    }
    return nullptr;
}

// Everything an accessible object tells about itself as text.
QStringList TextsOf(QAccessibleInterface* node) {
    QStringList texts;
    // Every text kind is collected, empty ones included, so a leak through any role text is
    // caught.
    for (auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
                      QAccessible::Accelerator}) {
        texts << node->text(kind);
    }
    // Only text-bearing nodes have this interface. For those, it reads the whole text, then the
    // character, word and line text at every offset, then each selection. A 10-character field
    // gives 30 offset reads.
    if (QAccessibleTextInterface* text = node->textInterface()) {
        const int count = text->characterCount();
        texts << text->text(0, count);
        int start = 0, end = 0;
        for (int offset = 0; offset < count; ++offset) {
            for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary}) {
                texts << text->textAtOffset(offset, boundary, &start, &end);
            }
        }
        for (int s = 0; s < text->selectionCount(); ++s) {
            text->selection(s, &start, &end);
            texts << text->text(start, end);
        }
    }
    return texts;
}

}  // namespace

class AccessibilityTest : public WindowFixture {
    Q_OBJECT
private slots:
    // Runs before each test slot, so every test starts from a freshly opened window with its tree
    // captured once.
    void init() {
        OpenWindow();
        tree_ = Tree(QAccessible::queryAccessibleInterface(window_.get()));
    }

    void namesRolesAndDescriptions() {
        TformMenuPrincipal& w = *window_;
        // nullptr for the name accepts any non-empty name, as for Label14. An empty description
        // string requires an empty description, as for groups and labels.
        const struct {
            QWidget* control;
            QAccessible::Role role;
            const char* name;
            const char* description;  // nullptr: any, but not empty; a group says only its name
        } expected[] = {
            {w.GroupBox1, QAccessible::Grouping, "Algoritmo de cifrado", ""},
            {w.opAlgoritmoAES, QAccessible::RadioButton, "AES-256 con codificación base64", nullptr},
            {w.opAlgoritmoAge, QAccessible::RadioButton, "age con contraseña (scrypt, autenticado)", nullptr},
            {w.GroupBox2, QAccessible::Grouping, "Clave y texto a cifrar / descifrar", ""},
            {w.txtClave, QAccessible::EditableText, "Clave", nullptr},
            {w.mTextoCifrarDescifrar, QAccessible::EditableText, "Texto a cifrar / descifrar", nullptr},
            {w.GroupBox3, QAccessible::Grouping, "Resultado", ""},
            {w.mTextoResultado, QAccessible::EditableText, "Resultado", nullptr},
            {w.bCopiarTextoCifrar, QAccessible::Button, "Copiar",
             "Copia el contenido del texto a cifrar/descifrar al portapapeles de Windows"},
            {w.bGuardarTextoCD, QAccessible::Button, "Guardar",
             "Guardar el texto a encriptar/desencriptar en un documento de texto"},
            {w.bCifrar, QAccessible::Button, "Cifrar", "Cifra el texto introducido según la clave indicada"},
            {w.bDescrifrar, QAccessible::Button, "Descifrar", "Descifra el texto introducido según la clave indicada"},
            {w.bCopiarTextoCifrado, QAccessible::Button, "Copiar",
             "Copia el contenido del resultado al portapapeles de Windows"},
            {w.bGuardarTextoResultado, QAccessible::Button, "Guardar",
             "Guardar el texto del resultado en un documento de texto"},
            {w.bCerrar, QAccessible::Button, "Cerrar aplicación", "Cierra esta aplicación"},
            {w.Label3, QAccessible::StaticText, "La clave es necesaria para cifrar y descifrar el texto", ""},
            {w.Label14, QAccessible::StaticText, nullptr, nullptr},
        };
        for (const auto& e : expected) {
            // The object name goes into each failure message, so a failing row can be told apart
            // from the others, including the two "Copiar" buttons and the two "Guardar" buttons.
            const QByteArray what = e.control->objectName().toUtf8();
            QAccessibleInterface* node = Find(tree_, e.control);
            QVERIFY2(node, what);
            QVERIFY2(node->role() == e.role, what);
            if (e.name) {
                QCOMPARE(node->text(QAccessible::Name), QString::fromUtf8(e.name));
            } else {
                QVERIFY2(!node->text(QAccessible::Name).isEmpty(), what);
            }
            if (e.description) {
                QCOMPARE(node->text(QAccessible::Description), QString::fromUtf8(e.description));
            } else {
                QVERIFY2(!node->text(QAccessible::Description).isEmpty(), what);
            }
        }
        // Each control that takes the focus says what it is.
        for (QAccessibleInterface* node : tree_) {
            // This second pass covers controls that are missing from the table. Any node that can
            // take the focus must have both a name and a description.
            if (!node->state().focusable) continue;
            QVERIFY2(!node->text(QAccessible::Name).isEmpty(), qPrintable(node->object()->objectName()));
            QVERIFY2(!node->text(QAccessible::Description).isEmpty(), qPrintable(node->object()->objectName()));
        }
    }

    void labelsAreTheirFieldsBuddies() {
        QCOMPARE(window_->Label1->buddy(), window_->txtClave);
        QCOMPARE(window_->Label2->buddy(), window_->mTextoCifrarDescifrar);
    }

    // Typed, pasted, selected: the key shows nowhere in the tree.
    void keyNeverExposed() {
        TformMenuPrincipal& w = *window_;
        const QString key = QStringLiteral("Zq7Xw9Jk2V");
        w.txtClave->setFocus();
        // The key is typed as keystrokes and then selected, so the selection path of TextsOf is
        // exercised as well.
        QTest::keyClicks(w.txtClave, key);
        w.txtClave->selectAll();
        QCOMPARE(w.txtClave->text(), key);

        QAccessibleInterface* field = Find(tree_, w.txtClave);
        QVERIFY(field->state().passwordEdit);
        QVERIFY(field->state().focused);
        // Unlike tree_ from init, this tree is built again after the typing, so it reflects the
        // window as it is now.
        for (QAccessibleInterface* node : Tree(QAccessible::queryAccessibleInterface(window_.get()))) {
            for (const QString& text : TextsOf(node)) {
                // Any three neighbouring characters of the key would give part of it away.
                for (qsizetype i = 0; i + 3 <= key.size(); ++i) {
                    // This checks every window of three characters. The 10-character key gives
                    // eight: "Zq7", "q7X" and so on up to "k2V".
                    QVERIFY2(!text.contains(key.mid(i, 3)), qPrintable(node->object()->objectName() + QStringLiteral(": ") + text));
                }
            }
        }
    }

private:
    // Filled by init before each test and read by Find.
    QList<QAccessibleInterface*> tree_;
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
