// Text files into the boxes: how their bytes are read, which files are
// refused and why, and the two ways in (a drop, "Abrir archivo…").
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include "BoxAccess.h"
#include "TestFiles.h"
#include "ui/BoxText.h"
#include "ui/OpenedFile.h"
#include "ui/SaveDialog.h"
#include "ui/TextBox.h"
#include "ui/TformMenuPrincipal.h"
#include "WindowFixture.h"

using namespace velvarin::ui;

namespace {

// A file of `size` bytes, none of them zero.
void WriteLetters(const QString& path, qint64 size) {
    // Writes the file in chunks of 1 MiB of the letter 'a', so no byte is zero; the last chunk is
    // cut to what is left, so 3 MiB and 1 byte writes three full chunks and then a single byte,
    // and a size of zero leaves an empty file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray chunk(1 << 20, 'a');
    for (qint64 left = size; left > 0; left -= chunk.size()) {
        QVERIFY(file.write(chunk.constData(), std::min<qint64>(left, chunk.size())) > 0);
    }
}

// Sends a drag of `data` over `box` and drops it.
void Drop(QAbstractScrollArea* box, QMimeData* data) {
    // The drag enter goes first and must be accepted, as a drop only follows an accepted enter;
    // both go to the viewport, where a scroll area's contents receive drag events.
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
}

void DropFiles(QAbstractScrollArea* box, const QStringList& paths) {
    // The mime data lives on the stack for the length of both events; each path becomes a local
    // file URL, so one drop can carry several files.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    Drop(box, &data);
}

}  // namespace

// Each test drives the window_ and dialogs_ set up by WindowFixture, answering dialogs through the
// fake dialogs' answer lists and checking what they recorded.
class FilesInTest : public WindowFixture {
    Q_OBJECT
private slots:

    // Rows pair a file's bytes with the text expected from them: UTF-8 when every byte is valid
    // UTF-8, Windows-1252 otherwise, CR LF turned into LF and a lone CR kept.
    void fileBytesAsBoxText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("UTF-8, CR LF") << QByteArray("a\xC3\xB1o\r\nuno\r\n") << "año\nuno\n";
        QTest::newRow("UTF-8, LF") << QByteArray("a\xC3\xB1o\nuno") << "año\nuno";
        QTest::newRow("UTF-8, byte-order mark dropped") << QByteArray("\xEF\xBB\xBFhola") << "hola";
        QTest::newRow("UTF-8 beyond Windows-1252 kept") << QByteArray("\xC5\x91") << "\u0151";
        QTest::newRow("lone CR kept") << QByteArray("a\rb") << "a\rb";
        // The bytes are ñ, CR, CR LF, b, CR: the CR LF becomes LF, so the earlier CR and that LF
        // give "\r\n", and the final lone CR stays.
        QTest::newRow("CR before CR LF and at the end") << QByteArray("\xC3\xB1\r\r\nb\r") << "ñ\r\nb\r";
        // Read as Windows-1252: byte F1 is ñ, 80 is €, and 93 and 94 are the curly quotes.
        QTest::newRow("Windows-1252, CR LF") << QByteArray("a\xF1o\r\n\x80 \x93x\x94") << "año\n€ “x”";
        // One byte that is not UTF-8 makes the whole file Windows-1252.
        QTest::newRow("mixed") << QByteArray("caf\xC3\xA9 \xE9") << "cafÃ© é";
        // An overlong form is not valid UTF-8, so each byte is read as its Windows-1252 character:
        // C0 is À and AF is ¯.
        QTest::newRow("overlong UTF-8") << QByteArray("\xC0\xAF") << "À¯";
        QTest::newRow("UTF-8 cut short") << QByteArray("a\xC3") << "aÃ";
        // An encoded surrogate is refused as UTF-8, so ED, A0 and 80 become í, a no-break space
        // and €.
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << "í\u00A0€";
    }
    void fileBytesAsBoxText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // The view's size comes from the byte array, so every byte is decoded and an empty array
        // gives an empty view.
        QCOMPARE(DecodeTextFile(view), text);
        // Held as bytes wherever Windows-1252 holds every character: the
        // same text as a box reads it.
        const HeldText held = DecodeTextFileHeld(view);
        // The held form is compared with the expected text after WithLfLineBreaks, so rows that
        // keep a CR still match; only the ő row holds a character outside Windows-1252, so it is
        // the only row expected not to be held as Windows-1252.
        QCOMPARE(held.ToCharacters(), WithLfLineBreaks(text));
        QCOMPARE(held.IsWindows1252(), !text.contains(u'\u0151'));
    }

    void refusedFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("refusal");
        // The limit itself is accepted and a single byte more is refused, fixing the boundary at
        // kLargestOpenedFile.
        QTest::newRow("exactly 64 MiB") << "64 MiB" << int(FileRefusal::None);
        QTest::newRow("one byte more") << "64 MiB + 1" << int(FileRefusal::TooLarge);
        QTest::newRow("a zero byte") << "zero" << int(FileRefusal::HoldsZeroBytes);
        QTest::newRow("a folder") << "folder" << int(FileRefusal::NotAFile);
        // Opening a pipe would wait for a writer that never comes.
        QTest::newRow("a pipe") << "fifo" << int(FileRefusal::NotAFile);
        QTest::newRow("missing") << "missing" << int(FileRefusal::Unreadable);
        QTest::newRow("no right to read") << "mode 000" << int(FileRefusal::Unreadable);
    }
    void refusedFiles() {
        QFETCH(QString, kind);
        QFETCH(int, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("archivo"));
        // Each kind puts something different at the same path; "missing" puts nothing there.
        if (kind == QLatin1String("64 MiB")) WriteLetters(path, kLargestOpenedFile);
        if (kind == QLatin1String("64 MiB + 1")) WriteLetters(path, kLargestOpenedFile + 1);
        if (kind == QLatin1String("zero")) QVERIFY(WriteFile(path, QByteArray("hola\0mundo", 10)));
        if (kind == QLatin1String("folder")) QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("archivo")));
        if (kind == QLatin1String("fifo")) QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == QLatin1String("mode 000")) {
            // Root ignores file permissions, so the unreadable case cannot be built for it.
            if (geteuid() == 0) QSKIP("root reads any file");
            QVERIFY(WriteFile(path, "hola"));
            // Empty permission flags give the file mode 000.
            QFile::setPermissions(path, {});
        }
        const OpenedFile opened = ReadTextFile(path);
        QCOMPARE(int(opened.refusal), refusal);
        if (opened.refusal == FileRefusal::None) {
            // An accepted file here is always the one written at the limit, in one-byte letters,
            // so its text length equals kLargestOpenedFile.
            QCOMPARE(opened.text.Length(), kLargestOpenedFile);
        } else {
            QVERIFY(opened.text.IsEmpty());
        }
    }

    // A drop replaces the box's text; a refused file leaves it and says why.
    void droppedFile_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");    // the box's text afterwards
        QTest::addColumn<QString>("prompt");  // a part of it; empty for none
        QTest::newRow("input box") << "mTextoCifrarDescifrar" << QByteArray("uno\r\ndos") << "uno\ndos" << "";
        QTest::newRow("result box") << "mTextoResultado" << QByteArray("a\xF1o") << "año" << "";
        // A refused drop keeps the box's earlier text and shows one prompt that names the reason
        // and the file's path.
        QTest::newRow("zero byte") << "mTextoCifrarDescifrar" << QByteArray("a\0b", 3) << "antes"
                                   << "contiene bytes nulos";
    }
    void droppedFile() {
        QFETCH(QString, box);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, prompt);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("soltado.txt"));
        QVERIFY(WriteFile(path, bytes));
        // The row's box name is the widget's object name, which findChild matches.
        auto* edit = window_->findChild<QAbstractScrollArea*>(box);
        SetText(edit, QStringLiteral("antes"));
        DropFiles(edit, {path});
        QCOMPARE(TextOf(edit), text);
        if (prompt.isEmpty()) {
            QVERIFY(dialogs_->Untouched());
        } else {
            QCOMPARE(dialogs_->prompts.size(), 1);
            QVERIFY(dialogs_->prompts[0].contains(prompt));
            QVERIFY(dialogs_->prompts[0].contains(path));
        }
        // After any drop, refused or not, the focus is in the box the file was dropped on.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
    }

    void severalDroppedFilesAreRefused() {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("a.txt")), "a"));
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("b.txt")), "b"));
        QPlainTextEdit* box = window_->mTextoCifrarDescifrar;
        box->setPlainText(QStringLiteral("antes"));
        // Two files in one drop are refused as a whole: the text stays and a single prompt is
        // shown.
        DropFiles(box, {dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("b.txt"))});
        QCOMPARE(box->toPlainText(), QStringLiteral("antes"));
        QCOMPARE(dialogs_->prompts.size(), 1);
    }

    // Text dragged from elsewhere is put in at the cursor, as before.
    void droppedTextIsStillText() {
        ResultView* box = window_->mTextoResultado;
        box->setPlainText(QStringLiteral("antes"));
        QMimeData data;
        data.setText(QStringLiteral("arrastrado "));
        Drop(box, &data);
        // Put in where it was dropped, the rest kept.
        QString text = box->toPlainText();
        QVERIFY(text.contains(QStringLiteral("arrastrado ")));
        QCOMPARE(text.remove(QStringLiteral("arrastrado ")), QStringLiteral("antes"));
        QVERIFY(dialogs_->Untouched());
    }

    void ctrlOOpensAFileInTheBoxWithTheFocus_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("input box") << "mTextoCifrarDescifrar";
        QTest::newRow("result box") << "mTextoResultado";
    }
    // Ctrl+O fills only the focused box, offering the same filters as the save dialog; the CR LF
    // in the file comes out as LF.
    void ctrlOOpensAFileInTheBoxWithTheFocus() {
        QFETCH(QString, box);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("abierto.txt"));
        QVERIFY(WriteFile(path, "l\xC3\xADnea\r\n"));
        auto* edit = window_->findChild<QAbstractScrollArea*>(box);
        QAbstractScrollArea* other = edit == window_->mTextoResultado
                                         ? static_cast<QAbstractScrollArea*>(window_->mTextoCifrarDescifrar)
                                         : window_->mTextoResultado;
        SetText(other, QStringLiteral("otro"));
        edit->setFocus();
        dialogs_->openAnswers << path;
        QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs_->openRequests.size(), 1);
        QCOMPARE(dialogs_->openRequests[0].filters, window_->dlGuardar->Filters());
        QCOMPARE(TextOf(edit), QStringLiteral("línea\n"));
        QCOMPARE(TextOf(other), QStringLiteral("otro"));

        // Cancelled: nothing changes; the dialog opens where the last file was.
        QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs_->openRequests.size(), 2);
        QCOMPARE(dialogs_->openRequests[1].folder, dir.path());
        QCOMPARE(TextOf(edit), QStringLiteral("línea\n"));
    }

    void ctrlOElsewhereOpensNothing() {
        window_->txtClave->setFocus();
        // Ctrl+O in a box other than the two text boxes shows no dialog at all.
        QTest::keyClick(window_->txtClave, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(dialogs_->Untouched());
    }

    // For each box the context menu's last entry opens a file with Ctrl+O; the menu is closed
    // before the entry is triggered, and with no open answers each trigger just records a request,
    // giving two in all.
    void contextMenuOffersAbrirArchivo() {
        for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(window_->mTextoCifrarDescifrar),
                                         static_cast<QAbstractScrollArea*>(window_->mTextoResultado)}) {
            box->setFocus();
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->viewport()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(box->viewport(), &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* open = menu->actions().constLast();
            QCOMPARE(open->text(), QStringLiteral("Abrir archivo…"));
            QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
            // The editor's own entries are all still there.
            QVERIFY(menu->actions().size() > 8);
            menu->close();
            open->trigger();
        }
        QCOMPARE(dialogs_->openRequests.size(), 2);
    }
};

QTEST_MAIN(FilesInTest)
#include "FilesInTest.moc"
