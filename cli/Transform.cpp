#include "cli/Transform.h"

#include "charset/Windows1252.h"
#include "envelope/Envelope.h"

namespace velvarin::cli {

namespace {

// The key's Windows-1252 bytes. The failures do not quote the converter's
// message, which would show a character of the key.
Secret KeyAsWindows1252(const Secret& key) {
    try {
        return Secret(Utf8ToWindows1252(key.View(), LineEnds::Keep));
    } catch (const EUnrepresentableCharacter&) {
        throw Error("La clave contiene un carácter que no existe en Windows-1252 (no se muestra, para no revelarla)");
    } catch (const EInvalidUtf8&) {
        throw Error("La clave no es UTF-8 válido");
    }
}

}  // namespace

std::string Transform(Command command, Mode mode, std::string input, const Secret& key) {
    const bool text = mode == Mode::Text;
    const Secret converted = text ? KeyAsWindows1252(key) : Secret();
    const std::string& keyBytes = text ? converted.Bytes() : key.Bytes();
    if (command == Command::Cifrar) {
        if (text) input = Utf8ToWindows1252(input, LineEnds::Convert);
        return CifrarCadena(std::move(input), keyBytes);
    }
    std::string plain = DescifrarCadena(std::move(input), keyBytes);
    return text ? Windows1252ToUtf8(plain, LineEnds::Convert) : plain;
}

}  // namespace velvarin::cli
