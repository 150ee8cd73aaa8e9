// A key's strength in the user's words (Spanish), for the window's meter and
// velvarin-cli alike.
//
// Times are rounded to the nearest whole unit, and a unit gives way to the
// next once it would count as many as make one of that: "menos de un
// segundo", "unos segundos" (under a minute), "un minuto", "unos 5 minutos",
// "una hora", "unas 3 horas", "un día", "unos 12 días", "un mes", "unos 4
// meses", "un año", "unos 30 años", "un siglo", "unos 40 siglos", "unos 10
// milenios" … "unos 999 milenios", then "más de un millón de años".
#pragma once

#include <string>
#include <string_view>

#include "frontend/Format.h"
#include "keys/Strength.h"

namespace velvarin::frontend {

// Where the build has no estimate (Windows), said where it would show.
inline constexpr std::string_view kStrengthUnavailable = "Esta versión de Velvarin no estima la fuerza de las claves";

// "muy débil", "débil", "aceptable", "fuerte", "muy fuerte".
std::string_view VerdictWords(keys::Verdict verdict);

// An expected time in plain words.
std::string TimeWords(double seconds);

// The verdict and the time: "débil: se adivinaría en unas 3 horas".
std::string StrengthSentence(const keys::Strength& strength);

// "formato de Velvarin", "formato age".
std::string_view FormatName(Format format);

// The same, with the format it is for: "en el formato age, la clave es
// débil: se adivinaría en unas 3 horas".
std::string KeyStrengthSentence(Format format, const keys::Strength& strength);

}  // namespace velvarin::frontend
