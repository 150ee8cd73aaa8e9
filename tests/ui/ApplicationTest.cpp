// The default error display and the program's start-up.
#include <QScreen>
#include <QTest>
#include <new>

#include "FakeDialogs.h"
#include "app/Application.h"
#include "app/DesktopDialogs.h"
#include "app/Startup.h"
#include "charset/Windows1252.h"
#include "error/Error.h"
#include "ui/DefaultErrorDisplay.h"

using namespace velvarin;

// Registers std::exception_ptr as a metatype so that it can serve as a QTest data column in
// failureMessages_data.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Fails in the middle of handling its event, as a handler might.
class FailingReceiver : public QObject {
public:
    static constexpr QEvent::Type kFail = QEvent::User;
    bool event(QEvent* e) override {
        // Throws only for kFail. Every other event type goes on to QObject::event as usual.
        if (e->type() == kFail) throw EReadError();
        return QObject::event(e);
    }
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
public:
    // Holds a reference to the FakeDialogs owned by main, the same object the Application reports
    // to. init resets it by assigning to that object, not by rebinding.
    explicit ApplicationTest(FakeDialogs& dialogs) : dialogs_(dialogs) {}

private slots:
    void init() { dialogs_ = FakeDialogs(); }

    // A full stop is added after a final letter (accented too), a digit, or '/'. Endings at or
    // below the full stop in code order, namely space, '!', ')', ',', '-' and '.', stay as they
    // are, and so does an empty message.
    void fullStopRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Stream read error" << "Stream read error.";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("full stop") << "Hecho." << "Hecho.";
        QTest::newRow("comma") << "a," << "a,";
        QTest::newRow("hyphen") << "a-" << "a-";
        QTest::newRow("bracket") << "a)" << "a)";
        QTest::newRow("exclamation") << "a!" << "a!";
        QTest::newRow("space") << "a " << "a ";
        QTest::newRow("slash, just above the full stop") << "/tmp/" << "/tmp/.";
        QTest::newRow("digit") << "error 7" << "error 7.";
        QTest::newRow("accented letter") << "Fuera de memoria ó" << "Fuera de memoria ó.";
    }
    void fullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ui::ErrorBoxText(message), shown);
    }

    // FailureMessage gives the text without a final stop. std::bad_alloc gets a Spanish text, the
    // program's own errors give their own message, and a non-exception such as the int 42 gives
    // "Error desconocido".
    void failureMessages_data() {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("allocation") << std::make_exception_ptr(std::bad_alloc()) << "Fuera de memoria";
        QTest::newRow("read") << std::make_exception_ptr(EReadError()) << "Stream read error";
        QTest::newRow("create") << std::make_exception_ptr(EFCreateError("/x/año.txt"))
                                << "Cannot create file /x/año.txt";
        QTest::newRow("stream growth") << std::make_exception_ptr(EOutOfMemory())
                                       << "Out of memory while expanding memory stream";
        QTest::newRow("not an exception") << std::make_exception_ptr(42) << "Error desconocido";
    }
    void failureMessages() {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, message);
        QCOMPARE(ui::FailureMessage(failure), message);
    }

    void handlerFailureIsShownOnce() {
        // With a null parent, a throwing body produces exactly one box, captioned "Velvarin", with
        // the full stop added by the fullStopRule logic. A body that returns normally adds none,
        // so the count stays at 1.
        ui::RunShowingFailures(dialogs_, nullptr, [] { throw EReadError(); });
        QCOMPARE(dialogs_.errors.size(), 1);
        QCOMPARE(dialogs_.errors[0].caption, QStringLiteral("Velvarin"));
        QCOMPARE(dialogs_.errors[0].text, QStringLiteral("Stream read error."));

        bool ran = false;
        ui::RunShowingFailures(dialogs_, nullptr, [&] { ran = true; });
        QVERIFY(ran);
        QCOMPARE(dialogs_.errors.size(), 1);
    }

    // A failure raised while any event is delivered reaches the error box,
    // and the program goes on delivering events.
    void failureLeavingAnEventIsShown() {
        FailingReceiver receiver;
        QEvent sent(FailingReceiver::kFail);
        // The synchronous path and the posted path must each show one box. postEvent takes
        // ownership of the heap event, and sendPostedEvents delivers it now.
        QCoreApplication::sendEvent(&receiver, &sent);
        QCoreApplication::postEvent(&receiver, new QEvent(FailingReceiver::kFail));
        QCoreApplication::sendPostedEvents(&receiver);
        QCOMPARE(dialogs_.errors.size(), 2);
        for (const auto& box : dialogs_.errors) {
            QCOMPARE(box.caption, QStringLiteral("Velvarin"));
            QCOMPARE(box.text, QStringLiteral("Stream read error."));
        }
    }

    void applicationTitle() {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Velvarin"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("velvarin"));
    }

    // The desktop's own file dialogs through the XDG portal on GNOME and KDE,
    // unless the user chose a platform theme.
    void portalThemeOnGnomeAndKde_data() {
        // A desktop matches as a whole entry of a colon list, as in "ubuntu:GNOME". A name that
        // merely contains GNOME does not match, and any theme the user chose overrides the portal,
        // giving an empty result.
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("theme");
        QTest::newRow("GNOME") << QByteArray("GNOME") << QByteArray() << QByteArray("xdgdesktopportal");
        QTest::newRow("Ubuntu's GNOME") << QByteArray("ubuntu:GNOME") << QByteArray() << QByteArray("xdgdesktopportal");
        QTest::newRow("KDE") << QByteArray("KDE") << QByteArray() << QByteArray("xdgdesktopportal");
        QTest::newRow("XFCE") << QByteArray("XFCE") << QByteArray() << QByteArray();
        QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("the user's choice") << QByteArray("GNOME") << QByteArray("gtk3") << QByteArray();
        QTest::newRow("a name that only contains one") << QByteArray("GNOME-Flashback-X") << QByteArray()
                                                       << QByteArray();
    }
    void portalThemeOnGnomeAndKde() {
        QFETCH(QByteArray, desktop);
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, theme);
        QCOMPARE(app::PortalThemeFor(desktop, chosen), theme);
    }

    void startUpFailureIsReported() {
        // When the factory throws, ShowMainWindow returns null and reports once under its own
        // caption, prefixing the start-up text to the FailureMessage text.
        const auto window = app::ShowMainWindow(dialogs_, []() -> std::unique_ptr<QWidget> { throw std::bad_alloc(); });
        QVERIFY(!window);
        QCOMPARE(dialogs_.errors.size(), 1);
        QCOMPARE(dialogs_.errors[0].caption, QStringLiteral("Error de la aplicación"));
        QCOMPARE(dialogs_.errors[0].text, QStringLiteral("No se ha podido iniciar Velvarin: Fuera de memoria."));
    }

    void mainWindowIsShownCentred() {
        const auto window = app::ShowMainWindow(dialogs_, [] {
            auto w = std::make_unique<QWidget>();
            w->resize(680, 561);
            return w;
        });
        QVERIFY(window && window->isVisible());
        const QPoint centre = window->screen()->availableGeometry().center();
        // Within the width of a window frame, which is not known before the window is shown.
        const QPoint offset = window->geometry().center() - centre;
        // Allows up to 3 pixels off centre on each axis.
        QVERIFY2(qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3, "not centred");
        // A successful start shows no dialog at all.
        QVERIFY(dialogs_.Untouched());
    }

private:
    FakeDialogs& dialogs_;
};

// Uses its own main instead of QTEST_MAIN, so that the Application is built around the same
// FakeDialogs the test inspects, and exists before qExec runs.
int main(int argc, char** argv) {
    FakeDialogs dialogs;
    app::Application application(argc, argv, dialogs);
    ApplicationTest test(dialogs);
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
