// Measures encryption of a large text in the window: from the click on
// "Cifrar" to the result painted, and how much of it is the text boxes' own
// work. Not a test: it prints figures.
//
//   build/bench/velvarin_window_timings [MiB] [runs] [boxes]
//
// With "boxes" it measures instead the result box alone beside a text box
// (QPlainTextEdit) and a copy of the text into fresh memory, on the same
// encrypted text: each shows it and paints it once.
//
// Runs on the platform Qt picks (QT_QPA_PLATFORM=offscreen, or a display).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "envelope/Envelope.h"
#include "ui/BoxText.h"
#include "ui/Appearance.h"
#include "ui/Dialogs.h"
#include "ui/ResultView.h"
#include "ui/TformMenuPrincipal.h"

using namespace velvarin;
using namespace velvarin::ui;

namespace {

// Lets the event loop run until the box's viewport has been painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* viewport) { viewport->installEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
    void Wait() {
        while (!painted) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

QString SampleText(qsizetype bytes) {
    const QString line = QStringLiteral("Texto de prueba con acentos áéíóú, eñes y el euro € para medir el cifrado.\n");
    QString text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes) text += line;
    text.truncate(bytes);
    return text;
}

double Ms(QElapsedTimer& t) {
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    t.restart();
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Shows `text` in `box` and waits for its first paint.
template <class Box>
double ShowAndPaint(Box& box, const QString& text) {
    QElapsedTimer t;
    t.start();
    PaintWatch watch(box.viewport());
    box.setPlainText(text);
    watch.Wait();
    return Ms(t);
}

// The result box beside the text box it replaces, and beside a copy.
int CompareBoxes(int mib, int runs) {
    const QString shown =
        BytesToBoxText(CifrarCadena(BoxTextToBytes(SampleText(static_cast<qsizetype>(mib) * 1024 * 1024)), "clave de prueba"));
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int mib = argc > 1 ? std::atoi(argv[1]) : 16;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    if (argc > 3 && std::string_view(argv[3]) == "boxes") return CompareBoxes(mib, runs);

    QtDialogs dialogs;
    TformMenuPrincipal window(dialogs);
    window.show();
    QApplication::processEvents();
    window.opAlgoritmoAES->setChecked(true);  // whatever format the user chose last
    window.txtClave->setText(QStringLiteral("clave de prueba"));
    window.mTextoCifrarDescifrar->setPlainText(SampleText(static_cast<qsizetype>(mib) * 1024 * 1024));
    QApplication::processEvents();

    std::vector<double> click, read, toBytes, cipher, toText, set, paint;
    for (int run = 0; run < runs; ++run) {
        // The command as the user runs it.
        window.mTextoResultado->clear();
        QApplication::processEvents();
        {
            PaintWatch watch(window.mTextoResultado->viewport());
            QElapsedTimer t;
            t.start();
            window.bCifrar->click();
            watch.Wait();
            click.push_back(Ms(t));
        }
        // The same steps one by one.
        window.mTextoResultado->clear();
        QApplication::processEvents();
        PaintWatch watch(window.mTextoResultado->viewport());
        QElapsedTimer t;
        t.start();
        const QString text = BoxTextOf(*window.mTextoCifrarDescifrar);
        read.push_back(Ms(t));
        const SecretBytes bytes = BoxTextToSecretBytes(text);
        toBytes.push_back(Ms(t));
        std::string encrypted;
        CifrarCadena(bytes.View(), "clave de prueba", encrypted);
        cipher.push_back(Ms(t));
        const QString shown = BytesToBoxText(encrypted);
        toText.push_back(Ms(t));
        window.mTextoResultado->setPlainText(shown);
        set.push_back(Ms(t));
        watch.Wait();
        paint.push_back(Ms(t));
    }

    const double boxes = Median(read) + Median(set) + Median(paint);
    const double total = Median(read) + Median(toBytes) + Median(cipher) + Median(toText) + Median(set) + Median(paint);
    std::printf("Encrypt %d MiB in the window (%s), median of %d runs:\n", mib, qPrintable(QGuiApplication::platformName()),
                runs);
    std::printf("  click to result painted     %8.1f ms\n", Median(click));
    std::printf("  steps one by one, together  %8.1f ms\n", total);
    std::printf("    read the input box        %8.1f ms  (box)\n", Median(read));
    std::printf("    to Windows-1252           %8.1f ms\n", Median(toBytes));
    std::printf("    CifrarCadena              %8.1f ms\n", Median(cipher));
    std::printf("    to box text               %8.1f ms\n", Median(toText));
    std::printf("    setPlainText              %8.1f ms  (box)\n", Median(set));
    std::printf("    first paint               %8.1f ms  (box)\n", Median(paint));
    std::printf("  the boxes' own work         %8.1f ms  (%.0f%%)\n", boxes, 100.0 * boxes / total);
    return 0;
}
