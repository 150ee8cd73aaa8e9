// The word list of the age passphrases keeps its rules (keys/SpanishWords.txt):
// a word that breaks them fails here, never a user at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "keys/WordList.h"

namespace velvarin::keys {
namespace {

TEST(WordList, KeepsItsRules) {
    const auto words = SpanishWords();
    EXPECT_GE(words.size(), kLeastWords);
    std::set<std::string_view> seen;
    for (const std::string_view word : words) {
        EXPECT_TRUE(word.size() >= kShortestWord && word.size() <= kLongestWord) << "«" << word << "»: longitud";
        EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            << "«" << word << "»: solo letras de la a a la z";
        EXPECT_TRUE(seen.insert(word).second) << "«" << word << "»: repetida";
    }
    EXPECT_EQ(words.data()[words.size()], nullptr);  // zxcvbn's end of the list
}

}  // namespace
}  // namespace velvarin::keys
