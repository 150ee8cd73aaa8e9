// The messages of the failures that carry figures, in the program's Spanish.
#include "error/Error.h"

namespace velvarin {

// The limit is passed in by the thrower and shown as given, in bytes, with no checking of its own.
ETextTooLong::ETextTooLong(std::int64_t most)
    : Error("El texto es demasiado largo para cifrarlo: admite como m\xC3\xA1ximo " + std::to_string(most) +
            " bytes") {}

namespace {

// Builds the clause after the colon of a damage message from the fault's two figures; for example
// LengthPastBody with length 40 and body 32 gives "su cabecera indica 40 bytes y solo contiene
// 32".
std::string DamageDetail(const TextFault& f) {
    const std::string length = std::to_string(f.length);
    const std::string body = std::to_string(f.body);
    switch (f.kind) {
        case TextFault::Kind::PartialBlock:
            return "tras su cabecera hay " + body + " bytes, que no son bloques enteros de 16";
        case TextFault::Kind::LengthPastBody:
            return "su cabecera indica " + length + " bytes y solo contiene " + body;
        case TextFault::Kind::LengthShortOfBody:
            return "su cabecera indica " + length + " bytes, pero contiene " + body;
        case TextFault::Kind::NegativeLength:
            return "su cabecera indica una longitud negativa (" + length + "), pero contiene " + body + " bytes";
        case TextFault::Kind::NonZeroFill:
            break;
    }
    // Reached for NonZeroFill, which DescribeTextFault words whole without calling this, so an
    // empty clause is returned.
    return {};
}

}  // namespace

std::string DescribeTextFault(const TextFault& fault) {
    if (fault.kind == TextFault::Kind::NonZeroFill) {
        // The literal is split after \xB1 because "ado" begins with hex digits that would
        // otherwise be read as part of the escape.
        return "La clave no es correcta, o el texto cifrado est\xC3\xA1 da\xC3\xB1" "ado";
    }
    return "El texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: " + DamageDetail(fault);
}

EWrongKey::EWrongKey(const TextFault& fault)
    : ETextCheckFailed(DescribeTextFault(fault), "compruebe la clave, que distingue may\xC3\xBA" "sculas y acentos",
                       fault) {}

EDamagedText::EDamagedText(const TextFault& fault)
    : ETextCheckFailed(DescribeTextFault(fault),
                       "compruebe que el texto cifrado est\xC3\xA1 entero y es uno solo", fault) {}

// NonZeroFill becomes EWrongKey and every other kind EDamagedText; both derive from
// ETextCheckFailed, so a caller catching that still gets the fault.
void ThrowTextFault(const TextFault& fault) {
    if (fault.kind == TextFault::Kind::NonZeroFill) throw EWrongKey(fault);
    throw EDamagedText(fault);
}

// The character is named through `described` as the caller words it, and the position is shown as
// passed.
EUnrepresentableCharacter::EUnrepresentableCharacter(char32_t cp, std::size_t pos, const std::string& described)
    : Error("El car\xC3\xA1" "cter " + described + " de la posici\xC3\xB3n " + std::to_string(pos) +
            " no existe en Windows-1252"),
      codePoint(cp),
      position(pos) {}

EInvalidUtf8::EInvalidUtf8(std::size_t pos)
    : Error("El texto no es UTF-8 v\xC3\xA1lido (byte " + std::to_string(pos) + ")"), bytePosition(pos) {}

}  // namespace velvarin
