// An armored age text that asks scrypt for a large work factor without
// costing that much to make: written at work factor 9, its stanza then made
// to ask for more. Its passphrase no longer opens it, nor does its MAC hold,
// but the work factor is read, and acted on, before either is checked.
#pragma once

#include <cstdint>
#include <string>

#include "age/Age.h"
#include "age/Armor.h"

namespace velvarin::test {

inline std::string ArmoredAgeAsking(int workFactor, const std::string& passphrase) {
    std::string binary = age::Encrypt("hola", passphrase, age::Form::Binary, 9);
    binary.replace(binary.find(" 9\n"), 3, " " + std::to_string(workFactor) + "\n");
    age::ArmorWriter armor;
    std::string text;
    armor.Write(reinterpret_cast<const std::uint8_t*>(binary.data()), binary.size(), text);
    armor.Finish(text);
    return text;
}

}  // namespace velvarin::test
