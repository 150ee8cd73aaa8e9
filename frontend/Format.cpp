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

}  // namespace velvarin::frontend
