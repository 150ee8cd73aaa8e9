/*
 * Obtains the key from exactly one source, tried in a fixed order: the key file when -k was given,
 * else the environment variable, else a hidden prompt on the terminal. Whichever source answers,
 * RefuseEmpty then refuses an empty key, with a message that depends on the command. KeyBytesFor
 * turns a text-mode key into the bytes a format is keyed with. It maps the converter's failures to
 * messages that name no character of the key.
 */
#include "cli/KeySource.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/Environment.h"
#include "cli/Files.h"
#include "cli/SystemError.h"
#include "cli/Terminal.h"
#include "frontend/Keys.h"
#include "frontend/Sentences.h"

namespace velvarin::cli {

namespace {

// The longest first line a key file may have: far more than any key (only
// its first 32 bytes count), and little enough to read whatever the file.
constexpr std::size_t kMostKeyFileLine = 4096;

SecretBytes ReadKeyFile(const std::string& path) {
    const int fd = OpenForReading(path);
    if (fd < 0) ThrowSystemError("No se puede abrir el archivo de clave " + Quote(path), errno);
    SecretBytes line;
    // The file is read in 256-byte chunks, so a read never goes far past the first line end.
    SecretArray<char, 256> buffer;
    int error = 0;
    for (;;) {
        const ssize_t count = read(fd, buffer.Data(), buffer.Size());
        // An interrupted read is retried. A failure is remembered and ends the loop, so the
        // descriptor is closed before anything is thrown.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) error = errno;
        if (count <= 0) break;
        // Only the first line counts, so the rest of the file is never read.
        const auto* end = static_cast<const char*>(std::memchr(buffer.Data(), '\n', static_cast<std::size_t>(count)));
        // Only the bytes before the LF are kept: a chunk "abc\nxyz" appends 3 bytes and stops.
        line.Append(buffer.Data(), end ? static_cast<std::size_t>(end - buffer.Data()) : static_cast<std::size_t>(count));
        if (end) break;
        // The limit is checked only on a chunk with no LF: sixteen full chunks make 4096 bytes and
        // pass, and a seventeenth without LF makes 4352 and is refused.
        if (line.Size() > kMostKeyFileLine) {  // /dev/zero, or a file that is no key file
            close(fd);
            throw Error("El archivo de clave " + Quote(path) + " no parece una clave: su primera línea pasa de " +
                        std::to_string(kMostKeyFileLine) + " bytes");
        }
    }
    close(fd);
    // errno was saved in `error` before close, which could change errno.
    if (error != 0) ThrowSystemError("No se puede leer el archivo de clave " + Quote(path), error);
    // One trailing CR is dropped, so a key file with CR LF line ends gives the same key as one
    // with LF.
    if (!line.Empty() && line.View().back() == '\r') line.Resize(line.Size() - 1);
    return line;
}

void RefuseEmpty(const SecretBytes& key, Command command) {
    if (!key.Empty()) return;
    if (command == Command::Evaluar) throw Error("La clave está vacía: no hay nada que evaluar");
    throw Error(std::string(frontend::MissingKeySentence(command == Command::Cifrar ? frontend::Direction::Encrypt
                                                                                    : frontend::Direction::Decrypt)));
}

// An empty first answer is refused before the second prompt, so cifrar never asks the user to
// repeat an empty key.
SecretBytes AskOnTerminal(Command command) {
    try {
        SecretBytes key = ReadHiddenLine("Clave: ");
        RefuseEmpty(key, command);
        if (command == Command::Cifrar) {
            const SecretBytes again = ReadHiddenLine("Repita la clave: ");
            if (!(again == key)) throw Error("Las dos claves no coinciden");
        }
        return key;
    } catch (const ENoTerminal&) {
        throw Error("No hay clave: indíquela con --clave-archivo ARCHIVO o con la variable de entorno " +
                    std::string(kKeyVariable) + ", o ejecute velvarin-cli en un terminal para que la pida");
    }
}

}  // namespace

SecretBytes ObtainKey(Command command, const std::optional<std::string>& keyPath) {
    SecretBytes key;
    if (keyPath) {
        key = ReadKeyFile(*keyPath);
    } else if (std::optional<SecretBytes> value = EnvironmentValue(kKeyVariable)) {
        key = std::move(*value);
    } else {
        key = AskOnTerminal(command);
    }
    // This check covers an empty first line in a key file and an empty environment value; for a
    // terminal key it repeats a check the key has already passed.
    RefuseEmpty(key, command);
    return key;
}

SecretBytes KeyBytesFor(Format format, Mode mode, SecretBytes key) {
    // In binary mode, the key's bytes go to the format unchanged.
    if (mode == Mode::Binary) return key;
    try {
        return frontend::KeyBytes(format, key.View());
    } catch (const EUnrepresentableCharacter&) {
        // Not the converter's message, which would show the character.
        throw Error("La clave contiene un carácter que no existe en Windows-1252 (no se muestra, para no revelarla)");
    } catch (const EInvalidUtf8&) {
        throw Error("La clave no es UTF-8 válido");
    }
}

}  // namespace velvarin::cli
