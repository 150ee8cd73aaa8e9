/*
 * Turns a key-strength estimate into Spanish words. VerdictWords names the verdict. TimeWords
 * walks a table of units, from minutes to millennia, and takes the first whose rounded count stays
 * below that unit's upTo. StrengthSentence and KeyStrengthSentence join these pieces with fixed
 * words.
 */
#include "frontend/StrengthWords.h"

#include <cmath>

namespace velvarin::frontend {

using keys::kSecondsPerDay;
using keys::kSecondsPerYear;
using keys::Verdict;

namespace {

struct Unit {
    double seconds;
    int upTo;  // how many of it make one of the next unit
    std::string_view one;   // "un minuto"
    std::string_view some;  // "unos", before the number
    std::string_view name;  // "minutos", after it
};

// A twelfth of the year, so twelve months, the month's upTo, make exactly one year.
constexpr double kSecondsPerMonth = kSecondsPerYear / 12;

constexpr Unit kUnits[] = {
    {60, 60, "un minuto", "unos", "minutos"},
    {60 * 60, 24, "una hora", "unas", "horas"},
    {kSecondsPerDay, 30, "un día", "unos", "días"},
    {kSecondsPerMonth, 12, "un mes", "unos", "meses"},
    {kSecondsPerYear, 100, "un año", "unos", "años"},
    {100 * kSecondsPerYear, 100, "un siglo", "unos", "siglos"},
    {1000 * kSecondsPerYear, 1000, "un milenio", "unos", "milenios"},
};

}  // namespace

std::string_view VerdictWords(Verdict verdict) {
    switch (verdict) {
        case Verdict::VeryWeak: return "muy débil";
        case Verdict::Weak: return "débil";
        case Verdict::Acceptable: return "aceptable";
        case Verdict::Strong: return "fuerte";
        case Verdict::VeryStrong: return "muy fuerte";
    }
    // Reached only for a value outside the five named verdicts; it gives an empty view.
    return {};
}

std::string TimeWords(double seconds) {
    if (seconds < 1) return "menos de un segundo";
    if (seconds < 60) return "unos segundos";
    for (const Unit& unit : kUnits) {
        // Rounding comes before the limit check. 89 seconds gives round(1.48) = 1, "un minuto".
        // 3590 seconds gives round(59.8) = 60 minutes, which is not below 60, so the next unit
        // gives "una hora".
        const double count = std::round(seconds / unit.seconds);
        // Worked case: 10800 seconds is 180 minutes, too many, so it moves on to 3 hours, below
        // 24, giving "unas 3 horas".
        if (count >= unit.upTo) continue;
        if (count == 1) return std::string(unit.one);
        return std::string(unit.some) + " " + std::to_string(static_cast<int>(count)) + " " + std::string(unit.name);
    }
    // Reached once even the millennia round to 1000 or more.
    return "más de un millón de años";
}

std::string StrengthSentence(const keys::Strength& strength) {
    return std::string(VerdictWords(strength.verdict)) + ": se adivinaría en " + TimeWords(strength.seconds);
}

std::string_view FormatName(Format format) {
    return format == Format::Velvarin ? "formato de Velvarin" : "formato age";
}

std::string KeyStrengthSentence(Format format, const keys::Strength& strength) {
    return "en el " + std::string(FormatName(format)) + ", la clave es " + StrengthSentence(strength);
}

}  // namespace velvarin::frontend
