#include "cli/Help.h"

#include <string>

#include "cipher/CipherPath.h"
#include "cli/Cli.h"

namespace velvarin::cli {

// The version, and which AES implementation this processor runs.
std::string VersionLine() {
    return std::string("velvarin-cli " VELVARIN_VERSION " (AES: ") + CipherPathName(ActiveCipherPath()) + ")";
}

std::string_view HelpText() {
    return R"(Uso: velvarin-cli cifrar [OPCIONES] [ARCHIVO]
     velvarin-cli descifrar [OPCIONES] [ARCHIVO]

Cifra un texto con una clave, o descifra un texto cifrado, en el formato de
Velvarin: AES-256 en Base64, en líneas de 64 caracteres terminadas en CR LF.
El texto se lee de ARCHIVO o, sin él o con «-», de la entrada estándar.

Opciones:
  -o, --salida ARCHIVO         escribe el resultado en ARCHIVO en lugar de la
                               salida estándar («-»); ARCHIVO se sustituye
                               entero o, si algo falla, queda como estaba
  -k, --clave-archivo ARCHIVO  toma la clave de la primera línea de ARCHIVO
      --binario                toma el texto y la clave byte a byte, sin
                               convertir caracteres ni finales de línea
  -h, --help                   muestra esta ayuda
      --version                muestra la versión

La clave se toma de --clave-archivo; si no se indica, de la variable de
entorno VELVARIN_CLAVE; y si tampoco existe, se pide en el terminal sin
mostrarla («cifrar» la pide dos veces). Nunca se admite como argumento,
porque quedaría a la vista en la lista de procesos. No puede estar vacía y
solo cuentan sus 32 primeros bytes.

Sin --binario, el texto y la clave se leen en UTF-8 y se cifran en
Windows-1252 con finales de línea CR LF, como los escribe la ventana de
Velvarin, de modo que ambos dan el mismo texto cifrado; al descifrar, el texto
vuelve en UTF-8 con finales de línea LF.

Estado de salida:
  0  todo ha ido bien
  1  la operación ha fallado (el motivo se indica en la salida de errores)
  2  la orden está mal escrita

Ejemplo:
  printf hola | VELVARIN_CLAVE=secreta velvarin-cli cifrar -o hola.txt
  VELVARIN_CLAVE=secreta velvarin-cli descifrar hola.txt
)";
}

}  // namespace velvarin::cli
