/*
 * Decides what to do with an age text beyond decrypting it: repair armor that failed a strict
 * reading, read the scrypt work factor, and word the cost of a costly one. Builds without age give
 * nothing for each of these.
 */
#include "frontend/AgeTexts.h"

#include <algorithm>
#include <cmath>

#include "age/WorkFactor.h"
#if VELVARIN_HAVE_AGE
#include "age/ArmorRepair.h"
#endif

namespace velvarin::frontend {

bool IsCostly(int workFactor) { return workFactor > age::kCostlyAboveWorkFactor; }

#if VELVARIN_HAVE_AGE

std::optional<std::string> RepairedAfterArmorFailure(std::string_view text) { return age::RepairArmor(text); }

// The repair is tried only when the strict reading yields no work factor, and the repaired text is
// then read strictly again.
std::optional<int> WorkFactorOfText(std::string_view text) {
    if (const std::optional<int> workFactor = age::WorkFactorOf(text)) return workFactor;
    const std::optional<std::string> repaired = age::RepairArmor(text);
    return repaired ? age::WorkFactorOf(*repaired) : std::nullopt;
}

std::string CostlyTextSentence(int workFactor) {
    // The shift truncates to whole GiB, so 1.5 GiB is reported as 1.
    const std::uint64_t gibibytes = age::ScryptMemoryBytes(workFactor) >> 30;
    // Whole seconds, and to the nearest five beyond twenty: a measured
    // estimate says no more.
    const double estimate = age::ScryptSecondsEstimate(workFactor);
    long seconds = std::max(2L, std::lround(estimate));
    // An estimate of 0.7 s gives 2 (the floor) and 6.4 s gives 6, while 23.4 s gives
    // lround(4.68)*5 = 25.
    if (seconds > 20) seconds = std::lround(estimate / 5) * 5;
    return "Este texto pide " + std::to_string(gibibytes) + " GiB de memoria y unos " + std::to_string(seconds) +
           " segundos para comprobar la clave.";
}

#else

std::optional<std::string> RepairedAfterArmorFailure(std::string_view) { return std::nullopt; }
std::optional<int> WorkFactorOfText(std::string_view) { return std::nullopt; }
std::string CostlyTextSentence(int) { return {}; }

#endif

}  // namespace velvarin::frontend
