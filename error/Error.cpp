// The messages of the failures that carry figures, in the program's Spanish.
#include "error/Error.h"

#include "charset/Windows1252.h"

namespace velvarin {

ETextTooLong::ETextTooLong(std::int64_t most)
    : Error("El texto es demasiado largo para cifrarlo: admite como m\xC3\xA1ximo " + std::to_string(most) +
            " bytes") {}

EDamagedText::EDamagedText(std::int64_t declared, std::int64_t available)
    : Error("El texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: su cabecera indica " +
            std::to_string(declared) + " bytes y solo contiene " + std::to_string(available)) {}

EUnrepresentableCharacter::EUnrepresentableCharacter(char32_t cp, std::size_t pos)
    : Error("El car\xC3\xA1" "cter " + DescribeCharacter(cp) + " de la posici\xC3\xB3n " + std::to_string(pos) +
            " no existe en Windows-1252"),
      codePoint(cp),
      position(pos) {}

EInvalidUtf8::EInvalidUtf8(std::size_t pos)
    : Error("El texto no es UTF-8 v\xC3\xA1lido (byte " + std::to_string(pos) + ")"), bytePosition(pos) {}

}  // namespace velvarin
