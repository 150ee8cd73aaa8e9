#include "cli/Messages.h"

#include <unistd.h>

#include <cstdio>
#include <new>

#include "charset/Windows1252.h"
#include "cli/Output.h"
#include "error/Error.h"

namespace velvarin::cli {

namespace {

// After the hint of a failed check, which --forzar lets through.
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
    std::string lines = message.text.empty() ? std::string() : Line(prefix, message.text);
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
    } catch (const Error& e) {
        if (e.Kind() == ErrorKind::FailedCheck) return {e.what(), e.Hint() + "; " + kRecoverHint};
        return {e.what(), e.Hint()};
    } catch (const std::exception& e) {
        return {e.what(), ""};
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

Message DescribeShortText(std::size_t bytes) {
    if (bytes == 0) return {"no hay texto cifrado: la entrada está vacía", ""};
    return {"el texto cifrado está incompleto o dañado: da " + std::to_string(bytes) +
                " bytes, menos que los 4 de su cabecera",
            ""};
}

void ReportFailure(const Message& message) { WriteLines("", message); }

void Warn(const Message& message) { WriteLines("aviso: ", message); }

void Hint(const std::string& hint) { WriteLines("", {"", hint}); }

}  // namespace velvarin::cli
