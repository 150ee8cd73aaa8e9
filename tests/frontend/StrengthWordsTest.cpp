// The estimate's words: each verdict's name, and the time at the edges of
// its units, where rounding hands a time over to the next unit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "frontend/StrengthWords.h"

namespace velvarin::frontend {

using keys::kSecondsPerDay;
using keys::kSecondsPerYear;
using keys::Verdict;
namespace {

constexpr double kMinute = 60;
constexpr double kHour = 60 * kMinute;
// A month is a twelfth of kSecondsPerYear, so the month edges follow the same year length the
// estimate uses.
constexpr double kMonth = kSecondsPerYear / 12;

// Past a minute, the count is rounded to the nearest whole unit, and a count that rounds up to the
// size of the next unit moves to that unit: 89 s gives 1.48 minutes, which is "un minuto", while
// 90 s gives 1.5, which rounds to 2.
TEST(StrengthWords, TimeAtTheEdgesOfItsUnits) {
    const struct {
        double seconds;
        std::string_view words;
    } cases[] = {
        {0, "menos de un segundo"},
        {0.999, "menos de un segundo"},
        {1, "unos segundos"},
        {59.9, "unos segundos"},
        {60, "un minuto"},
        {89, "un minuto"},
        {90, "unos 2 minutos"},
        {5 * kMinute, "unos 5 minutos"},
        {59.4 * kMinute, "unos 59 minutos"},
        {59.5 * kMinute, "una hora"},
        {3 * kHour, "unas 3 horas"},
        {23.5 * kHour, "un día"},
        {12 * kSecondsPerDay, "unos 12 días"},
        {29.4 * kSecondsPerDay, "unos 29 días"},
        {29.5 * kSecondsPerDay, "un mes"},
        {4 * kMonth, "unos 4 meses"},
        {11.5 * kMonth, "un año"},
        {30 * kSecondsPerYear, "unos 30 años"},
        {99.5 * kSecondsPerYear, "un siglo"},
        {4000 * kSecondsPerYear, "unos 40 siglos"},
        {9949 * kSecondsPerYear, "unos 99 siglos"},
        {9950 * kSecondsPerYear, "unos 10 milenios"},
        {999'400 * kSecondsPerYear, "unos 999 milenios"},
        {999'500 * kSecondsPerYear, "más de un millón de años"},
        {1e30, "más de un millón de años"},
        {std::numeric_limits<double>::infinity(), "más de un millón de años"},
    };
    // Very large and infinite times must stay on the last step and never overflow into a number.
    for (const auto& c : cases) EXPECT_EQ(TimeWords(c.seconds), c.words) << c.seconds;
}

TEST(StrengthWords, EachVerdictHasItsName) {
    EXPECT_EQ(VerdictWords(Verdict::VeryWeak), "muy débil");
    EXPECT_EQ(VerdictWords(Verdict::Weak), "débil");
    EXPECT_EQ(VerdictWords(Verdict::Acceptable), "aceptable");
    EXPECT_EQ(VerdictWords(Verdict::Strong), "fuerte");
    EXPECT_EQ(VerdictWords(Verdict::VeryStrong), "muy fuerte");
    const keys::Strength weak{20, 3 * kHour, Verdict::Weak};
    EXPECT_EQ(StrengthSentence(weak), "débil: se adivinaría en unas 3 horas");
    // KeyStrengthSentence puts the format's name and "la clave es" before StrengthSentence's
    // words.
    EXPECT_EQ(KeyStrengthSentence(Format::Age, weak), "en el formato age, la clave es débil: se adivinaría en unas 3 horas");
    EXPECT_EQ(KeyStrengthSentence(Format::Velvarin, weak),
              "en el formato de Velvarin, la clave es débil: se adivinaría en unas 3 horas");
}

}  // namespace
}  // namespace velvarin::frontend
