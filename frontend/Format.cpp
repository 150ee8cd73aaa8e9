/*
 * Decides which of the two formats a text is in, and whether the build has age.
 */
#include "frontend/Format.h"

#include "age/TextKind.h"

namespace velvarin::frontend {

bool AgeBuiltIn() {
#if VELVARIN_HAVE_AGE
    return true;
#else
    return false;
#endif
}

Format FormatOfText(std::string_view start) {
    return age::KindOfText(start.substr(0, kFormatLookAhead)) == age::TextKind::NotAge ? Format::Velvarin : Format::Age;
}

// Even when the start does not look like age, the whole text is still age where HoldsArmor finds
// armor in it.
Format FormatOfWholeText(std::string_view text) {
    return FormatOfText(text) == Format::Age || age::HoldsArmor(text) ? Format::Age : Format::Velvarin;
}

}  // namespace velvarin::frontend
