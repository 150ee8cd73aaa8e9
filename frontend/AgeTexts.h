// What both programs do with an age text besides decrypting it: reading one
// that mail or chat has mangled, and telling what a costly one asks for
// before anything is derived.
//
// A text is read strictly first, as it was written. Only where the strict
// reading fails on the armor (age::EArmor) is the text laid out again by
// age::RepairArmor and the repaired text read, strictly, instead; where the
// repair gives nothing, the strict failure stands. The window decrypts
// through Decrypt (Operations.h), which follows this rule; velvarin-cli,
// which streams, follows it itself with RepairedAfterArmorFailure.
//
// A build without the age format has nothing to repair or weigh: there
// these give nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velvarin::frontend {

// The strict armored text to read in place of the whole `text`, whose strict
// reading has just failed on its armor; nothing where the repair cannot
// read it either, and the strict failure stands.
std::optional<std::string> RepairedAfterArmorFailure(std::string_view text);

// The work factor a whole age text asks of scrypt, read without deriving:
// from the text as it stands, or else from its repair; nothing where
// decrypting it would not reach scrypt.
std::optional<int> WorkFactorOfText(std::string_view text);

// Whether a text asking scrypt for `workFactor` is costly (more than 1 GiB):
// the window then asks before deriving, and velvarin-cli says so.
bool IsCostly(int workFactor);

// What such a text costs: "Este texto pide 2 GiB de memoria y unos 6
// segundos para comprobar la clave." (the time as measured on this machine).
std::string CostlyTextSentence(int workFactor);

}  // namespace velvarin::frontend
