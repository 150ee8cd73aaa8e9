// velvarin-cli's failures: the exit status, one Spanish line on standard
// error (and a hint after it where one helps), and nothing on standard
// output.
#include <gtest/gtest.h>

#include "CliCase.h"

namespace velvarin::cli::test {
namespace {

// Each case goes through ExpectRun. Command line mistakes expect kUsage and every other failure
// expects kFailure, and a hint line is expected only where a case names one.
TEST(CliErrors, ExitStatusAndOneSpanishLine) {
    const CliCase cases[] = {
        // The library's messages, in Spanish.
        {"not Base64", {"descifrar"}, "esto no es Base64: \xC2\xBFo s\xC3\xAD?\r\n", kKeyInEnvironment, kFailure, "",
         "el texto cifrado no es Base64: carácter «:» no válido en la línea 1, columna 18", kNotBase64Hint},
        {"nothing to decrypt", {"descifrar"}, "\r\n", kKeyInEnvironment, kFailure, "",
         "no hay texto cifrado: la entrada está vacía"},
        {"too short for the length header", {"descifrar"}, "AAAA\r\n", kKeyInEnvironment, kFailure, "",
         "el texto cifrado está incompleto o dañado: da 3 bytes, menos que los 4 de su cabecera"},
        {"length header past the data", {"descifrar"}, "ZAAAAA==\r\n", kKeyInEnvironment, kFailure, "",
         "el texto cifrado está incompleto o dañado: su cabecera indica 100 bytes y solo contiene 0", kDamagedHint},
        {"character outside Windows-1252", {"cifrar"}, "hola ő", kKeyInEnvironment, kFailure, "",
         "el carácter «ő» (U+0151) de la posición 6 no existe en Windows-1252"},
        {"its position counts line ends", {"cifrar"}, "uno\ndos ☃\n", kKeyInEnvironment, kFailure, "",
         "el carácter «☃» (U+2603) de la posición 9 no existe en Windows-1252"},
        {"text not UTF-8", {"cifrar"}, "ab\xFF", kKeyInEnvironment, kFailure, "",
         "el texto no es UTF-8 válido (byte 3)"},
        // Files.
        {"missing input file", {"cifrar", "{d}/falta.txt"}, "", kKeyInEnvironment, kFailure, "",
         "no se puede abrir el archivo «{d}/falta.txt»: no existe"},
        {"input is a folder", {"cifrar", "{d}"}, "", kKeyInEnvironment, kFailure, "",
         "no se puede leer «{d}»: es una carpeta"},
        {"missing key file", {"cifrar", "-k", "{d}/falta"}, "hola", {}, kFailure, "",
         "no se puede abrir el archivo de clave «{d}/falta»: no existe"},
        // The key.
        {"no key and no terminal", {"cifrar"}, "hola", {}, kFailure, "",
         "no hay clave: indíquela con --clave-archivo ARCHIVO o con la variable de entorno VELVARIN_CLAVE, o "
         "ejecute velvarin-cli en un terminal para que la pida"},
        {"empty key to encrypt", {"cifrar"}, "hola", KeyInEnvironment(""), kFailure, "",
         "debe introducir la clave para la encriptación, la misma que utilizará para desencriptar."},
        {"empty key to decrypt", {"descifrar"}, "AAAAAA==\r\n", KeyInEnvironment(""), kFailure, "",
         "debe introducir la clave de desencriptación, la misma que utilizó para encriptar."},
#ifndef _WIN32  // a file with no end, which Windows has not
        {"key file with no end", {"cifrar", "-k", "/dev/zero"}, "hola", {}, kFailure, "",
         "el archivo de clave «/dev/zero» no parece una clave: su primera línea pasa de 4096 bytes"},
#endif
        {"key file with an empty first line", {"cifrar", "-k", "{d}/vacia"}, "hola", {}, kFailure, "",
         "debe introducir la clave para la encriptación, la misma que utilizará para desencriptar."},
        {"key outside Windows-1252, not shown", {"cifrar"}, "hola", KeyInEnvironment("clave☃"), kFailure, "",
         "la clave contiene un carácter que no existe en Windows-1252 (no se muestra, para no revelarla)"},
        // The command line.
        {"nothing to do", {}, "", kKeyInEnvironment, kUsage, "",
         "falta la orden: cifrar, descifrar, generar o evaluar; vea «velvarin-cli --help»"},
        {"unknown command", {"cifra"}, "", kKeyInEnvironment, kUsage, "",
         "orden desconocida «cifra»: use cifrar, descifrar, generar o evaluar"},
        {"unknown option", {"cifrar", "--foo"}, "", kKeyInEnvironment, kUsage, "",
         "opción desconocida «--foo»; vea «velvarin-cli --help»"},
        {"key as an argument", {"cifrar", "--clave=secreta"}, "", {}, kUsage, "",
         "la clave no se admite como argumento, porque quedaría a la vista en la lista de procesos: use "
         "--clave-archivo ARCHIVO o la variable de entorno VELVARIN_CLAVE"},
        {"option without its file", {"cifrar", "-o"}, "", kKeyInEnvironment, kUsage, "",
         "la opción «-o» (--salida) necesita un nombre de archivo"},
        {"option twice", {"cifrar", "-k", "a", "--clave-archivo", "b"}, "", {}, kUsage, "",
         "la opción «--clave-archivo» aparece más de una vez"},
        {"two input files", {"cifrar", "a", "b"}, "", kKeyInEnvironment, kUsage, "",
         "sobra el argumento «b»: solo se admite un archivo de entrada"},
        {"control characters in a name stay on the line", {"cifrar", "{d}/a\nb"}, "", kKeyInEnvironment, kFailure, "",
         "no se puede abrir el archivo «{d}/a\\x0Ab»: no existe"},
    };
    for (const CliCase& c : cases) {
        // Each case gets its own temporary folder, which stands for {d}, so names such as
        // falta.txt and falta are sure to be absent.
        TemporaryFolder folder;
        // The key file vacia begins with an empty line and has a key on its second line. The
        // empty-first-line case fails as an empty key, which shows that only the first line is
        // taken as the key.
        folder.Write("vacia", "\r\nsecreta\r\n");
        // Passing the folder's path lets ExpectRun put it in place of {d}, both in the arguments
        // and in the expected message.
        ExpectRun(c, folder.Path());
    }
}

}  // namespace
}  // namespace velvarin::cli::test
