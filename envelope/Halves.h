// The text operations on two threads, for long texts. One processor core
// alone spends most of these operations waiting on memory; with each thread
// working through its own half of the text and of the result, two cores'
// worth of memory traffic serves the one operation. No data passes between
// the threads: each reads and writes its own memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "envelope/Envelope.h"

namespace velvarin::detail {

// Whether a text of `size` bytes, plain or encrypted, is worth a second
// thread on this machine.
bool WorthTwoThreads(std::size_t size);

// Encrypts `text` into `out`, which has room for exactly the encrypted
// text's `size` characters; `whole` is the encryptor of the whole text under
// `key`, nothing fed yet. Both threads use the one schedule of `key`. False,
// with nothing done, when no second thread can be had.
bool EncryptInHalves(std::string_view text, const TextKey& key, TextEncryptor& whole, char* out, std::size_t size);

// Decrypts `text`, whose length header is `length` > 0 and which is as long
// as that header's text form, into `out` (room for
// `room` >= length + 64 bytes). The halves meet where the text form's lines
// would have them; that guess is checked, and where the text is laid out
// otherwise it returns false, what it wrote to be wiped, for one thread to
// decrypt the text instead. Throws what decrypting the text throws.
bool DecryptInHalves(std::string_view text, const TextKey& key, std::int32_t length, std::uint8_t* out,
                     std::size_t room);

}  // namespace velvarin::detail
