// The window's help with keys: the strength meter under the key field, which
// follows the key and the format and tells a screen reader its verdict but
// never the key; "Generar contraseña…" and its dialog; and the format last
// chosen, remembered from one run to the next and nothing else with it.
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include "keys/Strength.h"
#include "ui/Clipboard.h"
#include "ui/KeyField.h"
#include "ui/PassphraseDialog.h"
#include "ui/StrengthMeter.h"
#include "ui/TformMenuPrincipal.h"
#include "WindowFixture.h"

using namespace velvarin::ui;
using velvarin::frontend::Format;

namespace {

// The shapes of the generators' passphrases.
const QRegularExpression kVelvarinShape(QStringLiteral("^([2-9A-HJ-NP-Za-km-z]{4}-){5}[2-9A-HJ-NP-Za-km-z]{4}$"));
const QRegularExpression kAgeShape(QStringLiteral("^([a-z]{3,9}-){7}[a-z]{3,9}$"));

QByteArray SecretMark(QClipboard::Mode mode = QClipboard::Clipboard) {
    return QGuiApplication::clipboard()->mimeData(mode)->data(QString::fromLatin1(kPasswordManagerHint));
}

// Every accessible object under `root` and all the texts it tells.
QStringList AccessibleTexts(QAccessibleInterface* root) {
    QStringList texts;
    QList<QAccessibleInterface*> all{root};
    for (qsizetype i = 0; i < all.size(); ++i) {
        for (auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
            texts << all[i]->text(kind);
        }
        for (int c = 0; c < all[i]->childCount(); ++c) {
            if (QAccessibleInterface* child = all[i]->child(c)) all << child;
        }
    }
    return texts;
}

}  // namespace

class WindowKeysTest : public WindowFixture {
    Q_OBJECT
private:
    // As the window opens it: over the window, and the active one.
    static void Show(QDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    }

private slots:

    void meterFollowsTheKeyAndTheFormat() {
        if (!velvarin::keys::StrengthAvailable()) QSKIP("sin zxcvbn");
        TformMenuPrincipal& w = *window_;
        QVERIFY(!w.medFuerzaClave->isVisible());  // nothing for an empty key
        w.txtClave->setFocus();
        // Ten random letters: minutes where a guess costs one key expansion,
        // centuries behind scrypt.
        QTest::keyClicks(w.txtClave, QStringLiteral("vbqhxdjwkr"));
        QVERIFY(w.medFuerzaClave->isVisible());
        QCOMPARE(w.medFuerzaClave->LitCells(), 1);
        QVERIFY2(w.medFuerzaClave->text().startsWith(QStringLiteral("muy débil: se adivinaría en unos ")),
                 qPrintable(w.medFuerzaClave->text()));
        QTest::mouseClick(w.opAlgoritmoAge, Qt::LeftButton);
        QCOMPARE(w.medFuerzaClave->LitCells(), 3);
        QVERIFY(w.medFuerzaClave->text().startsWith(QStringLiteral("aceptable: se adivinaría en unos ")));
        // Cleared, it shows nothing again.
        QTest::keyClick(w.txtClave, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.txtClave, Qt::Key_Backspace);
        QVERIFY(!w.medFuerzaClave->isVisible());
        // A key of thousands of characters (the age field takes 32767) is
        // estimated on its start.
        w.txtClave->setText(QString(30000, u'x') + QStringLiteral("ñ"));
        QCOMPARE(w.medFuerzaClave->LitCells(), 1);
        QVERIFY(dialogs_->Untouched());
    }

    void screenReaderHearsTheVerdictNeverTheKey() {
        if (!velvarin::keys::StrengthAvailable()) QSKIP("sin zxcvbn");
        TformMenuPrincipal& w = *window_;
        const QString key = QStringLiteral("Zq7Xw9Jk2V");
        QTest::mouseClick(w.opAlgoritmoAge, Qt::LeftButton);
        w.txtClave->setFocus();
        QTest::keyClicks(w.txtClave, key);
        QAccessibleInterface* meter = QAccessible::queryAccessibleInterface(w.medFuerzaClave);
        QCOMPARE(meter->role(), QAccessible::StaticText);
        const QString verdict = w.medFuerzaClave->text().section(u':', 0, 0);
        QCOMPARE(meter->text(QAccessible::Name), QStringLiteral("Fuerza de la clave: ") + verdict);
        QCOMPARE(meter->text(QAccessible::Description),
                 QStringLiteral("En el formato age, la clave es ") + w.medFuerzaClave->text());
        QVERIFY(!meter->state().focusable);
        for (const QString& text : AccessibleTexts(QAccessible::queryAccessibleInterface(window_.get()))) {
            for (qsizetype i = 0; i + 3 <= key.size(); ++i) QVERIFY2(!text.contains(key.mid(i, 3)), qPrintable(text));
        }
    }

    void ctrlGAndTheContextMenuAskForAPassphraseOfTheChosenFormat() {
        TformMenuPrincipal& w = *window_;
        w.txtClave->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.txtClave);
        dialogs_->passphraseAnswers << QStringLiteral("7Kq4-Xm9p-2bzT-eR8w-Hn3c-vF6j");
        QTest::keyClick(w.txtClave, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(dialogs_->passphraseRequests, QList<Format>{Format::Velvarin});
        QCOMPARE(w.txtClave->text(), QStringLiteral("7Kq4-Xm9p-2bzT-eR8w-Hn3c-vF6j"));

        // The editor's own menu, and the entry after it; closed, the dialog
        // leaves the key as it was.
        w.opAlgoritmoAge->setChecked(true);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.txtClave->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.txtClave, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* generate = menu->actions().constLast();
        QCOMPARE(generate->text(), QStringLiteral("Generar contraseña…"));
        QCOMPARE(generate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QVERIFY(menu->actions().size() > 6);
        menu->close();
        generate->trigger();
        QCOMPARE(dialogs_->passphraseRequests, (QList<Format>{Format::Velvarin, Format::Age}));
        QCOMPARE(w.txtClave->text(), QStringLiteral("7Kq4-Xm9p-2bzT-eR8w-Hn3c-vF6j"));

        // Ctrl+G elsewhere asks for nothing.
        w.mTextoCifrarDescifrar->setFocus();
        QTest::keyClick(w.mTextoCifrarDescifrar, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(dialogs_->passphraseRequests.size(), 2);
    }

    void passphraseDialogShowsCopiesAndUsesANewPassphrase_data() {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QRegularExpression>("shape");
        QTest::newRow("Velvarin's format") << Format::Velvarin << kVelvarinShape;
        QTest::newRow("age") << Format::Age << kAgeShape;
    }
    void passphraseDialogShowsCopiesAndUsesANewPassphrase() {
        QFETCH(Format, format);
        QFETCH(QRegularExpression, shape);
        PassphraseDialog dialog(format, window_.get());
        Show(dialog);
        QLineEdit* field = dialog.txtContrasena;
        QVERIFY(field->isReadOnly());
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QVERIFY(field->font().pixelSize() > window_->font().pixelSize());
        QVERIFY2(shape.match(field->text()).hasMatch(), qPrintable(field->text()));
        QVERIFY(dialog.lblAviso->text().contains(QStringLiteral("no hay forma de recuperarla")));
        const std::pair<QPushButton*, int> buttons[] = {
            {dialog.bOtra, Qt::Key_O}, {dialog.bCopiar, Qt::Key_C}, {dialog.bUsar, Qt::Key_U}};
        for (const auto& [button, letter] : buttons) {
            QCOMPARE(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | letter));
        }

        // Another one each time.
        const QString first = field->text();
        QTest::keyClick(field, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(field->text() != first);
        QVERIFY(shape.match(field->text()).hasMatch());

        // Copied by its button or by Ctrl+C in the field, and selected there:
        // marked secret every way.
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        dialog.bCopiar->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), field->text());
        QCOMPARE(SecretMark(), QByteArray("secret"));
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        field->setFocus();
        field->setSelection(0, 9);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), field->text().left(9));
        QCOMPARE(SecretMark(), QByteArray("secret"));
        if (QGuiApplication::clipboard()->supportsSelection()) {
            QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
            QCOMPARE(SecretMark(QClipboard::Selection), QByteArray("secret"));
        }

        // Usar: the passphrase shown, and the dialog closes.
        const QString shown = field->text();
        QTest::keyClick(field, Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromUtf8(dialog.TakePassphrase().View()), shown);
    }

    void escapeClosesThePassphraseDialog() {
        PassphraseDialog dialog(Format::Age, window_.get());
        Show(dialog);
        QTest::keyClick(dialog.txtContrasena, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void formatChosenLastIsRememberedAndNothingElse() {
        QVERIFY(window_->opAlgoritmoAES->isChecked());  // Velvarin's own on the very first start
        QTest::mouseClick(window_->opAlgoritmoAge, Qt::LeftButton);
        window_->txtClave->setText(QStringLiteral("Qz7-clave-distintiva"));
        window_->mTextoCifrarDescifrar->setPlainText(QStringLiteral("texto-distintivo"));
        RestartWindow();
        TformMenuPrincipal& w = *window_;
        QVERIFY(w.opAlgoritmoAge->isChecked());
        QCOMPARE(w.txtClave->maxLength(), 32767);  // the age field's length
        QCOMPARE(QApplication::focusWidget(), w.opAlgoritmoAge);
        QVERIFY(w.txtClave->text().isEmpty());

        // The keyboard's choice too; one format made at start is no choice.
        w.opAlgoritmoAES->setFocus();
        QTest::keyClick(w.opAlgoritmoAES, Qt::Key_Space);
        QVERIFY(w.opAlgoritmoAES->isChecked());
        RestartWindow();
        QVERIFY(window_->opAlgoritmoAES->isChecked());
        QCOMPARE(window_->txtClave->maxLength(), 32);

        // One setting, and no trace of the key or the text in any file.
        QCOMPARE(QSettings(QStringLiteral("Velvarin"), QStringLiteral("velvarin")).allKeys(),
                 QStringList{QStringLiteral("cifrado/formato")});
        const QString folder =
            QFileInfo(QSettings(QStringLiteral("Velvarin"), QStringLiteral("velvarin")).fileName()).path();
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            QVERIFY(!content.contains("distintiv"));
        }
    }
};

QTEST_MAIN(WindowKeysTest)
#include "WindowKeysTest.moc"
