#include "cli/AgeText.h"

#include <cstddef>

#include "age/TextKind.h"

namespace velvarin::cli {

namespace {

// Enough to see past any white space in front of armor that age would take.
constexpr std::size_t kLookAhead = 2048;

}  // namespace

bool IsAgeText(Input& input) { return age::KindOfText(input.Peek(kLookAhead)) != age::TextKind::NotAge; }

UsageError AgeFormatMissing() {
    return UsageError("Esta versión de velvarin-cli se compiló sin el formato age",
                      "sin «--formato age» cifra en el formato de Velvarin; para el formato age, use una versión "
                      "de velvarin-cli que lo tenga, como la de Linux");
}

Error AgeTextUnreadable() {
    return Error("El texto está en el formato age, y esta versión de velvarin-cli se compiló sin él",
                 "descífrelo con una versión de velvarin-cli que tenga el formato age, como la de Linux");
}

}  // namespace velvarin::cli
