// The eight commands of the main window, with its dialogs answered by a fake.
#include <QClipboard>
#include <QMimeData>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "BoxAccess.h"
#include "TestFiles.h"
#include "envelope/Envelope.h"
#include "ui/BoxText.h"
#include "ui/SaveDialog.h"
#include "ui/TformMenuPrincipal.h"
#include "WindowFixture.h"

using namespace velvarin;
using namespace velvarin::ui;

namespace {

// Prompt expected when encrypting with an empty key. The keyboard test also relies on it: because
// its key field stays empty, an accelerator that reaches the encrypt command shows exactly this
// prompt, and that is how the test tells which command ran.
const QString kEncryptKeyPrompt =
    QStringLiteral("Debe introducir la clave para la encriptación, la misma que utilizará para desencriptar.");
// Decrypt counterpart of the key prompt. In the keyboard test it marks that the decrypt command
// ran.
const QString kDecryptKeyPrompt =
    QStringLiteral("Debe introducir la clave de desencriptación, la misma que utilizó para encriptar.");
// The text prompts only appear once a key is present, because the key is checked first. The "both
// missing" rows below expect the key prompt, not this one.
const QString kEncryptTextPrompt = QStringLiteral("Debe introducir el texto a cifrar.");
const QString kDecryptTextPrompt = QStringLiteral("Debe introducir el texto a descifrar.");

// An encrypted text as a box shows it: Base64 lines, each followed by a line break.
QString EncryptedBoxText(const QByteArray& plain, const QByteArray& key) {
    // The expected box text comes from a direct call to CifrarCadena on bytes already in the box's
    // encoding. Reading the output as Latin-1 turns each byte into one character, and the CR LF
    // pairs are folded to single line breaks as the box stores them.
    return QString::fromLatin1(CifrarCadena(plain.toStdString(), key.toStdString())).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

// Receives the addresses the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each URL the slot receives, in order of arrival. The web link test compares this against a
    // one-element list, so opening the address twice would fail it.
    QList<QUrl> opened;
public slots:
    // The slot name must match the "open" string passed to setUrlHandler, since QDesktopServices
    // calls the handler through that method name.
    void open(const QUrl& url) { opened << url; }
};

// Drives the window through window_ and answers its dialogs through dialogs_, both from
// WindowFixture. dialogs_ records prompts, questions, errors and save requests, which the tests
// compare against expected lists.
class WindowCommandsTest : public WindowFixture {
    Q_OBJECT
private:
    // One temporary folder serves the whole run. cleanup empties it after each test function, so
    // the tests that count files in it start from nothing.
    QTemporaryDir dir_;

    // Looks widgets up by object name, so data rows can name them as strings. A name that matches
    // nothing gives null, and the comparisons that use it then fail.
    QWidget* Named(const QString& name) { return window_->findChild<QWidget*>(name); }
    QPushButton* ButtonNamed(const QString& name) { return window_->findChild<QPushButton*>(name); }
    // Input and Result both read the boxes through BoxTextOf, so every comparison sees the two
    // boxes the same way.
    QString Input() const { return BoxTextOf(*window_->mTextoCifrarDescifrar); }
    QString Result() const { return BoxTextOf(*window_->mTextoResultado); }
    // Waits with QTRY_COMPARE until the application reports the widget as focused, because focus
    // changes can be delivered through the event loop. If focus never arrives, the calling test
    // fails here.
    void Focus(QWidget* widget) {
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
    }

private slots:
    // Runs before every test function and every data row. Each row therefore gets a fresh window,
    // so remembered state such as the save dialog's last name does not carry over between rows.
    void init() {
        OpenWindow();
        QVERIFY(dir_.isValid());
    }
    // removeRecursively deletes the folder itself along with its files. mkpath recreates the same
    // path so dir_ stays usable for the next test.
    void cleanup() {
        CloseWindow();
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    // Each row gives the text and key as typed, plus the bytes they must become. For example "ñ"
    // becomes 0xF1, "€" becomes 0x80 and a line break becomes CR LF.
    void encryptShowsTheEncryptedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("textBytes");  // Windows-1252, CR LF
        QTest::addColumn<QByteArray>("keyBytes");
        QTest::newRow("one word") << "hola" << "clave" << QByteArray("hola") << QByteArray("clave");
        QTest::newRow("accents, euro, two lines")
            << "Año nuevo\n€ 100" << "contraseña" << QByteArray("A\xF1o nuevo\r\n\x80 100") << QByteArray("contrase\xF1" "a");
        // A lone line break and a single space are both non-empty, so neither prompt appears even
        // though there is nothing visible to encrypt.
        QTest::newRow("only a line break, a space as key") << "\n" << " " << QByteArray("\r\n") << QByteArray(" ");
        QTest::newRow("key of 32") << QString(100, u'x') << QString(32, u'k') << QByteArray(100, 'x')
                                   << QByteArray(32, 'k');
    }
    // Encrypts through the button, checks the result against a direct call, then decrypts that
    // result twice: once as shown, once with every line break removed.
    void encryptShowsTheEncryptedText() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QByteArray, textBytes);
        QFETCH(QByteArray, keyBytes);
        TformMenuPrincipal& w = *window_;
        w.txtClave->setText(key);
        w.mTextoCifrarDescifrar->setPlainText(text);
        QTest::mouseClick(w.bCifrar, Qt::LeftButton);
        // Equality here shows the window converts the typed text and key to the same bytes that
        // the data row lists.
        QCOMPARE(Result(), EncryptedBoxText(textBytes, keyBytes));
        QVERIFY(Result().endsWith(u'\n'));
        // The command leaves the key and the input unchanged, and focus stays on the button that
        // was clicked.
        QCOMPARE(w.txtClave->text(), key);
        QCOMPARE(Input(), text);
        QCOMPARE(QApplication::focusWidget(), w.bCifrar);
        QVERIFY(dialogs_->Untouched());

        // Decrypting the result gives the text back.
        w.mTextoCifrarDescifrar->setPlainText(Result());
        // The result box is filled with "anterior" first, so the comparison after decrypting
        // proves the command overwrote it.
        w.mTextoResultado->setPlainText(QStringLiteral("anterior"));
        QTest::mouseClick(w.bDescrifrar, Qt::LeftButton);
        QCOMPARE(Result(), text);
        // So does the encrypted text without its line ends.
        w.mTextoCifrarDescifrar->setPlainText(Input().remove(u'\n'));
        w.mTextoResultado->clear();
        // click() here, after mouseClick above, exercises both ways of pressing the button.
        w.bDescrifrar->click();
        QCOMPARE(Result(), text);
        QVERIFY(dialogs_->Untouched());
    }

    // A box holds no zero character: it shows the text up to the first, and
    // a prompt says so.
    void decryptedTextEndsAtItsFirstZeroByte_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("prompt");
        // %1 is the 1-based position of the first zero in the shown text. For "ab\0cd" the zero
        // follows two characters, so the position is 3.
        const QString prompt = QStringLiteral(
            "El texto descifrado contiene datos binarios a partir de la posición %1: el cuadro de resultado solo lo "
            "muestra hasta ahí.");
        QTest::newRow("zero inside") << QByteArray("ab\0cd", 5) << "ab" << prompt.arg(3);
        // A zero as the first byte leaves nothing to show and gives position 1.
        QTest::newRow("zero first") << QByteArray("\0abc", 4) << "" << prompt.arg(1);
        // CR LF counts as one character of the box text. "a\r\nb" shows as "a\nb", three
        // characters, so the zero after it is at position 4 rather than 5.
        QTest::newRow("zero after a line end") << QByteArray("a\r\nb\0", 5) << "a\nb" << prompt.arg(4);
        // A lone CR and a lone LF each become one line break. With no zero present, no prompt
        // appears.
        QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc") << "a\nb\nc" << "";
    }
    void decryptedTextEndsAtItsFirstZeroByte() {
        QFETCH(QByteArray, plain);
        QFETCH(QString, shown);
        QFETCH(QString, prompt);
        window_->txtClave->setText(QStringLiteral("clave"));
        window_->mTextoCifrarDescifrar->setPlainText(EncryptedBoxText(plain, "clave"));
        window_->mTextoResultado->setPlainText(QStringLiteral("anterior"));
        window_->bDescrifrar->click();
        QCOMPARE(window_->mTextoResultado->toPlainText(), shown);
        // Only the prompt list may change: it must be empty, or hold exactly the one zero-byte
        // prompt.
        QCOMPARE(dialogs_->prompts, prompt.isEmpty() ? QStringList() : QStringList{prompt});
        QVERIFY(dialogs_->questions.isEmpty() && dialogs_->errors.isEmpty());
    }

    // A wrong key or a damaged text: a question, and what deciphered is
    // shown only on "Sí"; "No" leaves the result box as it was.
    void wrongKeyOrDamageAsks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("yes");
        // 200 bytes rather than the 192 of wrongKeyOnWholeBlocksIsNotSeen, so the text has fill
        // that a wrong key spoils and the check can notice.
        const QString encrypted = EncryptedBoxText(QByteArray(200, 'a'), "clave");
        QTest::newRow("wrong key, no") << encrypted << "otra" << false;
        QTest::newRow("wrong key, yes") << encrypted << "otra" << true;
        // "BQAAAA==": a length of 5 and no blocks.
        QTest::newRow("header longer than the data, no") << "BQAAAA==" << "clave" << false;
        QTest::newRow("header longer than the data, yes") << "BQAAAA==" << "clave" << true;
    }
    void wrongKeyOrDamageAsks() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, yes);
        window_->txtClave->setText(key);
        window_->mTextoCifrarDescifrar->setPlainText(text);
        window_->mTextoResultado->setPlainText(QStringLiteral("anterior"));
        // The fake answers the single question with this value: true stands for "Sí".
        dialogs_->questionAnswers = {yes};
        // Runs while the fake question is open. It checks that the result box still shows its old
        // text before the user has answered.
        dialogs_->whileOpen = [this] { QCOMPARE(Result(), QStringLiteral("anterior")); };
        window_->bDescrifrar->click();
        QCOMPARE(dialogs_->questions.size(), 1);
        QCOMPARE(dialogs_->questions[0].caption, QStringLiteral("Velvarin"));
        QCOMPARE(dialogs_->questions[0].text,
                 QStringLiteral("La clave no es correcta, o el texto cifrado está dañado. ¿Mostrar de todos modos lo "
                                "que se ha podido descifrar?"));
        QVERIFY(dialogs_->errors.isEmpty());
        if (!yes) {
            // Answering "No" leaves the old result in place and shows no further prompt.
            QCOMPARE(Result(), QStringLiteral("anterior"));
            QVERIFY(dialogs_->prompts.isEmpty());
            return;
        }
        // What deciphered, cut at a zero byte (and then said so).
        std::string recovered;
        // What deciphered is recomputed independently with RecoverPlainText. That call must yield
        // a value for the damaged or wrong-key input.
        QVERIFY(RecoverPlainText(BoxTextToBytes(text), key.toStdString(), recovered).has_value());
        QCOMPARE(Result(), BytesToBoxText(recovered));
        // A second prompt follows the question only when the recovered bytes hold a zero, by the
        // same rule as in the zero-byte test.
        QCOMPARE(dialogs_->prompts.size(), recovered.find('\0') == std::string::npos ? 0 : 1);
    }

    // A text quoted in a mail decrypts as it was, and one with a wrong key
    // still asks first.
    void quotedMailTextDecrypts() {
        // The encrypted text ends with a line break, so the last split element is empty. It still
        // gets a "> > " prefix, adding a final quote-only line.
        const QStringList lines = EncryptedBoxText(QByteArray(200, 'a'), "clave").split(u'\n');
        QString quoted;
        for (const QString& line : lines) quoted += QStringLiteral("> > ") + line + u'\n';
        window_->txtClave->setText(QStringLiteral("clave"));
        // A leading line holding only ">" mimics a quoted blank line. The quote marks must be
        // ignored when decrypting.
        window_->mTextoCifrarDescifrar->setPlainText(QStringLiteral(">\n") + quoted);
        window_->bDescrifrar->click();
        QVERIFY(dialogs_->Untouched());
        QCOMPARE(Result(), QString(200, u'a'));
        // The same quoted input with a wrong key must still reach the fill check and ask, which
        // shows the quote marks were stripped before decrypting.
        window_->txtClave->setText(QStringLiteral("otra"));
        window_->bDescrifrar->click();
        QCOMPARE(dialogs_->questions.size(), 1);
    }

    // With whole blocks there is no fill to check: the text is shown.
    void wrongKeyOnWholeBlocksIsNotSeen() {
        // 192 bytes fill whole blocks, so no fill remains for a wrong key to spoil.
        const QByteArray plain(192, 'a');
        window_->txtClave->setText(QStringLiteral("otra"));
        window_->mTextoCifrarDescifrar->setPlainText(EncryptedBoxText(plain, "clave"));
        window_->bDescrifrar->click();
        QVERIFY(dialogs_->questions.isEmpty() && dialogs_->errors.isEmpty());
        // The exact output of a wrong key is not predicted here. It is only required to differ
        // from the original text while raising no dialog.
        QVERIFY(Result() != QString::fromLatin1(plain));
    }

    void missingKeyOrTextIsPrompted_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("focusAfterwards");
        // The key is checked before the text. With both missing, only the key prompt appears and
        // focus goes to txtClave.
        QTest::newRow("encrypt, both missing") << "bCifrar" << "" << "" << kEncryptKeyPrompt << "txtClave";
        QTest::newRow("encrypt, key missing") << "bCifrar" << "" << "texto" << kEncryptKeyPrompt << "txtClave";
        QTest::newRow("encrypt, text missing")
            << "bCifrar" << "clave" << "" << kEncryptTextPrompt << "mTextoCifrarDescifrar";
        QTest::newRow("decrypt, both missing") << "bDescrifrar" << "" << "" << kDecryptKeyPrompt << "txtClave";
        QTest::newRow("decrypt, text missing")
            << "bDescrifrar" << "clave" << "" << kDecryptTextPrompt << "mTextoCifrarDescifrar";
    }
    void missingKeyOrTextIsPrompted() {
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, prompt);
        QFETCH(QString, focusAfterwards);
        window_->txtClave->setText(key);
        window_->mTextoCifrarDescifrar->setPlainText(text);
        window_->mTextoResultado->setPlainText(QStringLiteral("anterior"));
        // The button is looked up by the object name in the data row and clicked with the mouse.
        QTest::mouseClick(ButtonNamed(button), Qt::LeftButton);
        QCOMPARE(dialogs_->prompts, QStringList{prompt});
        // Focus moves to the field that still needs filling, as named by the row.
        QCOMPARE(QApplication::focusWidget(), Named(focusAfterwards));
        // A prompted command changes nothing: the result, the key and the input stay as they were.
        QCOMPARE(Result(), QStringLiteral("anterior"));
        QCOMPARE(window_->txtClave->text(), key);
        QCOMPARE(Input(), text);
    }

    // Replaced silently, as a plain code-page conversion would do, such a
    // character would be lost: the text would not decrypt to what was typed.
    void characterOutsideWindows1252IsNamed_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("focusAfterwards");
        QTest::addColumn<QString>("selected");
        // The key is masked: the prompt gives the place, never the character.
        const auto keyPrompt = [](int position) {
            return QStringLiteral("La clave contiene, en la posición %1, un carácter que no existe en Windows-1252, "
                                  "el juego de caracteres de los textos cifrados. Escriba la clave sin ese carácter.")
                .arg(position);
        };
        QTest::newRow("in the key") << "bCifrar" << "cl\u0151ve" << "hola" << keyPrompt(3) << "txtClave" << "";
        // Key and text are both invalid, but only the key prompt appears, because the key is
        // checked first.
        QTest::newRow("key before text") << "bDescrifrar" << "\u0151" << "\u0151" << keyPrompt(1) << "txtClave" << "";
        QTest::newRow("in the text to encrypt")
            << "bCifrar" << "clave" << "línea 1\nmás \u0151 aquí"
            << QStringLiteral("El texto a cifrar contiene el carácter «ő» (U+0151) en la línea 2, columna 5, que no "
                              "existe en Windows-1252, el juego de caracteres de los textos cifrados. Cámbielo o "
                              "quítelo para poder cifrar el texto.")
            << "mTextoCifrarDescifrar" << "\u0151";
        // The character lies outside the Basic Multilingual Plane and takes two UTF-16 units. It
        // is still reported as one character at column 5, and the selection covers both units.
        QTest::newRow("in the text to decrypt")
            << "bDescrifrar" << "clave" << "AAAA\U0001F600"
            << QStringLiteral("El texto a descifrar contiene el carácter «\U0001F600» (U+1F600) en la línea 1, "
                              "columna 5, que no existe en Windows-1252, el juego de caracteres de los textos "
                              "cifrados. Cámbielo o quítelo para poder descifrar el texto.")
            << "mTextoCifrarDescifrar" << "\U0001F600";
    }
    void characterOutsideWindows1252IsNamed() {
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, prompt);
        QFETCH(QString, focusAfterwards);
        QFETCH(QString, selected);
        window_->txtClave->setText(key);
        window_->mTextoCifrarDescifrar->setPlainText(text);
        window_->mTextoResultado->setPlainText(QStringLiteral("anterior"));
        ButtonNamed(button)->click();
        QCOMPARE(dialogs_->prompts, QStringList{prompt});
        QCOMPARE(QApplication::focusWidget(), Named(focusAfterwards));
        // Only the text rows check a selection. The key rows leave selected empty because the key
        // prompt never shows or selects the character.
        if (!selected.isEmpty()) QCOMPARE(window_->mTextoCifrarDescifrar->textCursor().selectedText(), selected);
        QCOMPARE(Result(), QStringLiteral("anterior"));
        QVERIFY(dialogs_->errors.isEmpty());
    }

    void failedDecryptionIsShownAndChangesNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("not Base64") << "esto no es base64" << "Stream read error.";
        // This row gives the same stream error as text that is not Base64 at all.
        QTest::newRow("three bytes") << "AAAA" << "Stream read error.";
    }
    void failedDecryptionIsShownAndChangesNothing() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        TformMenuPrincipal& w = *window_;
        w.txtClave->setText(QStringLiteral("clave"));
        w.mTextoCifrarDescifrar->setPlainText(text);
        w.mTextoResultado->setPlainText(QStringLiteral("anterior"));
        // Starts as a non-null pointer that is never dereferenced. If the error box never opens,
        // it stays non-null and the check below fails, so that check proves both that the box
        // opened and that no override cursor was set at that moment.
        const QCursor* cursorWhileShown = reinterpret_cast<const QCursor*>(1);
        // Runs while the fake error box is open and records the override cursor at that instant.
        dialogs_->whileOpen = [&] { cursorWhileShown = QApplication::overrideCursor(); };
        QTest::mouseClick(w.bDescrifrar, Qt::LeftButton);
        QCOMPARE(dialogs_->errors.size(), 1);
        QCOMPARE(dialogs_->errors[0].caption, QStringLiteral("Velvarin"));
        QCOMPARE(dialogs_->errors[0].text, message);
        QVERIFY(!cursorWhileShown);  // the wait cursor is gone before the box shows
        QCOMPARE(Result(), QStringLiteral("anterior"));
        QCOMPARE(Input(), text);

        // The window works on.
        w.mTextoCifrarDescifrar->setPlainText(QStringLiteral("hola"));
        QTest::mouseClick(w.bCifrar, Qt::LeftButton);
        QCOMPARE(Result(), EncryptedBoxText("hola", "clave"));
        QCOMPARE(dialogs_->errors.size(), 1);
    }

    void emptyEncryptedTextDecryptsToEmpty() {
        window_->txtClave->setText(QStringLiteral("cualquiera"));
        // This input must decrypt to an empty text without any dialog. The key is irrelevant to
        // that outcome.
        window_->mTextoCifrarDescifrar->setPlainText(QStringLiteral("AAAAAA==\n"));
        window_->mTextoResultado->setPlainText(QStringLiteral("anterior"));
        window_->bDescrifrar->click();
        QCOMPARE(Result(), QString());
        QVERIFY(dialogs_->Untouched());
    }

    void waitCursorWhileTheOperationRuns() {
        QList<int> shapes;
        // Records the override cursor shape at every change of the result box, or -1 when none is
        // set. Every entry must be the wait cursor.
        connect(window_->mTextoResultado, &ResultView::textChanged, this, [&] {
            const QCursor* cursor = QApplication::overrideCursor();
            shapes << (cursor ? cursor->shape() : -1);
        });
        window_->txtClave->setText(QStringLiteral("clave"));
        window_->mTextoCifrarDescifrar->setPlainText(QStringLiteral("hola"));
        window_->bCifrar->click();
        // Guards against a vacuous pass: the result box changed at least once.
        QVERIFY(!shapes.isEmpty());
        for (int shape : shapes) QCOMPARE(shape, int(Qt::WaitCursor));
        // The wait cursor is removed once the command finishes.
        QVERIFY(!QApplication::overrideCursor());
    }

    void copyPutsTheWholeBoxOnTheClipboard_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("secret");  // kept out of clipboard managers' history
        // The trailing space and the line break are copied as they are, not trimmed.
        QTest::newRow("input") << "bCopiarTextoCifrar" << "mTextoCifrarDescifrar" << "dos\nlíneas € "
                               << "dos\nlíneas € " << true;
        QTest::newRow("result, no-break space kept")
            << "bCopiarTextoCifrado" << "mTextoResultado" << "a\u00A0b\n" << "a\u00A0b\n" << true;
        // Copying an empty box does not touch the clipboard, so it still holds "antes" and carries
        // no hint.
        QTest::newRow("empty box leaves the clipboard")
            << "bCopiarTextoCifrado" << "mTextoResultado" << "" << "antes" << false;
        // Rows whose text has the shape of an encrypted text are copied without the secret hint.
        // Any other text is marked secret.
        const QString encrypted = EncryptedBoxText("hola", "clave");
        QTest::newRow("encrypted result") << "bCopiarTextoCifrado" << "mTextoResultado" << encrypted << encrypted
                                          << false;
        QTest::newRow("encrypted input, to decrypt")
            << "bCopiarTextoCifrar" << "mTextoCifrarDescifrar" << encrypted << encrypted << false;
        const QString severalLines = EncryptedBoxText(QByteArray(200, 'x'), "clave");
        QTest::newRow("encrypted result of several lines")
            << "bCopiarTextoCifrado" << "mTextoResultado" << severalLines << severalLines << false;
        const QString armored = QStringLiteral(
            "-----BEGIN AGE ENCRYPTED FILE-----\nYWdlLWVuY3J5cHRpb24ub3JnL3Yx\n-----END AGE ENCRYPTED FILE-----\n");
        QTest::newRow("armored age result") << "bCopiarTextoCifrado" << "mTextoResultado" << armored << armored << false;
        const QString base64Word = QStringLiteral("SG9sYQ==");  // Base64, but no length header and blocks
        // This row is Base64 but has no length header and blocks, so it is not taken for an
        // encrypted text and gets the hint.
        QTest::newRow("Base64 that is no encrypted text")
            << "bCopiarTextoCifrado" << "mTextoResultado" << base64Word << base64Word << true;
    }
    void copyPutsTheWholeBoxOnTheClipboard() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QFETCH(bool, secret);
        // Both boxes are reached as QAbstractScrollArea, the type SetText, SelectionOf and TextOf
        // take. That covers the input and the result box alike.
        auto* edit = window_->findChild<QAbstractScrollArea*>(box);
        SetText(edit, text);
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        // Focus is placed in the key field first, so the test can check that copying leaves focus
        // there.
        Focus(window_->txtClave);
        ButtonNamed(button)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        // The hint entry must read "secret" for secret rows and be absent otherwise; absent reads
        // as an empty QByteArray.
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
                 secret ? QByteArray("secret") : QByteArray());
        // After copying, the whole box is selected: from 0 to the full text length.
        const auto [start, end] = SelectionOf(edit);
        QCOMPARE(start, 0);
        QCOMPARE(end, TextOf(edit).size());
        QCOMPARE(QApplication::focusWidget(), window_->txtClave);
        QVERIFY(dialogs_->Untouched());
    }

    void saveWritesTheBoxByteForByte_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // "í" becomes 0xED, the line break becomes CR LF and "€" becomes 0x80. No line end is
        // added after the last line.
        QTest::newRow("input, no line end added") << "bGuardarTextoCD" << "mTextoCifrarDescifrar"
                                                  << "línea 1\nlínea 2 €" << QByteArray("l\xEDnea 1\r\nl\xEDnea 2 \x80");
        // Saving an empty box over the old file leaves a file of zero bytes.
        QTest::newRow("result, empty over an old file") << "bGuardarTextoResultado" << "mTextoResultado" << ""
                                                         << QByteArray();
        // An encrypted text shown in the box saves as exactly CifrarCadena's bytes, with its CR LF
        // line ends restored.
        QTest::newRow("result, an encrypted text") << "bGuardarTextoResultado" << "mTextoResultado"
                                                   << EncryptedBoxText("hola", "clave")
                                                   << QByteArray::fromStdString(CifrarCadena("hola", "clave"));
    }
    void saveWritesTheBoxByteForByte() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath(QStringLiteral("texto.txt"));
        // The old content is there so the test can see it being replaced rather than appended to.
        QVERIFY(WriteFile(path, "contenido anterior, que se sustituye"));
        SetText(window_->findChild<QAbstractScrollArea*>(box), text);
        // The fake save dialog answers with the path and the first filter.
        dialogs_->saveAnswers << SaveFileChoice{path, window_->dlGuardar->Filters()[0]};
        bool waitCursorWithDialogOpen = false;
        // Runs while the save dialog is open and records whether a wait cursor was set at that
        // moment.
        dialogs_->whileOpen = [&] { waitCursorWithDialogOpen = QApplication::overrideCursor() != nullptr; };
        ButtonNamed(button)->click();
        QCOMPARE(ReadFile(path), bytes);
        QVERIFY(!waitCursorWithDialogOpen);
        QCOMPARE(dialogs_->saveRequests.size(), 1);
        QVERIFY(dialogs_->errors.isEmpty());
        // Hidden files are listed too, so any leftover temporary or extra file besides texto.txt
        // would fail this.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("texto.txt")});
    }

    // One dialog for both buttons: it proposes the name and type chosen
    // last, and a cancel forgets nothing.
    void saveDialogRemembersTheLastChoice() {
        TformMenuPrincipal& w = *window_;
        const QStringList filters = w.dlGuardar->Filters();
        const QString first = dir_.filePath(QStringLiteral("primero.txt"));
        w.mTextoCifrarDescifrar->setPlainText(QStringLiteral("entrada"));
        w.mTextoResultado->setPlainText(QStringLiteral("resultado"));

        // Choosing the second filter makes it visible whether the dialog remembers the filter and
        // not just the name.
        dialogs_->saveAnswers << SaveFileChoice{first, filters[1]};
        w.bGuardarTextoCD->click();
        // An empty SaveFileChoice stands for a cancelled dialog.
        dialogs_->saveAnswers << SaveFileChoice{};  // cancelled
        w.bGuardarTextoResultado->click();
        // With no answer queued, the fake dialog cancels too.
        w.bGuardarTextoResultado->click();  // cancelled: no answers left

        const auto& requests = dialogs_->saveRequests;
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].filters, filters);
        // The first request offers every filter, selects the first, uses the "txt" suffix and
        // proposes no name.
        QCOMPARE(requests[0].selectedFilter, filters[0]);
        QCOMPARE(requests[0].defaultSuffix, QStringLiteral("txt"));
        QVERIFY(requests[0].fileName.isEmpty());
        // The second and third requests both propose the first file and filter, so the cancel
        // between them cleared nothing.
        for (int i : {1, 2}) {
            QCOMPARE(requests[i].fileName, first);
            QCOMPARE(requests[i].selectedFilter, filters[1]);
        }
        QCOMPARE(ReadFile(first), QByteArray("entrada"));  // the cancels wrote nothing
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("primero.txt")});
    }

    void failedSaveIsShownAndKeepsTheOldFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("message");
        // %1 is later replaced with the path in native separators.
        QTest::newRow("folder missing") << "no-existe/texto.txt" << false << "Cannot create file %1.";
        QTest::newRow("disk full") << "texto.txt" << true << "Stream write error.";
    }
    void failedSaveIsShownAndKeepsTheOldFile() {
        QFETCH(QString, name);
        QFETCH(bool, diskFull);
        QFETCH(QString, message);
        const QString path = dir_.filePath(name);
        // Only the disk-full row starts with an old file. In the other row the folder does not
        // exist at all.
        if (diskFull) QVERIFY(WriteFile(path, "contenido anterior"));
        // 100000 characters, well beyond the 4096-byte limit used for the disk-full row.
        window_->mTextoCifrarDescifrar->setPlainText(QString(100000, u'x'));
        dialogs_->saveAnswers << SaveFileChoice{path, window_->dlGuardar->Filters()[0]};
        {
            // The braces end the limit's scope right after the click, so the checks below read the
            // file with no limit. RLIM_INFINITY leaves the missing-folder row unrestricted.
            const FileSizeLimit limit(diskFull ? 4096 : RLIM_INFINITY);
            window_->bGuardarTextoCD->click();
        }
        QCOMPARE(dialogs_->errors.size(), 1);
        QCOMPARE(dialogs_->errors[0].caption, QStringLiteral("Velvarin"));
        QCOMPARE(dialogs_->errors[0].text, message.replace(QStringLiteral("%1"), QDir::toNativeSeparators(path)));
        // The missing-folder row expects ReadFile to give "<missing>". The disk-full row expects
        // the old content to survive the failed write.
        QCOMPARE(ReadFile(path), diskFull ? QByteArray("contenido anterior") : QByteArray("<missing>"));
        QCOMPARE(window_->dlGuardar->FileName(), path);  // the name just chosen is kept
        QVERIFY(!QApplication::overrideCursor());
    }

    void unsavableCharacterIsNamedBeforeTheDialog() {
        window_->mTextoResultado->setPlainText(QStringLiteral("a\u0151"));
        // The queued answer is never used: the check stops the command before the dialog opens.
        dialogs_->saveAnswers << SaveFileChoice{dir_.filePath(QStringLiteral("x.txt")), {}};
        window_->bGuardarTextoResultado->click();
        QCOMPARE(dialogs_->prompts,
                 QStringList{QStringLiteral(
                     "El texto contiene el carácter «ő» (U+0151) en la línea 1, columna 2, que no existe en "
                     "Windows-1252, el juego de caracteres de los archivos que guarda Velvarin. Cámbielo o quítelo "
                     "para poder guardar el texto.")});
        QVERIFY(dialogs_->saveRequests.isEmpty());
        QCOMPARE(QApplication::focusWidget(), window_->mTextoResultado);
        // The offending character is selected in the result box, which also holds focus.
        QCOMPARE(window_->mTextoResultado->selectedText(), QStringLiteral("\u0151"));
        // Nothing was written to the folder.
        QVERIFY(QDir(dir_.path()).isEmpty());
    }

    void closeAndEscape_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");  // 0: a click on bCerrar
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        // Focus is on bCifrar before bCerrar is clicked, to check the click closes the window
        // whatever holds focus.
        QTest::newRow("click on bCerrar") << "bCifrar" << 0 << 0 << true;
        QTest::newRow("Escape in the key field") << "txtClave" << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("Escape on a button") << "bGuardarTextoCD" << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("Escape on the radio button") << "opAlgoritmoAES" << int(Qt::Key_Escape) << 0 << true;
        // Escape in either text box does not close the window, and Shift+Escape does not close it
        // anywhere.
        QTest::newRow("Escape in the input box") << "mTextoCifrarDescifrar" << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("Escape in the result box") << "mTextoResultado" << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("Shift+Escape") << "txtClave" << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << false;
    }
    void closeAndEscape() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        // The input holds unsaved text, yet closing asks no question.
        window_->mTextoCifrarDescifrar->setPlainText(QStringLiteral("sin guardar"));
        Focus(Named(focus));
        if (key == 0) {
            QTest::mouseClick(window_->bCerrar, Qt::LeftButton);
        } else {
            // The key goes to whatever holds focus, which after Focus is the widget named in the
            // row.
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(!window_->isVisible(), closes);
        QVERIFY(dialogs_->Untouched());  // no question asked
    }

    // Once typing has handed the result to its editor, Escape there still
    // does nothing.
    void escapeWhileEditingTheResult() {
        Focus(window_->mTextoResultado);
        // Typing a character into the result box starts its editing.
        QTest::keyClick(window_->mTextoResultado, Qt::Key_X);
        QVERIFY(window_->mTextoResultado->isEditing());
        // Escape goes to whatever holds focus once editing has started, not to mTextoResultado
        // directly.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(window_->isVisible());
        // The typed "x" stays in the result box.
        QCOMPARE(Result(), QStringLiteral("x"));
    }

    void webLinkOpensTheMakersSite() {
        UrlCatcher catcher;
        const QUrl address(QStringLiteral(VELVARIN_WEB_ADDRESS));
        // Routes this scheme's URLs to catcher.open instead of the desktop's handler.
        QDesktopServices::setUrlHandler(address.scheme(), &catcher, "open");
        // A right click on the link opens nothing.
        QTest::mouseClick(window_->Label14, Qt::RightButton);
        QVERIFY(catcher.opened.isEmpty());
        QTest::mouseClick(window_->Label14, Qt::LeftButton);
        // The handler is removed before the comparisons, so it never outlives catcher, which is
        // destroyed when the test returns.
        QDesktopServices::unsetUrlHandler(address.scheme());
        QCOMPARE(catcher.opened, QList<QUrl>{address});
        QVERIFY(dialogs_->Untouched());
        QVERIFY(window_->isVisible());
    }

    void keyboard_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        const int none = 0, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
        QTest::newRow("I on the radio button") << "opAlgoritmoAES" << int(Qt::Key_I) << none << "encrypt";
        QTest::newRow("D on a button") << "bCifrar" << int(Qt::Key_D) << none << "decrypt";
        QTest::newRow("Shift+D on a button") << "bCerrar" << int(Qt::Key_D) << shift << "decrypt";
        QTest::newRow("O on a button") << "bGuardarTextoCD" << int(Qt::Key_O) << none << "copy result";
        QTest::newRow("U on the radio button") << "opAlgoritmoAES" << int(Qt::Key_U) << none << "save";
        QTest::newRow("E on a button") << "bCopiarTextoCifrado" << int(Qt::Key_E) << none << "close";
        // A letter with no accelerator does nothing.
        QTest::newRow("other letter on a button") << "bCifrar" << int(Qt::Key_X) << none << "nothing";
        // Enter and Space press the focused button itself.
        QTest::newRow("Enter on a button") << "bDescrifrar" << int(Qt::Key_Return) << none << "decrypt";
        QTest::newRow("Space on a button") << "bCifrar" << int(Qt::Key_Space) << none << "encrypt";
        // Enter in the key field does nothing, because the window has no default button.
        QTest::newRow("Enter in the key: no default button") << "txtClave" << int(Qt::Key_Return) << none << "nothing";
        // In text fields a plain letter is typed as text.
        QTest::newRow("D typed into the key") << "txtClave" << int(Qt::Key_D) << none << "typed key";
        QTest::newRow("D typed into the input") << "mTextoCifrarDescifrar" << int(Qt::Key_D) << none << "typed input";
        // With Alt, the letters work from any field. Alt+C copies the input, unlike plain O, which
        // copies the result.
        QTest::newRow("Alt+D in the input") << "mTextoCifrarDescifrar" << int(Qt::Key_D) << alt << "decrypt";
        QTest::newRow("Alt+I in the key") << "txtClave" << int(Qt::Key_I) << alt << "encrypt";
        QTest::newRow("Alt+C in the result") << "mTextoResultado" << int(Qt::Key_C) << alt << "copy input";
        QTest::newRow("Alt+G in the input") << "mTextoCifrarDescifrar" << int(Qt::Key_G) << alt << "save";
        QTest::newRow("Alt+E in the result") << "mTextoResultado" << int(Qt::Key_E) << alt << "close";
    }
    void keyboard() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        TformMenuPrincipal& w = *window_;
        w.mTextoCifrarDescifrar->setPlainText(QStringLiteral("entrada"));
        w.mTextoResultado->setPlainText(QStringLiteral("resultado"));
        // The clipboard is seeded with "antes" so that any copy shows up as a change.
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        QWidget* focused = Named(focus);
        Focus(focused);
        QTest::keyClick(focused, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        // Accelerators press their button visibly for a moment before it clicks.
        QTest::qWait(300);
        const bool closed = !w.isVisible();
        QCOMPARE(closed, effect == QLatin1String("close"));
        // The key field stays empty, so encrypt and decrypt each end in their key prompt. The
        // prompt list therefore tells which command ran.
        QCOMPARE(dialogs_->prompts, effect == QLatin1String("encrypt")   ? QStringList{kEncryptKeyPrompt}
                                    : effect == QLatin1String("decrypt") ? QStringList{kDecryptKeyPrompt}
                                                                         : QStringList{});
        QCOMPARE(dialogs_->saveRequests.size(), effect == QLatin1String("save") ? 1 : 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), effect == QLatin1String("copy input")    ? QStringLiteral("entrada")
                                                       : effect == QLatin1String("copy result") ? QStringLiteral("resultado")
                                                                                                : QStringLiteral("antes"));
        // The typed letter arrives in lower case, as "d".
        QCOMPARE(w.txtClave->text(), effect == QLatin1String("typed key") ? QStringLiteral("d") : QString());
        // "entrada" has 7 characters, so a letter typed into the input makes 8.
        QCOMPARE(Input().size(), effect == QLatin1String("typed input") ? 8 : 7);
        // Focus is checked only for copy and "nothing" rows: the other effects prompt, open a
        // dialog or close the window.
        if (effect.startsWith(QLatin1String("copy")) || effect == QLatin1String("nothing")) {
            QCOMPARE(QApplication::focusWidget(), focused);
        }
    }

    // A text of 50 MiB goes through encryption and back unchanged, each way
    // on the worker's thread: meanwhile the busy bar shows, no second
    // operation starts, and what the job took stays as it was, whatever the
    // boxes show; the result is the one the operations give.
    void largeText() {
        const QString line = QStringLiteral("Línea de prueba con acentos: áéíóú ñ € — 0123456789 abcdefghijklmnopqrstuvwxyz\n");
        QString text;
        // Reserves 50 MiB plus one line, because the loop can overshoot the target by up to one
        // line.
        text.reserve(50 * 1024 * 1024 + line.size());
        while (text.size() < 50 * 1024 * 1024) text += line;
        TformMenuPrincipal& w = *window_;
        // Counts longOperationFinished emissions to see that each run finishes exactly once.
        QSignalSpy finished(&w, &TformMenuPrincipal::longOperationFinished);
        const auto runOnTheWorker = [&](QPushButton* button) {
            // click() returns while the worker is still running, so the checks that follow see the
            // busy state.
            button->click();
            // Right after the click, the busy bar shows and both operation buttons are disabled.
            QVERIFY(w.pbOcupado->isVisible());
            QVERIFY(!w.bCifrar->isEnabled());
            QVERIFY(!w.bDescrifrar->isEnabled());
            // The busy bar's accessible name says which operation is running.
            QCOMPARE(w.pbOcupado->accessibleName(), button == w.bCifrar ? QStringLiteral("Cifrando un texto largo")
                                                                        : QStringLiteral("Descifrando un texto largo"));
            // Changing the input mid-run must not affect the result: the job keeps the text it
            // started with.
            w.mTextoCifrarDescifrar->setPlainText(QStringLiteral("otro texto"));
            // Alt+D during the run must not start a second operation. A second run would give a
            // second finished signal or a prompt, both of which are checked.
            QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
            // Waits up to 120 seconds for the worker to finish.
            QVERIFY(finished.wait(120000));
            QCOMPARE(finished.size(), 1);
            // Cleared so the second run counts from zero.
            finished.clear();
            QVERIFY(!w.pbOcupado->isVisible());
            QVERIFY(w.bCifrar->isEnabled() && w.bDescrifrar->isEnabled());
            // After the run, the busy bar's accessible name is this value instead of the
            // operation's name.
            QCOMPARE(w.pbOcupado->accessibleName(), QStringLiteral("Derivando la clave con scrypt"));
            QVERIFY(dialogs_->Untouched());
        };
        w.txtClave->setText(QStringLiteral("clave"));
        w.mTextoCifrarDescifrar->setPlainText(text);
        runOnTheWorker(w.bCifrar);
        const QString encrypted = Result();
        // The box result must match the direct conversion: box text to bytes, CifrarCadena, then
        // bytes back to box text.
        QVERIFY(encrypted == BytesToBoxText(CifrarCadena(BoxTextToBytes(text), "clave")));
        w.mTextoCifrarDescifrar->setPlainText(encrypted);
        w.mTextoResultado->clear();
        runOnTheWorker(w.bDescrifrar);
        // QVERIFY rather than QCOMPARE, so a failure does not print two 50 MiB strings.
        QVERIFY(Result() == text);
    }
};

// Creates the application and runs every private slot as a test. init and cleanup wrap each one,
// and the _data functions supply the rows.
QTEST_MAIN(WindowCommandsTest)
#include "WindowCommandsTest.moc"
