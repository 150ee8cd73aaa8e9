#include "cli/Messages.h"

#include <unistd.h>

#include <cstdio>
#include <new>

#include "charset/Windows1252.h"
#if VELVARIN_HAVE_AGE
#include "cli/AgeTransform.h"
#endif
#include "cli/Output.h"
#include "cli/SystemError.h"
#include "error/Error.h"

namespace velvarin::cli {

namespace {

constexpr const char* kRecoverHint = "con --forzar se escribe de todos modos lo que se pueda descifrar";

// The character at fault as the user can recognise it: «#», «ñ» (U+00F1),
// U+0001 for one that shows nothing, or the byte 0xFF that starts no UTF-8
// character.
std::string DescribeFaultCharacter(const std::string& bytes) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first > 0x20 && first < 0x7F) return "carácter «" + bytes + "»";
    std::size_t end = 0;
    const std::optional<char32_t> codePoint = NextCodePoint(bytes, end);
    if (codePoint && end == bytes.size()) return "carácter " + DescribeCharacter(*codePoint);
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", first);
    return std::string("byte ") + byte;
}

// "Stream read error" and its kin are what the window shows; here they are
// told in Spanish.
Message DescribeCoreFailure(const std::exception& e) {
    if (const auto* hinted = dynamic_cast<const HintedError*>(&e)) return {hinted->what(), hinted->hint};
    if (dynamic_cast<const EWrongKey*>(&e)) {
        return {e.what(), std::string("compruebe la clave, que distingue mayúsculas y acentos; ") + kRecoverHint};
    }
    if (dynamic_cast<const EDamagedText*>(&e)) {
        return {e.what(), std::string("compruebe que el texto cifrado está entero y es uno solo; ") + kRecoverHint};
    }
    if (const auto* shortText = dynamic_cast<const ETooShortForHeader*>(&e)) {
        if (shortText->bytes == 0) return {"no hay texto cifrado: la entrada está vacía", ""};
        return {"el texto cifrado está incompleto o dañado: da " + std::to_string(shortText->bytes) +
                    " bytes, menos que los 4 de su cabecera",
                ""};
    }
    if (dynamic_cast<const ENotBase64*>(&e)) return {"el texto cifrado no es Base64", ""};
    if (dynamic_cast<const EReadError*>(&e)) return {"no se han podido leer todos los bytes esperados", ""};
    if (dynamic_cast<const EWriteError*>(&e)) return {"no se han podido escribir todos los bytes", ""};
    if (dynamic_cast<const EOutOfMemory*>(&e)) return {kOutOfMemoryMessage, ""};
    if (dynamic_cast<const EFCreateError*>(&e)) return {"no se puede crear un archivo", ""};
#if VELVARIN_HAVE_AGE
    if (const std::optional<std::string> hint = HintFor(e)) return {e.what(), *hint};
#endif
    return {e.what(), ""};
}

// A message follows "velvarin-cli: ", so it begins in lower case ("La
// clave…" of a message the window also shows becomes "la clave…"), and it
// stays on one line whatever it holds.
std::string Line(std::string_view prefix, const std::string& text) {
    std::string line = "velvarin-cli: ";
    line += prefix;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        const bool capitalWord = i == 0 && c >= 'A' && c <= 'Z' && text.size() > 1 && text[1] >= 'a' && text[1] <= 'z';
        if (capitalWord) c = static_cast<char>(c - 'A' + 'a');
        line += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return line + '\n';
}

void WriteLines(std::string_view prefix, const Message& message) {
    std::string lines = Line(prefix, message.text);
    if (!message.hint.empty()) lines += Line("pista: ", message.hint);
    try {
        WriteAll(STDERR_FILENO, lines, "");
    } catch (...) {
        // Nowhere left to report to; the exit status still tells.
    }
}

}  // namespace

Message DescribeFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return {kOutOfMemoryMessage, ""};
    } catch (const std::exception& e) {
        return DescribeCoreFailure(e);
    } catch (...) {
        return {"error desconocido", ""};
    }
}

Message DescribeBase64Fault(const Base64Fault& fault) {
    using Kind = Base64Fault::Kind;
    const std::string where =
        "en la línea " + std::to_string(fault.line) + ", columna " + std::to_string(fault.column);
    const std::string character = DescribeFaultCharacter(fault.character);
    Message message{"el texto cifrado no es Base64: ", ""};
    switch (fault.kind) {
        case Kind::InvalidCharacter:
            message.text += character + " no válido " + where;
            message.hint = "un texto cifrado solo tiene letras de la A a la Z, mayúsculas y minúsculas, "
                           "cifras, «+», «/» y, al final, «=»";
            break;
        case Kind::DataAfterFill:
            message.text += character + " tras el relleno «=» " + where;
            message.hint = "¿hay dos textos cifrados seguidos? Descifre cada uno por separado";
            break;
        case Kind::MisplacedFill:
            message.text += "relleno «=» fuera de lugar " + where;
            break;
        case Kind::FillBitsSet:
            message.text += character + " no válido antes del relleno «=» " + where;
            break;
        case Kind::CutGroup:
            message.text += "termina a mitad de un grupo de 4 caracteres, " + where;
            message.hint = "compruebe que el texto cifrado está entero";
            break;
    }
    return message;
}

void ReportFailure(const Message& message) { WriteLines("", message); }

void Warn(const Message& message) { WriteLines("aviso: ", message); }

}  // namespace velvarin::cli
