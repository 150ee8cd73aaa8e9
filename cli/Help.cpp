/*
 * Gives the two fixed outputs of the command line: the line that --version prints and the text
 * that --help prints. VersionLine joins the build's version with the name of the AES
 * implementation that ActiveCipherPath picks. HelpText hands back a view of one constant Spanish
 * text. Run in cli/Cli.cpp writes either one to standard output with WriteAll and returns status
 * 0, and no other state is involved.
 */
#include "cli/Help.h"

#include <string>

#include "cipher/CipherPath.h"
#include "cli/Cli.h"

namespace velvarin::cli {

// The version, and which AES implementation this processor runs.
std::string VersionLine() {
    // VELVARIN_VERSION is pasted between the adjacent literals at compile time, so the build must
    // define it as a string literal. The std::string is made first so that + can append the const
    // char* name, and the closing parenthesis is appended after it.
    return std::string("velvarin-cli " VELVARIN_VERSION " (AES: ") + CipherPathName(ActiveCipherPath()) + ")";
}

// The view points at a literal with static storage, so it stays valid for the whole run, and the
// caller may write it without copying. The exit statuses this text lists (0 to 3) must stay in
// step with kExitSuccess, kExitFailure, kExitUsage and kExitForced in cli/Cli.cpp, and the options
// it lists must stay in step with what ParseOptions accepts.
std::string_view HelpText() {
    // The raw literal ends with a line break just before its closing delimiter, so the text ends
    // in a newline. This matters because Run appends no newline of its own to the help text, as it
    // does to the version line. The text may never contain a close parenthesis followed by a
    // quote, because that would end the literal early.
    return R"(Uso: velvarin-cli cifrar [OPCIONES] [ARCHIVO]
     velvarin-cli descifrar [OPCIONES] [ARCHIVO]
     velvarin-cli generar [--formato FORMATO]
     velvarin-cli evaluar [-k ARCHIVO]

Cifra un texto con una clave, o descifra un texto cifrado. «cifrar» escribe el
formato de Velvarin (AES-256 en Base64, en líneas de 64 caracteres terminadas
en CR LF) o, con --formato age, el formato age con contraseña, que también lee
«age -d». «descifrar» reconoce por sí mismo el formato del texto. El texto se
lee de ARCHIVO o, sin él o con «-», de la entrada estándar.

Opciones:
  -o, --salida ARCHIVO         escribe el resultado en ARCHIVO en lugar de la
                               salida estándar («-»); ARCHIVO se sustituye
                               entero o, si algo falla, queda como estaba
  -k, --clave-archivo ARCHIVO  toma la clave de la primera línea de ARCHIVO
      --formato FORMATO        al cifrar: velvarin (el predeterminado) o age;
                               al generar: age (el predeterminado) o velvarin
      --binario                toma el texto y la clave byte a byte, sin
                               convertir caracteres ni finales de línea; con
                               --formato age, escribe age binario en lugar de
                               su forma de texto
      --forzar                 al descifrar el formato de Velvarin, escribe lo
                               que se pueda descifrar aunque la clave no sea
                               correcta o el texto cifrado esté dañado
                               (estado de salida 3)
  -h, --help                   muestra esta ayuda
      --version                muestra la versión

La clave se toma de --clave-archivo; si no se indica, de la variable de
entorno VELVARIN_CLAVE; y si tampoco existe, se pide en el terminal sin
mostrarla («cifrar» la pide dos veces). Nunca se admite como argumento,
porque quedaría a la vista en la lista de procesos. No puede estar vacía. En
el formato de Velvarin solo cuentan sus 32 primeros bytes; en age, entera.

Sin --binario, el formato de Velvarin lee el texto y la clave en UTF-8 y los
cifra en Windows-1252 con finales de línea CR LF, como los escribe la ventana
de Velvarin, de modo que ambos dan el mismo texto cifrado; al descifrar, el
texto vuelve en UTF-8 con finales de línea LF.

Al descifrar el formato de Velvarin se comprueba que el texto cifrado está
entero y que el relleno de ceros de su último bloque sigue siendo cero; si no,
la clave no es correcta o el texto está dañado, y no se escribe nada (salvo
con --forzar). Un texto cuya longitud es múltiplo de 16 bytes no tiene
relleno: con otra clave da, sin error, un texto ilegible.

«generar» escribe una contraseña nueva, sacada del generador aleatorio del
sistema: para age, ocho palabras de una lista de más de 2.000 palabras en
español, unidas por «-» (al menos 80 bits); para el formato de Velvarin, 24
caracteres en seis grupos de cuatro, sin los que se confunden (0, O, o, 1, l,
I), dentro de los 32 que cuentan (139 bits). Si se pierde, no se puede
recuperar.

«evaluar» pide la clave como «descifrar» (una vez en el terminal) y escribe
cuánto tardaría en adivinarla un atacante con ocho tarjetas gráficas, según la
estimación de zxcvbn, en cada formato: el de Velvarin usa la clave tal cual;
age la pasa por scrypt, que hace cada intento miles de veces más lento. Nunca
muestra la clave. «cifrar» avisa en la salida de errores cuando la clave se
adivinaría en menos de 100 años en el formato elegido, y cifra igualmente.

El formato age cifra el texto y la clave tal como son, byte a byte. Deriva la
clave con scrypt (unos segundos) y autentica el texto: una clave equivocada o
un texto dañado o modificado se detectan. Al descifrar, cada fragmento de
64 KiB se comprueba antes de escribirlo: a la salida estándar solo llega texto
comprobado, y con --salida el archivo no se escribe si algo falla.

Estado de salida:
  0  todo ha ido bien
  1  la operación ha fallado (el motivo se indica en la salida de errores),
     o «evaluar» en una versión que no estima la fuerza de las claves
  2  la orden está mal escrita
  3  con --forzar, se ha escrito lo descifrado aunque la clave no sea
     correcta o el texto esté dañado

Ejemplos:
  printf hola | VELVARIN_CLAVE=secreta velvarin-cli cifrar -o hola.txt
  VELVARIN_CLAVE=secreta velvarin-cli descifrar hola.txt
  velvarin-cli cifrar --formato age -o informe.age informe.pdf
  age -d informe.age > informe.pdf
  velvarin-cli generar > clave.txt
  velvarin-cli evaluar -k clave.txt
)";
}

}  // namespace velvarin::cli
