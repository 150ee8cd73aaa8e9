// The window's speed and memory on a long text, beside `openssl enc` on the
// same bytes in the same run. Not a test: it prints figures.
//
//   build/bench/velvarin_window_timings [MiB] [runs] [boxes|input]
//
// By default, as a user works with the window: a text file of MiB MiB
// (UTF-8, accents and euro signs, LF line ends) loaded into the input box by
// a drop and by a paste, encrypted with a key press on "Cifrar", and its
// encrypted text, loaded from a file, decrypted with one on "Descifrar";
// each until the whole result is painted in its box, and each one's peak
// memory (Linux). Beside them `openssl enc -aes-256-ecb -a` (and -d) on the
// text's Windows-1252 bytes, the ones the window encrypts.
//
// "boxes": the result box alone beside a text box (QPlainTextEdit) and a
// copy of the text into fresh memory, on the same encrypted text: each shows
// it and paints it once.
//
// "input": the ways a long text could reach the input box and an operation,
// each on its own: setPlainText, a paste with the undo history on and off,
// reading the box's text for an operation, and the text held in the fast
// view until the first edit, with the cost of that edit.
//
// Runs on the platform Qt picks (QT_QPA_PLATFORM=offscreen, or a display).
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "envelope/Envelope.h"
#include "platform/LargeBuffers.h"
#include "ui/Appearance.h"
#include "ui/BoxText.h"
#include "ui/Dialogs.h"
#include "ui/HeldText.h"
#include "ui/OpenedFile.h"
#include "ui/ResultView.h"
#include "ui/TextBox.h"
#include "ui/TformMenuPrincipal.h"

using namespace velvarin;
using namespace velvarin::ui;

namespace {

constexpr char kKey[] = "clave de prueba";
// openssl's -K: the same key buffer, the key's bytes and zeros after them.
constexpr char kKeyHex[] = "636c617665206465207072756562610000000000000000000000000000000000";

// Counts paints of a widget or anything inside it.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* box) : box_(box) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget == box_ || box_->isAncestorOf(widget)) painted_ = true;
        }
        return false;
    }
    // Runs the event loop until `done` holds and the box has painted after.
    void WaitUntil(const std::function<bool()>& done) {
        while (!done()) QApplication::processEvents(QEventLoop::AllEvents, 5);
        painted_ = false;
        box_->update();
        while (!painted_) QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    QWidget* box_;
    bool painted_ = false;
};

// A text of `bytes` bytes in UTF-8, Spanish with its accents and the euro
// sign, in lines of 76 characters.
std::string SampleUtf8(std::size_t bytes) {
    const std::string line = "Texto de prueba con acentos áéíóú, eñes y el euro € para medir el cifrado.\n";
    std::string text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes) text += line;
    text.resize(bytes);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
    return text;
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool WriteFile(const QString& path, std::string_view bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                                  static_cast<qint64>(bytes.size());
}

// The peak of the process's resident memory since the last ResetPeak (Linux;
// 0 elsewhere), in MB.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024 / 1e6;
    }
    return 0;
}

// Sends a drop of the file at `path` onto the box, as the desktop does.
void DropFile(QAbstractScrollArea* box, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
}

// The median time of `runs` runs of openssl with `arguments`, in ms.
double OpenSsl(const QStringList& arguments, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        if (QProcess::execute(QStringLiteral("openssl"), arguments) != 0) {
            std::fprintf(stderr, "openssl failed\n");
            return 0;
        }
        times.push_back(Ms(t));
    }
    return Median(times);
}

struct Measure {
    std::vector<double> ms;
    double peakMb = 0;
    void Add(double time) {
        ms.push_back(time);
        peakMb = std::max(peakMb, PeakMb());
    }
};

// The window as the user works with it.
int WindowAtWork(int mib, int runs) {
    QTemporaryDir dir;
    const QString plainPath = dir.filePath(QStringLiteral("texto.txt"));
    const QString bytesPath = dir.filePath(QStringLiteral("texto-1252.bin"));
    const QString encryptedPath = dir.filePath(QStringLiteral("cifrado.txt"));
    const QString opensslPath = dir.filePath(QStringLiteral("openssl.txt"));
    qsizetype characters = 0;
    {
        const std::string utf8 = SampleUtf8(static_cast<std::size_t>(mib) << 20);
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        characters = text.size();
        if (!WriteFile(plainPath, utf8) || !WriteFile(bytesPath, BoxTextToBytes(text))) return 1;
    }
    const QStringList encrypt = {QStringLiteral("enc"), QStringLiteral("-aes-256-ecb"), QStringLiteral("-a"),
                                 QStringLiteral("-K"), QLatin1String(kKeyHex), QStringLiteral("-in"), bytesPath,
                                 QStringLiteral("-out"), opensslPath};
    QProcess::execute(QStringLiteral("openssl"), encrypt);
    const QStringList decrypt = {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-256-ecb"),
                                 QStringLiteral("-a"), QStringLiteral("-K"), QLatin1String(kKeyHex),
                                 QStringLiteral("-in"), opensslPath, QStringLiteral("-out"), QStringLiteral("/dev/null")};
    QStringList encryptToNull = encrypt;
    encryptToNull.last() = QStringLiteral("/dev/null");

    QtDialogs dialogs;
    TformMenuPrincipal window(dialogs);
    window.show();
    QApplication::processEvents();
    window.opAlgoritmoAES->setChecked(true);  // whatever format the user chose last
    window.txtClave->setText(QString::fromLatin1(kKey));
    ResetPeak();  // not the sample text's making
    const double idleMb = PeakMb();
    TformMenuPrincipal* const w = &window;
    const auto inputLength = [w] { return BoxTextOf(*w->mTextoCifrarDescifrar).size(); };

    Measure loadByFile, loadByPaste, encrypting, decrypting;
    bool sound = true;
    for (int run = 0; run < runs; ++run) {
        // A file dropped on the input box.
        w->mTextoCifrarDescifrar->clear();
        w->mTextoResultado->clear();
        QApplication::processEvents();
        ResetPeak();
        {
            PaintWatch watch(w->mTextoCifrarDescifrar);
            QElapsedTimer t;
            t.start();
            DropFile(w->mTextoCifrarDescifrar, plainPath);
            watch.WaitUntil([&] { return true; });
            loadByFile.Add(Ms(t));
        }
        sound = sound && inputLength() == characters;

        // The key press on "Cifrar".
        ResetPeak();
        {
            PaintWatch watch(w->mTextoResultado);
            w->bCifrar->setFocus();
            QElapsedTimer t;
            t.start();
            QTest::keyClick(w->bCifrar, Qt::Key_Space);
            watch.WaitUntil([&] { return w->mTextoResultado->characterCount() > 0 && !w->pbOcupado->isVisible(); });
            encrypting.Add(Ms(t));
        }

        // Its encrypted text from a file, decrypted into an empty result box.
        SecretBytes saved;
        if (!WriteFile(encryptedPath, w->mTextoResultado->heldText().ForOperation(saved))) return 1;
        w->mTextoResultado->clear();
        w->mTextoCifrarDescifrar->clear();
        DropFile(w->mTextoCifrarDescifrar, encryptedPath);
        QApplication::processEvents();
        ResetPeak();
        {
            PaintWatch watch(w->mTextoResultado);
            w->bDescrifrar->setFocus();
            QElapsedTimer t;
            t.start();
            QTest::keyClick(w->bDescrifrar, Qt::Key_Space);
            watch.WaitUntil([&] { return w->mTextoResultado->characterCount() > 0 && !w->pbOcupado->isVisible(); });
            decrypting.Add(Ms(t));
        }
        sound = sound && w->mTextoResultado->characterCount() == characters;

        // The text pasted into the empty input box. The clipboard's copy is
        // this process's too.
        w->mTextoResultado->clear();
        w->mTextoCifrarDescifrar->clear();
        {
            QFile file(plainPath);
            if (!file.open(QIODevice::ReadOnly)) return 1;
            QGuiApplication::clipboard()->setText(QString::fromUtf8(file.readAll()));
        }
        QApplication::processEvents();
        ResetPeak();
        {
            PaintWatch watch(w->mTextoCifrarDescifrar);
            w->mTextoCifrarDescifrar->setFocus();
            QElapsedTimer t;
            t.start();
            QTest::keyClick(w->mTextoCifrarDescifrar->focusProxy() ? w->mTextoCifrarDescifrar->focusProxy()
                                                                   : w->mTextoCifrarDescifrar,
                            Qt::Key_V, Qt::ControlModifier);
            watch.WaitUntil([&] { return true; });
            loadByPaste.Add(Ms(t));
        }
        sound = sound && inputLength() == characters;
        QGuiApplication::clipboard()->clear();
        QApplication::processEvents();
    }
    const double opensslEncrypt = OpenSsl(encryptToNull, runs);
    const double opensslDecrypt = OpenSsl(decrypt, runs);

    const double textMb = static_cast<double>(mib) * 1024 * 1024 / 1e6;
    const double memoryGoal = 3 * textMb + 50;
    std::printf("The window on %d MiB (%lld characters, %s), median of %d runs%s:\n", mib,
                static_cast<long long>(characters), qPrintable(QGuiApplication::platformName()), runs,
                sound ? "" : " -- WRONG TEXT IN A BOX");
    std::printf("  %-44s %9s %9s %12s\n", "", "ms", "/ openssl", "peak MB");
    const auto row = [&](const char* what, const Measure& m, double anchor, double goal) {
        const double ms = Median(m.ms);
        if (anchor > 0) {
            std::printf("  %-44s %9.1f %9.2f %12.1f   (goal <= %.0f x openssl, <= %.0f MB)\n", what, ms, ms / anchor,
                        m.peakMb, goal, memoryGoal);
        } else {
            std::printf("  %-44s %9.1f %9s %12.1f   (goal <= %.0f ms, <= %.0f MB)\n", what, ms, "", m.peakMb, goal,
                        memoryGoal);
        }
    };
    row("load by a file dropped on the input box", loadByFile, 0, 300);
    row("load by a paste into the empty input box", loadByPaste, 0, 300);
    row("key press on Cifrar to the result painted", encrypting, opensslEncrypt, 6);
    row("key press on Descifrar to the result painted", decrypting, opensslDecrypt, 6);
    std::printf("  %-44s %9.1f\n", "openssl enc -aes-256-ecb -a", opensslEncrypt);
    std::printf("  %-44s %9.1f\n", "openssl enc -d -aes-256-ecb -a", opensslDecrypt);
    std::printf("  the window idle, before the text: %.1f MB; the paste's peak counts the clipboard's copy, held\n"
                "  in this process (another program's, in use)\n",
                idleMb);
    return sound ? 0 : 1;
}

// Shows `text` in `box` and waits for its first paint.
template <class Box>
double ShowAndPaint(Box& box, const QString& text) {
    QElapsedTimer t;
    t.start();
    PaintWatch watch(&box);
    box.setPlainText(text);
    watch.WaitUntil([] { return true; });
    return Ms(t);
}

// The result box beside the text box it replaces, and beside a copy.
int CompareBoxes(int mib, int runs) {
    const QString shown = BytesToBoxText(
        CifrarCadena(BoxTextToBytes(QString::fromStdString(SampleUtf8(static_cast<std::size_t>(mib) << 20))), kKey));
    QWidget window;
    window.setFont(WindowFont());
    window.resize(680, 200);
    QPlainTextEdit textBox(&window);
    textBox.setLineWrapMode(QPlainTextEdit::NoWrap);
    textBox.setGeometry(8, 24, 649, 140);
    ResultView resultBox(&window);
    resultBox.setGeometry(8, 24, 649, 140);
    window.show();
    QApplication::processEvents();
    std::vector<double> copy, text, result;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        {
            QString fresh(shown.size(), Qt::Uninitialized);
            std::copy(shown.cbegin(), shown.cend(), fresh.begin());
            copy.push_back(Ms(t));
        }
        text.push_back(ShowAndPaint(textBox, shown));
        textBox.clear();
        result.push_back(ShowAndPaint(resultBox, shown));
        resultBox.clear();
        QApplication::processEvents();
    }
    std::printf("Show %d MiB encrypted (%lld characters, %s), median of %d runs:\n", mib,
                static_cast<long long>(shown.size()), qPrintable(QGuiApplication::platformName()), runs);
    std::printf("  copy into fresh memory      %8.1f ms\n", Median(copy));
    std::printf("  text box (QPlainTextEdit)   %8.1f ms  setPlainText and first paint\n", Median(text));
    std::printf("  result box (ResultView)     %8.1f ms  setPlainText and first paint\n", Median(result));
    return 0;
}

// The ways a long text could reach the input box, one by one.
int InputBoxWays(int mib, int runs) {
    const std::string utf8 = SampleUtf8(static_cast<std::size_t>(mib) << 20);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QWidget window;
    window.setFont(WindowFont());
    window.resize(680, 200);
    TextBox box(&window);
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setGeometry(8, 24, 649, 140);
    ResultView view(&window);
    view.setGeometry(8, 24, 649, 140);
    window.show();
    QApplication::processEvents();
    std::vector<double> setPlain, pasteUndo, pasteNoUndo, read, toBytes, decode, held, heldRead, handOver;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        // As the box took a file: its whole text replaced, no undo history.
        setPlain.push_back(ShowAndPaint(box, text));
        // What an operation reads: the box's text, then its bytes.
        t.start();
        const QString boxText = BoxTextOf(box);
        read.push_back(Ms(t));
        t.restart();
        SecretBytes bytes = BoxTextToSecretBytes(boxText);
        toBytes.push_back(Ms(t));
        box.clear();
        // A paste into the empty box, as the editor takes it.
        for (const bool undo : {true, false}) {
            QMimeData data;
            data.setText(text);
            box.document()->setUndoRedoEnabled(undo);
            PaintWatch watch(&box);
            t.restart();
            QTextCursor cursor = box.textCursor();
            cursor.insertText(text);
            watch.WaitUntil([] { return true; });
            (undo ? pasteUndo : pasteNoUndo).push_back(Ms(t));
            box.clear();
            box.document()->setUndoRedoEnabled(true);
        }
        // Held in the fast view: the file's bytes decoded, shown as held.
        {
            PaintWatch watch(&view);
            t.restart();
            HeldText file = DecodeTextFileHeld(utf8);
            decode.push_back(Ms(t));
            view.setHeldText(std::move(file));
            watch.WaitUntil([] { return true; });
            held.push_back(Ms(t));
        }
        t.restart();
        {
            SecretBytes scratch;
            const std::string_view forOperation = view.heldText().ForOperation(scratch);
            heldRead.push_back(Ms(t));
            (void)forOperation;
        }
        // The first edit hands the text to an editor.
        view.setFocus();
        {
            PaintWatch watch(&view);
            t.restart();
            QTest::keyClick(&view, Qt::Key_X);
            watch.WaitUntil([] { return true; });
            handOver.push_back(Ms(t));
        }
        view.clear();
        QApplication::processEvents();
    }
    std::printf("A %d MiB text into the input box (%lld characters, %s), median of %d runs:\n", mib,
                static_cast<long long>(text.size()), qPrintable(QGuiApplication::platformName()), runs);
    std::printf("  text box: setPlainText and first paint            %8.1f ms\n", Median(setPlain));
    std::printf("  text box: a paste, undo history on                %8.1f ms\n", Median(pasteUndo));
    std::printf("  text box: a paste, undo history off               %8.1f ms\n", Median(pasteNoUndo));
    std::printf("  text box: reading its text for an operation       %8.1f ms\n", Median(read));
    std::printf("    and its Windows-1252 bytes                      %8.1f ms\n", Median(toBytes));
    std::printf("  fast view: the file's bytes decoded               %8.1f ms\n", Median(decode));
    std::printf("    and shown, first paint                          %8.1f ms  (decoding included)\n", Median(held));
    std::printf("  fast view: its bytes for an operation             %8.3f ms\n", Median(heldRead));
    std::printf("  fast view: the first edit, handed to an editor    %8.1f ms\n", Median(handOver));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ReturnLargeBuffersWhenFreed();  // as the program does when it starts
    QApplication app(argc, argv);
    const int mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string_view mode = argc > 3 ? argv[3] : "";
    if (mode == "boxes") return CompareBoxes(mib, runs);
    if (mode == "input") return InputBoxWays(mib, runs);
    return WindowAtWork(mib, runs);
}
