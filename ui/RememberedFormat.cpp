#include "ui/RememberedFormat.h"

#include <QSettings>

namespace velvarin::ui {

namespace {

// Named here, not taken from the application object, so that a window made
// by a test writes where that test says (QSettings::setPath), never into
// another program's settings.
QSettings Settings() { return QSettings(QStringLiteral("Velvarin"), QStringLiteral("velvarin")); }

const QString kKey = QStringLiteral("cifrado/formato");
const QString kAge = QStringLiteral("age");
const QString kVelvarin = QStringLiteral("velvarin");

}  // namespace

frontend::Format RememberedFormat() {
    const bool age = Settings().value(kKey).toString() == kAge && frontend::AgeBuiltIn();
    return age ? frontend::Format::Age : frontend::Format::Velvarin;
}

void RememberFormat(frontend::Format format) {
    Settings().setValue(kKey, format == frontend::Format::Age ? kAge : kVelvarin);
}

}  // namespace velvarin::ui
