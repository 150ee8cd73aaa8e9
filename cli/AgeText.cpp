/*
 * Builds the two errors a build without the age format gives: a usage error when that format is
 * asked for, and an error when an age text is given to decrypt.
 */
#include "cli/AgeText.h"

namespace velvarin::cli {

UsageError AgeFormatMissing() {
    return UsageError("Esta versión de velvarin-cli se compiló sin el formato age",
                      "sin «--formato age» cifra en el formato de Velvarin; para el formato age, use una versión "
                      "de velvarin-cli que lo tenga, como la de Linux");
}

// Returned, not thrown: the caller decides when to raise it.
Error AgeTextUnreadable() {
    return Error("El texto está en el formato age, y esta versión de velvarin-cli se compiló sin él",
                 "descífrelo con una versión de velvarin-cli que tenga el formato age, como la de Linux");
}

}  // namespace velvarin::cli
