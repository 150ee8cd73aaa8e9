/*
 * Runs start-up in a fixed order: the --version shortcut, memory hardening, display settings and
 * the theme request around the application object's construction, then icons, style, Spanish
 * translations, the main window and Qt's event loop. ShowMainWindow turns any exception from
 * building the window into an error box with no parent and returns null, which makes the program
 * exit with 1.
 */
#include "app/Startup.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <string_view>

#include "app/Application.h"
#include "app/DesktopDialogs.h"
#include "platform/Hardening.h"
#include "platform/LargeBuffers.h"
#include "ui/Appearance.h"
#include "ui/DefaultErrorDisplay.h"
#include "ui/Dialogs.h"
#include "ui/TformMenuPrincipal.h"

// Resources of a static library are registered by name, outside any namespace.
static void RegisterIcons() { Q_INIT_RESOURCE(icons); }

namespace velvarin::app {

namespace {

// A window without a screen is left where it is.
void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        QRect place(QPoint(), window.size());
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
}

// The toolkit's own texts (the save dialog, the text boxes' menus) in Spanish,
// and its dates and sizes written the Spanish way, whatever the user's locale:
// the window is Spanish.
void InstallSpanishTranslations(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // The application owns the translator; when the qtbase catalogue is missing it is not
    // installed and Qt's own texts stay.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(translator);
    }
}

}  // namespace

std::unique_ptr<QWidget> ShowMainWindow(ui::Dialogs& dialogs,
                                        const std::function<std::unique_ptr<QWidget>()>& create) {
    QString failure;
    try {
        std::unique_ptr<QWidget> window = create();
        CentreOnScreen(*window);
        window->show();
        return window;
    } catch (...) {
        // current_exception hands FailureMessage whatever was thrown, of any type.
        failure = ui::ErrorBoxText(QStringLiteral("No se ha podido iniciar Velvarin: ") +
                                   ui::FailureMessage(std::current_exception()));
    }
    // The box is shown after the catch block has ended.
    dialogs.ShowError(nullptr, QStringLiteral("Error de la aplicación"), failure);
    return nullptr;
}

int RunVelvarin(int argc, char** argv) {
    // Checked before anything else, so the version prints without an application object or window.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::puts("Velvarin " VELVARIN_VERSION);
            return 0;
        }
    }
    KeepMemoryPrivate();
    ReturnLargeBuffersWhenFreed();

    ui::UseWholeDevicePixelRatios();
    // Must be built before Application and told ApplicationCreated right after, so the variable is
    // set exactly while Qt reads it.
    const DesktopDialogs desktopDialogs;
    ui::QtDialogs dialogs;
    // dialogs is declared before app, so it outlives the reference app keeps.
    Application app(argc, argv, dialogs);
    desktopDialogs.ApplicationCreated();
    RegisterIcons();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velvarin.svg")));
    // Qt takes ownership of the style.
    QApplication::setStyle(new ui::WindowStyle);
    InstallSpanishTranslations(app);

    // Declared after app, so the window is destroyed before the application object.
    const std::unique_ptr<QWidget> window =
        ShowMainWindow(dialogs, [&dialogs] { return std::make_unique<ui::TformMenuPrincipal>(dialogs); });
    if (!window) return 1;
    return QApplication::exec();
}

}  // namespace velvarin::app
