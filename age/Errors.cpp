// The failures of age texts: their messages, kinds and hints.
#include <string>

#include "age/Age.h"
#include "age/Armor.h"

namespace velvarin::age {

// Kind WrongKey. The hint stresses that case, accents and spaces of the passphrase must match
// exactly.
EWrongPassphrase::EWrongPassphrase()
    : EAge("La clave no es correcta para este texto.",
           "la clave debe ser exactamente la que se usó al cifrar, con sus mayúsculas, acentos y espacios",
           ErrorKind::WrongKey) {}

// damage_ records which part of the text was damaged. The message is the fixed kDamagedMessage,
// and the detail becomes the hint.
EDamaged::EDamaged(Damage damage, std::string detail)
    : EAge(kDamagedMessage, std::move(detail), ErrorKind::DamagedText), damage_(damage) {}

// The detail is placed between a fixed message and a period. The hint quotes the armor's begin and
// end markers, telling the user to copy everything between them unchanged.
EArmor::EArmor(const std::string& detail)
    : EAge("El texto cifrado age no está bien formado: " + detail + ".",
           "copie el texto entero, desde «" + std::string(kArmorBegin) + "» hasta «" + std::string(kArmorEnd) +
               "», sin cambiar, quitar ni añadir nada",
           ErrorKind::DamagedText) {}

// Kind RefusedText rather than DamagedText: the header is well formed, but its recipients are not
// passphrase ones.
ENoPassphraseStanza::ENoPassphraseStanza()
    : EAge("El texto age no está cifrado con contraseña, sino para otros destinatarios (claves públicas): "
           "Velvarin solo abre textos age cifrados con contraseña.",
           "un texto cifrado con «age -r» o «age -R» se descifra con «age -d -i ARCHIVO», con la identidad "
           "(la clave privada) de uno de sus destinatarios",
           ErrorKind::RefusedText) {}

// The quoted digits are cut to 12, with an ellipsis after them, so a very long number read from a
// header cannot swell the message. This error has no hint.
EWorkFactorTooHigh::EWorkFactorTooHigh(std::string_view workFactor)
    : EAge("El texto age pide a scrypt un factor de trabajo de 2^" + std::string(workFactor.substr(0, 12)) +
               (workFactor.size() > 12 ? "…" : "") + ", por encima del máximo que se admite, 2^" +
               std::to_string(kMaxWorkFactor) + ": descifrarlo exigiría demasiada memoria y tiempo.",
           {}, ErrorKind::RefusedText) {}

}  // namespace velvarin::age
